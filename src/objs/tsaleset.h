#pragma once

#include <QString>
#include <QVariant>

#include "data/tcustomwhere.h"
#include "data/tqueryset.h"
#include "data/ttableset.h"
#include "objs/recordfields.h"

// The owner of a room (业主, table sales) with the room's description. Id is 0 while the room has
// no owner row; RoomId is the room's key. The room fields are read only.
struct RSale : RRoomLine {
  int Id = 0;
  QVariant RoomId;
  QString ContNo;
  QVariant ContFund;
  QVariant ContDate;  // a date, or null
  QString Paykind;
  QString IdCode;
  QString OwnerName;
  QString OwnerTel;
  QString OwnerMobile;
  QString Memos;

  bool operator==(const RSale&) const = default;
};

class TSaleWhere : public TCustomWhere {
  Q_OBJECT

 public:
  explicit TSaleWhere(QObject* owner = nullptr);

  // " and m.Id=<community>" then " and h.Id=<building>", each when set.
  QString Condition();
};

// Every room of the filter with its owner's columns beside it (empty where the room has none).
// Read only: owners are written by SaveRecord and the local copy is patched. A saved owner is
// mirrored into the row of its room; a deleted owner leaves the room's row with empty owner
// columns (a room without owner deletes nothing).
class TSaleSet : public TFilteredSet<TSaleSet, RSale, TSaleWhere, TQuerySet> {
  Q_OBJECT

 public:
  // clang-format off
  static constexpr const char* SqlTemplate =
      "select s.*, r.Id as RoomId2, r.UnitNo, r.Name as RoomNo, h.Name as HouseName, m.Name as CommunityName,"
      "  r.Roomtype, r.BuildArea, r.Orientation "
      " from (((rooms r left join sales s on s.RoomId=r.Id) "
      " left join houses h on h.Id=r.HouseId) "
      " left join community m on m.Id=h.CommunityId) "
      " %where "
      " order by m.Id, h.Id, r.UnitNo, r.Name";
  // clang-format on
  static constexpr const char* Placeholder = "%where";

  using TFilteredSet::TFilteredSet;
  static const TRecordDesc<RSale>& Desc();

  TField IdFld() { return FieldByName(QStringLiteral("Id")); }
};
