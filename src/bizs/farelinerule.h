#pragma once

#include <QVariant>

#include "objs/tfareitemset.h"

// The values of one bill line that its amount follows from.
struct TLineAmountInput {
  QVariant Price;
  QVariant BuildArea;
  QVariant UseArea;
  QVariant Fund;  // the amount the line has now
};

// The amount of a bill line under the fee item's charging method: metered items keep the amount
// they have (they are billed through meter readings, whose amounts are in cents already); area
// items charge the price times the room's building or usable area; every other method charges the
// price. Empty values read as 0. The amount is rounded to cents (RoundMoney) as it is computed, so
// that what is stored, collected and summed is what the bill shows: an unrounded product would
// leave fractions of a cent that the receipts and statistics then round apart.
QVariant LineFund(int kindId, const TLineAmountInput& line);

// Whether the bill grid lets the operator type a price per line for this method.
inline bool PriceTypedPerLine(int kindId) {
  return kindId == FareKinds::TypedPrice;
}
