#pragma once

#include <QString>

#include "bizs/rmeterpos.h"
#include "bizs/tmeterposwhere.h"
#include "data/recordconventions.h"
#include "data/tqueryset.h"
#include "data/trecorddesc.h"
#include "data/ttableset.h"
#include "objs/tfareitemset.h"

// Room-meter readings with their meter, fee item, room, building and community, ordered by
// reading date, then key. It also holds the class-level operations on every reading (room and
// public): the save, the delete, the paid check and the last position of a meter.
class TMeterposSet : public TTableSet<TMeterposSet, RMeterpos, TQuerySet> {
  Q_OBJECT

 public:
  // clang-format off
  static constexpr const char* SqlTemplate =
      "select p.*, m.ItemId, m.Code as MeterCode, t.Name as ItemName, r.Name as RoomName, r.UnitNo,"
      " y.Name as CommunityName, h.Name as HouseName "
      " from ((((((meterpos p left join meters m on m.Id=p.MeterId) "
      " left join fareitems t on t.Id=m.ItemId) "
      " left join rooms r on r.Id=m.RoomId) "
      " left join houses h on h.Id=r.HouseId) "
      " left join community y on y.Id=h.CommunityId) "
      " left join checkins n on n.RoomId=r.Id)"
      " where (not m.RoomId is null) %and   order by p.ReadTime, p.Id ";
  // clang-format on

  explicit TMeterposSet(QObject* owner = nullptr);
  static const TRecordDesc<RMeterpos>& Desc();
  // The columns of the reading itself (positions, usage, price, amount, reader and time), as
  // both lists of readings show them.
  static void AddReadingColumns(TRecordDesc<RMeterpos>& d);

  TMeterposWhere* Where() { return m_where; }
  QString SqlForWhere();
  // Loads the readings the filter selects; the row count, or -1 after the SQL error box.
  int Open();

  // The current row as a reading, and a reading into the current row.
  RMeterpos ReadRow() { return LoadRecord(); }
  void WriteRow(const RMeterpos& r) { StoreRecord(r); }

  // The current row's key, by name: the list's columns follow its description.
  TField IdFld() { return FieldByName(QStringLiteral("Id")); }

  // Stores the reading and its share rows in one transaction (new reading and shares get
  // max+1 keys; stored shares no longer listed are deleted). A reading without a meter, or one
  // that PositionRefusal refuses, raises EYlError before anything is written. A stored reading is locked with
  // its shares first; when it or one of its shares is paid by then, EReadingPaid is raised and nothing is
  // written. False when a row went missing (a reading deleted elsewhere); then the record keeps its keys.
  // Statement errors roll back and raise.
  static bool SaveDocument(RMeterpos& r);
  // Deletes a room reading in one transaction after locking it; a paid one raises
  // EReadingPaid. True when its row went.
  static bool DeleteRecord(int id);
  // Readings and shares are written only by an operator with the right to enter readings;
  // otherwise the refusal is raised as EYlError.
  static void RequireReadingRight();
  // Why the reading's positions cannot be stored, as a sentence for the user; empty when they can.
  // A position below the previous one, or a usage below 0, would charge a negative amount (an empty
  // position counts 0).
  static QString PositionRefusal(const RMeterpos& r);
  // True while no receipt line points at the reading.
  static bool IsUnpaid(int id);
  // The highest position stored for the meter; 0 when it has no reading.
  static double LastReading(int meterId);

  // The usage between the two positions (null counts 0; a lower position gives a negative
  // usage), its unit price from the fee item's tiers, and the amount in cents.
  static void Recalculate(const RFareItem& item, RMeterpos& r);

  // Inside a write's transaction: locks the reading and its shares (guarded no-op updates), then
  // refuses with EReadingPaid (the change or the delete text) when a receipt line points at the
  // reading or at one of its shares. False when the reading is not stored (any more).
  static bool LockUnpaid(int id, bool forDelete);
  // The statements of a reading with its shares, for the shared document save.
  static const TDocumentStatements& Statements();

 private:
  TMeterposWhere* m_where;
};
