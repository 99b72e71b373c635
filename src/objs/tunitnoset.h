#pragma once

#include <QVariant>

#include "data/tqueryset.h"

// The distinct unit numbers of one building, for the unit-number drop-down.
class TUnitNoSet : public TQuerySet {
  Q_OBJECT

 public:
  explicit TUnitNoSet(QObject* owner = nullptr);

  // "select distinct UnitNo from rooms where HouseId=:HouseId", in the order the database gives.
  int Open(const QVariant& houseId);
};
