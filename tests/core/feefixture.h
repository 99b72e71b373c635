#pragma once

#include <QVariant>

#include "registerfixture.h"

// The register estate plus fee items and meters written with explicit keys:
//   items: 1 "物业管理费" (method 3, 1.5), 2 "水费" (metered, 3.0, tiers 7 [0,10] 2.5 and 8 [10,30]
//          3.5), 3 "电费" (metered, 0.6), 4 "垃圾清运费" (fixed, 10), 5 "车位费" (typed per line)
//   meters of water: 60 "9" room 10, 61 "10" room 11, 62 "10" room 12 (duplicate number),
//                    63 "11" room 13, 64 "G1" public in building 3, shares 70 room 10, 71 room 11,
//                    72 room 12
//   meter of power:  65 "1" room 10
// The office works with the rights to edit fee items, enter readings and make bills.
class FeeFixture : public RegisterFixture {
 protected:
  void SetUp() override;
  void TearDown() override;

  void AddItem(int id, const QString& name, int kind, const QVariant& price);
  void AddTier(int id, int itemId, const QVariant& a, const QVariant& b, const QVariant& price);
  void AddMeter(int id, const QString& code, int itemId, const QVariant& roomId, const QVariant& houseId = 3,
                const QVariant& communityId = 1, const QVariant& shareStyle = QVariant());
  void AddShare(int id, int meterId, int roomId);
  void AddReading(int id, int meterId);
  // Makes every delete from the table fail with a database error (a trigger), so that tests can
  // see what a failing statement leaves behind.
  void RefuseDeletes(const QString& table);
  // The keys of a table's rows matching a condition, ascending.
  QList<int> Keys(const QString& table, const QString& condition = QStringLiteral("1=1"));
};
