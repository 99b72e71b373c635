#pragma once

#include <QString>
#include <QVariant>

#include "data/tcustomwhere.h"
#include "data/ttableset.h"
#include "objs/recordfields.h"

// The resident of a room (住户, table checkins) with the room's description. Id is 0 while the
// room has no resident row; RoomId is the room's key. The room fields are read only.
struct RCheckin : RRoomLine {
  int Id = 0;
  QVariant RoomId;
  QString Name;
  QString Linktel;
  QString Mobile;
  QString Inkind;
  QVariant Indate;  // a date, or null
  QString IdCode;
  QString BankCode;
  QString BankName;
  QString Memos;

  bool operator==(const RCheckin&) const = default;
};

class TCheckinWhere : public TCustomWhere {
  Q_OBJECT

 public:
  explicit TCheckinWhere(QObject* owner = nullptr);

  // In this order, each when set: CommunityId, HouseId, Inkind (a non-empty text, bound as
  // :Inkind).
  QString Condition();
};

// Every room of the filter with its resident's columns beside it (empty where it has none). A
// saved resident is mirrored into the row of its room; a deleted resident leaves the room's row
// with empty resident columns.
class TCheckinSet : public TFilteredSet<TCheckinSet, RCheckin, TCheckinWhere> {
  Q_OBJECT

 public:
  // clang-format off
  static constexpr const char* SqlTemplate =
      "select i.*, r.Id as RoomId2, m.Name as CommunityName, h.Name as HouseName, r.UnitNo, r.Name as RoomNo,"
      "  r.Orientation, r.Roomtype, r.BuildArea "
      " from (((rooms r left join checkins i on r.Id=i.RoomId) "
      " left join houses h on h.Id=r.HouseId) "
      " left join community m on m.Id=h.CommunityId) "
      " %where"
      " order by m.Id, h.Id, r.UnitNo, r.Name";
  // clang-format on
  static constexpr const char* Placeholder = "%where";

  using TFilteredSet::TFilteredSet;
  static const TRecordDesc<RCheckin>& Desc();

  TField IdFld() { return FieldByName(QStringLiteral("Id")); }
};
