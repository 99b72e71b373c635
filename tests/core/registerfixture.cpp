#include "registerfixture.h"

#include "data/trecordset.h"

void RegisterFixture::SetUp() {
  TEngineTest::SetUp();
  if (IsSkipped() || HasFatalFailure()) return;
  AddCommunity(1, QStringLiteral("翠湖花园"));
  AddCommunity(2, QStringLiteral("金桂苑"));
  AddHouse(3, QStringLiteral("B楼"), 1);
  AddHouse(4, QStringLiteral("A楼"), 1);
  AddHouse(5, QStringLiteral("1栋"), 2);
  AddHouse(6, QStringLiteral("孤楼"), QVariant());
  AddRoom(10, "9", 3, "1", 9);
  AddRoom(11, "10", 3, "1", 10);
  AddRoom(12, "101", 3, "2", 1);
  AddRoom(13, "201", 3, "1", QVariant());
  AddRoom(20, "101", 4, "1", 1);
  AddRoom(21, "501", 4, "1", 5);
  AddRoom(30, "301", 5, "1", 3);
  AddRoom(31, "401", 5, "1", 4);
  AddRoom(40, "101", 6, "1", 1);
  AddRoom(50, "999", 99, "1", 7);
  AddResident(100, 10, QStringLiteral("张三"));
  AddResident(101, 20, QStringLiteral("李四"));
  AddResident(102, 30, QStringLiteral("王五"));
  AddOwner(200, 11, QStringLiteral("赵六"));
  AddOwner(201, 31, QStringLiteral("孙七"));
}

void RegisterFixture::AddCommunity(int id, const QString& name) {
  Db().Execute(
      "insert into community(Id, Name, Addr)values(:Id, :Name, :Addr)",
      {MakeParam("Id", id), MakeParam("Name", name), MakeParam("Addr", name + QStringLiteral("路1号"))});
}

void RegisterFixture::AddHouse(int id, const QString& name, const QVariant& communityId) {
  Db().Execute("insert into houses(Id, Name, CommunityId)values(:Id, :Name, :CommunityId)",
               {MakeParam("Id", id), MakeParam("Name", name), MakeParam("CommunityId", communityId)});
}

void RegisterFixture::AddRoom(int id, const QString& name, int houseId, const QString& unitNo,
                              const QVariant& floor) {
  Db().Execute(
      "insert into rooms(Id, Name, HouseId, UnitNo, FloorNo, BuildArea)values(:Id, :Name, :HouseId, :UnitNo, "
      ":FloorNo, :BuildArea)",
      {MakeParam("Id", id), MakeParam("Name", name), MakeParam("HouseId", houseId),
       MakeParam("UnitNo", unitNo), MakeParam("FloorNo", floor), MakeParam("BuildArea", 80.5 + id)});
}

void RegisterFixture::AddResident(int id, int roomId, const QString& name) {
  Db().Execute("insert into checkins(Id, RoomId, Name, Inkind)values(:Id, :RoomId, :Name, :Inkind)",
               {MakeParam("Id", id), MakeParam("RoomId", roomId), MakeParam("Name", name),
                MakeParam("Inkind", QStringLiteral("业主自住"))});
}

void RegisterFixture::AddOwner(int id, int roomId, const QString& name) {
  Db().Execute("insert into sales(Id, RoomId, OwnerName, ContNo)values(:Id, :RoomId, :OwnerName, :ContNo)",
               {MakeParam("Id", id), MakeParam("RoomId", roomId), MakeParam("OwnerName", name),
                MakeParam("ContNo", QStringLiteral("HT-%1").arg(id))});
}

int RegisterFixture::Count(const QString& table) {
  return Value("select count(0) from " + table).toInt();
}

QVariant RegisterFixture::Value(const QString& sql) {
  TRecordSet rs;
  if (rs.Open(sql) < 1) return {};
  return rs.Fields(0).Value();
}
