#pragma once

#include <QString>

#include "bizs/rmeterpos.h"
#include "bizs/tmeterposwhere.h"
#include "data/tqueryset.h"
#include "data/trecorddesc.h"
#include "data/ttableset.h"

// Public-meter readings with their meter, fee item and allocation method (no fixed order), and
// the operations on a public reading with its shares.
class TMeterpospubSet : public TTableSet<TMeterpospubSet, RMeterpos, TQuerySet> {
  Q_OBJECT

 public:
  // clang-format off
  static constexpr const char* SqlTemplate =
      "select p.*, m.Code as MeterCode, t.Name as ItemName, l.Name as ShareStyleName "
      " from (((((meterpos p left join meters m on m.Id=p.MeterId) "
      " left join fareitems t on t.Id=m.ItemId) "
      " left join sharestyle l on l.Id=m.ShareStyleId) "
      " left join community u on u.Id=m.CommunityId) "
      " left join houses h on h.Id=m.HouseId) "
      " where m.RoomId is null %and";
  // clang-format on

  explicit TMeterpospubSet(QObject* owner = nullptr);
  static const TRecordDesc<RMeterpos>& Desc();

  TMeterposWhere* Where() { return m_where; }
  QString SqlForWhere();
  // Loads the readings the filter selects; the row count, or -1 after the SQL error box.
  int Open();

  RMeterpos ReadRow() { return LoadRecord(); }
  void WriteRow(const RMeterpos& r) { StoreRecord(r); }
  // The current row's key, by name: the list's columns follow its description.
  TField IdFld() { return FieldByName(QStringLiteral("Id")); }

  // Fills r with the reading, its meter's fee item and current allocation method, and its
  // shares with their rooms' names and areas. False (r empty) unless exactly one reading has
  // that key.
  static bool LoadDocument(int id, RMeterpos& r);
  // True while no share of the reading is paid.
  static bool SharesUnpaid(int id);
  // Deletes the reading and its shares in one transaction, after locking them; a paid reading
  // or share raises EReadingPaid. Committed only when the reading's row went: true then.
  static bool DeleteWithShares(int id);
  // Stores the shares of the stored reading id alone in one transaction (shares no longer
  // listed are deleted, new ones get max+1 keys), after locking the reading and its shares; a
  // paid one raises EReadingPaid. False, with nothing written, when the reading is not stored
  // or a share row went missing.
  static bool SaveShares(int id, RMeterposhares& shares);

 private:
  TMeterposWhere* m_where;
};
