#pragma once

#include <QString>
#include <QVariant>

#include "data/tcustomwhere.h"
#include "data/trecorddesc.h"
#include "data/ttableset.h"

// One room (房屋). A room belongs to its community only through its building: CommunityId,
// CommunityName and HouseName are read from the joins and never written.
struct RRoom {
  int Id = 0;    // 0: not stored yet
  QString Name;  // door number
  QVariant HouseId;
  QVariant CommunityId;
  QString HouseName;
  QString CommunityName;
  QString UnitNo;
  QVariant FloorNo;  // an integer, or text the save converts ("3"), or null
  QString Roomtype;
  QString Orientation;
  QVariant BuildArea;
  QVariant UseArea;
  QString Notes;

  bool operator==(const RRoom&) const = default;
};

// The filter of the rooms list; a null value (an empty text) does not filter. RoomId is declared
// for callers that keep a room with the filter; it adds no condition.
class TRoomWhere : public TCustomWhere {
  Q_OBJECT

 public:
  explicit TRoomWhere(QObject* owner = nullptr);

  // In this order: HouseId, CommunityId, UnitNo (bound as :UnitNo), Floor1 (that floor and
  // above), CheckinIf (true: rooms with a resident row, false: rooms without).
  QString Condition();
};

// Table rooms joined to building, community and resident, as a list's local copy, ordered by
// community key, building key, unit text and door-number text.
class TRoomSet : public TFilteredSet<TRoomSet, RRoom, TRoomWhere> {
  Q_OBJECT

 public:
  // clang-format off
  static constexpr const char* SqlTemplate =
      "select r.*, m.Id as CommunityId, m.Name as CommunityName, h.Name as HouseName"
      " from (((rooms r left join houses h on h.Id=r.HouseId)"
      " left join community m on m.Id=h.CommunityId)"
      " left join checkins n on n.RoomId=r.Id)"
      " %where "
      " order by m.Id, h.Id, r.UnitNo, r.Name";
  // clang-format on
  static constexpr const char* Placeholder = " %where ";

  using TFilteredSet::TFilteredSet;
  // FloorNo may arrive as typed text: the row and the save take it as that whole number, empty
  // text as null; any other text raises EYlError before a statement runs.
  static const TRecordDesc<RRoom>& Desc();

  TField IdFld() { return FieldByName(QStringLiteral("Id")); }
  TField NameFld() { return FieldByName(QStringLiteral("Name")); }
  TField HouseNameFld() { return FieldByName(QStringLiteral("HouseName")); }
  TField CommunityIdFld() { return FieldByName(QStringLiteral("CommunityId")); }
  TField CommunityNameFld() { return FieldByName(QStringLiteral("CommunityName")); }
  TField NotesFld() { return FieldByName(QStringLiteral("Notes")); }
};
