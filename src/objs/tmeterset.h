#pragma once

#include <QString>
#include <QVariant>
#include <QVector>

#include "data/tcustomwhere.h"
#include "data/trecorddesc.h"
#include "data/ttableset.h"

// One room that shares a public meter's consumption. The names and areas are read from the room
// (areas 0 when the room has none) for the allocation by area.
struct RMeterShare {
  int Id = 0;  // 0: not stored yet
  int MeterId = 0;
  int RoomId = 0;
  QString RoomName;  // door number
  QString UnitNo;
  QString HouseName;
  QString CommunityName;
  double BuildArea = 0;
  double UseArea = 0;

  bool operator==(const RMeterShare&) const = default;
};
using RMeterShares = QVector<RMeterShare>;

// One meter (仪表). A room meter (私表) has a room and charges it; a public meter (公表) has no
// room and shares its consumption among the rooms of its share lines by its allocation method.
// Community, building and unit say where the meter is, independent of any room.
struct RMeter {
  int Id = 0;  // 0: not stored yet
  QString Code;
  QVariant ItemId;  // the metered fee item; loaded as an integer, 0 when the row has none
  QString ItemName;
  QVariant RoomId;  // null: a public meter
  QVariant HouseId;
  QVariant CommunityId;
  QString RoomName;
  QString UnitNo;
  QString HouseName;
  QString CommunityName;
  QVariant ShareStyleId;
  QString ShareStyleName;
  RMeterShares Shares;

  bool operator==(const RMeter&) const = default;
};

// Why a meter built in the meter dialog cannot be stored, or an empty text: a room meter must
// name its room (without one it would be a public meter sharing with nobody).
QString MeterRefusal(const RMeter& meter, bool roomMeter);

// The filter of the meter list; a null value does not filter.
class TMeterWhere : public TCustomWhere {
  Q_OBJECT

 public:
  explicit TMeterWhere(QObject* owner = nullptr);

  // In this order: Id, ItemId, HouseId and CommunityId (the meter's own building and community),
  // ShareIf (true: public meters, false: room meters).
  QString Condition();
};

// Table meters joined to fee item, room, building, community and allocation method, as a list's
// local copy ordered by community, building, room and meter key. The meter's building and
// community keys are carried as hidden columns after the shown ones, so that the one description
// loads the whole meter and binds its save.
class TMeterSet : public TFilteredSet<TMeterSet, RMeter, TMeterWhere> {
  Q_OBJECT

 public:
  static constexpr const char* SqlTemplate =
      "select m.*, t.Name as ItemName, a.Name as ShareStyleName, r.Name as RoomName, h.Name as HouseName, "
      "o.Name as CommunityName  from (((((meters m left join fareitems t on t.Id=m.ItemId)  left join rooms "
      "r "
      "on r.Id=m.RoomId)  left join houses h on h.Id=m.HouseId)  left join community o on "
      "o.Id=m.CommunityId)  "
      " left join sharestyle a on a.Id=m.ShareStyleId)  %where  order by o.Id, h.Id, r.Id, m.Id";
  static constexpr const char* Placeholder = " %where ";

  using TFilteredSet::TFilteredSet;
  static const TRecordDesc<RMeter>& Desc();
  static const TRecordDesc<RMeterShare>& ShareDesc();

  TField IdFld() { return FieldByName(QStringLiteral("Id")); }
  TField CodeFld() { return FieldByName(QStringLiteral("Code")); }
  TField ItemNameFld() { return FieldByName(QStringLiteral("ItemName")); }
  TField RoomNameFld() { return FieldByName(QStringLiteral("RoomName")); }
  TField HouseNameFld() { return FieldByName(QStringLiteral("HouseName")); }
  TField CommunityNameFld() { return FieldByName(QStringLiteral("CommunityName")); }
  TField ShareStyleNameFld() { return FieldByName(QStringLiteral("ShareStyleName")); }

  // The current row's meter read afresh with its shares (LoadDocument of the row's key); an
  // empty meter when there is no row.
  RMeter AsData();

  // Fills r with the meter of that key and its shares in key order (ItemId 0 for a meter
  // without item). False (r empty) when there is none.
  static bool LoadDocument(int id, RMeter& r);
  // Stores the meter and its shares in one transaction; shares no longer listed are deleted.
  // While the stored meter has readings its room, its kind and its fee item are kept: a change
  // of them raises EYlError and nothing is written (number, place, shares and allocation method
  // stay editable). Statement errors roll back and raise. False with message when a row went
  // missing; the keys handed out are then taken back.
  static bool SaveDocument(RMeter& r, QString* message = nullptr);
  // The save of the list's save handler: SaveDocument.
  static bool SaveRecord(RMeter& r) { return SaveDocument(r); }
  // Deletes the meter and its shares in one transaction; true when the meter row went. A meter
  // with readings is kept: raises EYlError (its charges would drop out of the dues).
  static bool DeleteRecord(int id);
  // The meter after (code, currentId) among the meters of the fee item and kind, in (number, key)
  // order, numbers compared as text ("10" before "9"). The current meter is the first one of that
  // number whose key is currentId or above (currentId 0: the first of that number). False when
  // no meter has that number or the current one is the last.
  static bool FindNextByCode(const QString& code, int itemId, bool isPublic, RMeter& r, int currentId = 0);
  // The meter of that code among the room meters (or the public ones) of the fee item (any item
  // for 0), loaded into r; false when there is none. Two meters of one code: the first by key.
  static bool FindByCode(const QString& code, int itemId, bool isPublic, RMeter& r);
  // The codes of those meters in code order, for completing a typed code.
  static QStringList Codes(int itemId, bool isPublic);
};
