#pragma once

#include <QString>
#include <QVariant>
#include <initializer_list>

#include "data/tdatabase.h"
#include "data/tdbparameter.h"
#include "data/trecordset.h"

// The small estate the register tests of both trees stand on: communities, buildings, rooms,
// residents and owners written with explicit keys, so that tests can name rows. Each tree lists
// its own rows (what its tests assert on) and writes them through here; a column a row leaves
// null stays null.
namespace SmallEstate {

struct TCommunity {
  int Id;
  QString Name;
  QVariant Addr;
};
struct THouse {
  int Id;
  QString Name;
  QVariant CommunityId;
};
struct TRoom {
  int Id;
  QString Name;
  int HouseId;
  QString UnitNo;
  QVariant FloorNo;
  QVariant BuildArea;
};
struct TResident {
  int Id;
  int RoomId;
  QString Name;
  QVariant Inkind;
};
struct TOwner {
  int Id;
  int RoomId;
  QString OwnerName;
  QVariant ContNo;
};

inline void Write(const TCommunity& c) {
  TheDatabase().Execute("insert into community(Id, Name, Addr)values(:Id, :Name, :Addr)",
                        {MakeParam("Id", c.Id), MakeParam("Name", c.Name), MakeParam("Addr", c.Addr)});
}
inline void Write(const THouse& h) {
  TheDatabase().Execute(
      "insert into houses(Id, Name, CommunityId)values(:Id, :Name, :CommunityId)",
      {MakeParam("Id", h.Id), MakeParam("Name", h.Name), MakeParam("CommunityId", h.CommunityId)});
}
inline void Write(const TRoom& r) {
  TheDatabase().Execute(
      "insert into rooms(Id, Name, HouseId, UnitNo, FloorNo, BuildArea)values(:Id, :Name, :HouseId, :UnitNo, "
      ":FloorNo, :BuildArea)",
      {MakeParam("Id", r.Id), MakeParam("Name", r.Name), MakeParam("HouseId", r.HouseId),
       MakeParam("UnitNo", r.UnitNo), MakeParam("FloorNo", r.FloorNo), MakeParam("BuildArea", r.BuildArea)});
}
inline void Write(const TResident& r) {
  TheDatabase().Execute("insert into checkins(Id, RoomId, Name, Inkind)values(:Id, :RoomId, :Name, :Inkind)",
                        {MakeParam("Id", r.Id), MakeParam("RoomId", r.RoomId), MakeParam("Name", r.Name),
                         MakeParam("Inkind", r.Inkind)});
}
inline void Write(const TOwner& o) {
  TheDatabase().Execute(
      "insert into sales(Id, RoomId, OwnerName, ContNo)values(:Id, :RoomId, :OwnerName, :ContNo)",
      {MakeParam("Id", o.Id), MakeParam("RoomId", o.RoomId), MakeParam("OwnerName", o.OwnerName),
       MakeParam("ContNo", o.ContNo)});
}
// Writes every row of a list, in order.
template <class Row>
void Write(std::initializer_list<Row> rows) {
  for (const Row& r : rows) Write(r);
}

// A single value of a statement (null when no row).
inline QVariant Value(const QString& sql) {
  TRecordSet rs;
  if (rs.Open(sql) < 1) return {};
  return rs.Fields(0).Value();
}
// The rows of a table; the name is one of our own tables.
inline int Count(const QString& table) {
  return Value("select count(0) from " + table).toInt();
}

}  // namespace SmallEstate
