#pragma once

#include <QVariant>
#include <memory>

#include "registerfixture.h"

// The register estate plus a metered fee item, meters and readings written with explicit keys:
//   item 2 "水费" (metered, price 3.0)
//   room meters: 60 "W-01" room 10 (resident 张三), 61 "W-02" room 20 (resident 李四),
//                62 "W-03" room 30
//   public meter 64 "G1" in building 3 of community 1, shared by area (style 2) among rooms
//                10, 11 and 12 (building areas 80, 100 and 120 m²; usable areas 60, 0 and null)
//   public meter 65 "G2" in building 5 of community 2, equal shares, no share rooms
class ReadingFixture : public RegisterFixture {
 protected:
  void SetUp() override;
  void TearDown() override;

  void AddMeter(int id, const QString& code, const QVariant& roomId, const QVariant& houseId,
                const QVariant& communityId, int shareStyle);
  void AddReading(int id, int meterId, double pre, double the, const QDate& day, const QString& readman);
  void AddShare(int id, int posId, int roomId, double qty, double fund);
  // A receipt line paying a room reading or a share, written on the program's connection.
  void PayReading(int dlId, int posId);
  void PayShare(int dlId, int shareId);

  // Runs a statement at a second workstation on the same database (its own connection, which
  // commits at once).
  void RunOnSecond(const QString& sql);

 private:
  std::unique_ptr<TDatabase> m_peer;
};
