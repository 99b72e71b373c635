/*
 * Picks a bill line's amount by the fee item's charging kind; empty price or area values read as 0
 * before rounding to cents.
 */
#include "bizs/farelinerule.h"

#include "data/nullable.h"
#include "data/tmoney.h"

QVariant LineFund(int kindId, const TLineAmountInput& line) {
  switch (kindId) {
    case FareKinds::Metered:
      return line.Fund;
    case FareKinds::BuildArea:
      return RoundMoneyProduct(ValueOr(line.Price, 0.0), ValueOr(line.BuildArea, 0.0));
    case FareKinds::UseArea:
      return RoundMoneyProduct(ValueOr(line.Price, 0.0), ValueOr(line.UseArea, 0.0));
    default:
      return RoundMoney(ValueOr(line.Price, 0.0));
  }
}
