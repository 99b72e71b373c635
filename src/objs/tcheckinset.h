#pragma once

#include <QString>
#include <QVariant>

#include "data/tcustomwhere.h"
#include "data/trecordset.h"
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

  // In this order, each when set: CommunityId, HouseId, Inkind (a non-empty text).
  QString Condition();
};

// Every room of the filter with its resident's columns beside it (empty where it has none).
class TCheckinSet : public TRecordSet {
  Q_OBJECT

 public:
  static constexpr const char* SqlTemplate =
      "select i.*, r.Id as RoomId2, m.Name as CommunityName, h.Name as HouseName, r.UnitNo, r.Name as "
      "RoomNo,  "
      "r.Orientation, r.Roomtype, r.BuildArea  from (((rooms r left join checkins i on r.Id=i.RoomId)  left "
      "join "
      "houses h on h.Id=r.HouseId)  left join community m on m.Id=h.CommunityId)  %where order by m.Id, "
      "h.Id, "
      "r.UnitNo, r.Name";
  static constexpr const char* Placeholder = "%where";

  explicit TCheckinSet(QObject* owner = nullptr);

  TCheckinWhere* Where() { return m_where; }
  QString SqlForWhere();
  int Open();

  TField IdFld() { return FieldByName(QStringLiteral("Id")); }
  TField RoomIdFld() { return FieldByName(QStringLiteral("RoomId2")); }

  RCheckin AsData() { return LoadRecord(); }
  void SetAsData(const RCheckin& r) { StoreRecord(r); }
  RCheckin LoadRecord();
  void StoreRecord(const RCheckin& r);

  static bool SaveRecord(RCheckin& r);
  static bool DeleteRecord(int id);

  // The resident dialog's save handler: saves and mirrors the record into the row of its room.
  bool SaveToList(RCheckin& r);
  // Asks, deletes the current room's resident row and clears its columns; the room stays listed.
  bool DeleteCurrentRecord();

 private:
  TCheckinWhere* m_where;
};
