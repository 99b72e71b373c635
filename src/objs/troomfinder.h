#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

// Finds a room from what a clerk types at the counter: "2号楼1单元201", "金桂苑2号楼1单元201",
// "2-1-201" (building, unit, door), "1-201" (unit and door in the chosen building, else building
// and door), "1单元201", or the door number alone when it is unique within the chosen building
// (or the whole estate when no building is chosen). Spaces and full-width digits and dashes are
// taken as typed in half width.
class TRoomFinder {
 public:
  struct TRoom {
    int Id = 0;
    int HouseId = 0;
    QString Community;
    QString House;
    QString Unit;
    QString Door;
    // "金桂苑2号楼1单元201": the text completion offers and the counter shows.
    QString Text() const;
  };

  // Reads the rooms of the building (of every building when houseId is 0).
  bool Load(int houseId = 0);
  const QVector<TRoom>& Rooms() const { return m_rooms; }
  // The texts completion offers, one per room, in the order read.
  QStringList Texts() const;

  // The rooms that match the typed text by the first rule that finds any (see above).
  QVector<TRoom> Match(const QString& typed) const;
  // Exactly one room: true and room set; otherwise message says why, as a plain sentence
  // ("没有找到房间 ..." or "有多个房间符合 ..., 请输入楼宇和单元.").
  bool Find(const QString& typed, TRoom* room, QString* message) const;

  // Half-width digits and dashes, no spaces.
  static QString Normalized(const QString& typed);

 private:
  QVector<TRoom> m_rooms;
};
