#pragma once

#include <QVariant>

#include "enginefixture.h"

// A small estate written with explicit keys, so that tests can name rows:
//   community 1 "翠湖花园": building 3 "B楼", building 4 "A楼"
//   community 2 "金桂苑":   building 5 "1栋"
//   building 6 "孤楼" without community
//   building 3: rooms 10 "9" (unit 1, floor 9), 11 "10" (unit 1, floor 10), 12 "101" (unit 2,
//               floor 1), 13 "201" (unit 1, no floor)
//   building 4: rooms 20 "101" (floor 1), 21 "501" (floor 5)
//   building 5: rooms 30 "301" (floor 3), 31 "401" (floor 4)
//   building 6: room 40 "101" (floor 1)
//   room 50 "999" (floor 7) of building 99, which does not exist
//   residents: 100 in room 10, 101 in room 20, 102 in room 30; owners: 200 in room 11, 201 in room 31
class RegisterFixture : public TEngineTest {
 protected:
  void SetUp() override;

  void AddCommunity(int id, const QString& name);
  void AddHouse(int id, const QString& name, const QVariant& communityId);
  void AddRoom(int id, const QString& name, int houseId, const QString& unitNo, const QVariant& floor);
  void AddResident(int id, int roomId, const QString& name);
  void AddOwner(int id, int roomId, const QString& name);

  int Count(const QString& table);
  // A single value of a statement (null when no row).
  QVariant Value(const QString& sql);
};
