#pragma once

#include <QString>
#include <QVariant>
#include <initializer_list>

#include "data/trecorddesc.h"

// The description of a room that owner and resident rows carry beside their own columns (read
// only: the names come from the joins of the list statement).
struct RRoomLine {
  QString CommunityName;
  QString HouseName;
  QString UnitNo;
  QString RoomNo;
  QString Roomtype;
  QString Orientation;
  QVariant BuildArea;
  bool operator==(const RRoomLine&) const = default;
};

// Declares the joined room-line columns in the order a list shows them. Both room-first lists
// share the names, sizes and captions; only their order differs.
template <class R>
void AddRoomLine(TRecordDesc<R>& d, std::initializer_list<const char*> order) {
  for (const char* name : order) {
    const QString n = QString::fromLatin1(name);
    if (n == u"CommunityName")
      d.Text(&RRoomLine::CommunityName, n, 50, "小区").Width(90).Joined();
    else if (n == u"HouseName")
      d.Text(&RRoomLine::HouseName, n, 50, "楼宇").Joined();
    else if (n == u"UnitNo")
      d.Text(&RRoomLine::UnitNo, n, 50, "单元").Joined();
    else if (n == u"RoomNo")
      d.Text(&RRoomLine::RoomNo, n, 50, "房号").Joined();
    else if (n == u"Roomtype")
      d.Text(&RRoomLine::Roomtype, n, 50, "户型").Joined();
    else if (n == u"Orientation")
      d.Text(&RRoomLine::Orientation, n, 50, "朝向").Joined();
    else if (n == u"BuildArea")
      d.Real(&RRoomLine::BuildArea, n, "建筑面积").Joined();
    else
      throw EYlError(QStringLiteral("找不到字段 '%1'").arg(n));
  }
}
