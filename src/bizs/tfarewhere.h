#pragma once

#include "data/tcustomwhere.h"

// The filter of the bill list and of the dues query. A null value does not filter.
class TFareWhere : public TCustomWhere {
  Q_OBJECT

 public:
  explicit TFareWhere(QObject* owner = nullptr);

  // The bill list's condition, in this order: Id, CommunityId, HouseId, FareItemId.
  QString BillCondition();
};
