/*
 * Writes the small estate described in the header through SmallEstate's Write overloads. Each Add
 * helper builds one record with explicit keys. SetUp runs the engine setup first and returns early
 * if it was skipped or failed. It then adds communities, buildings, rooms, residents and owners,
 * in that order. Count and Value forward to SmallEstate.
 */
#include "registerfixture.h"

#include "shared/smallestate.h"

using namespace SmallEstate;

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
  // Building 99 is never added, so room 50 names a building that does not exist.
  AddRoom(50, "999", 99, "1", 7);
  AddResident(100, 10, QStringLiteral("张三"));
  AddResident(101, 20, QStringLiteral("李四"));
  AddResident(102, 30, QStringLiteral("王五"));
  AddOwner(200, 11, QStringLiteral("赵六"));
  AddOwner(201, 31, QStringLiteral("孙七"));
}

void RegisterFixture::AddCommunity(int id, const QString& name) {
  // The third field is the name with a fixed suffix appended.
  Write(TCommunity{id, name, name + QStringLiteral("路1号")});
}

void RegisterFixture::AddHouse(int id, const QString& name, const QVariant& communityId) {
  Write(THouse{id, name, communityId});
}

void RegisterFixture::AddRoom(int id, const QString& name, int houseId, const QString& unitNo,
                              const QVariant& floor) {
  // The building area comes from the id; for example, room 10 gets 90.5 and room 31 gets 111.5.
  Write(TRoom{id, name, houseId, unitNo, floor, 80.5 + id});
}

void RegisterFixture::AddResident(int id, int roomId, const QString& name) {
  Write(TResident{id, roomId, name, QStringLiteral("业主自住")});
}

void RegisterFixture::AddOwner(int id, int roomId, const QString& name) {
  // The fourth field is "HT-" plus the id; for example, owner 200 gets "HT-200".
  Write(TOwner{id, roomId, name, QStringLiteral("HT-%1").arg(id)});
}

int RegisterFixture::Count(const QString& table) {
  return SmallEstate::Count(table);
}

QVariant RegisterFixture::Value(const QString& sql) {
  return SmallEstate::Value(sql);
}
