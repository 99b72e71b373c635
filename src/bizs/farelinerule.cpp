#include "bizs/farelinerule.h"

#include "data/tmoney.h"

namespace {

double Number(const QVariant& v) {
  return v.isValid() && !v.isNull() ? v.toDouble() : 0.0;
}

}  // namespace

QVariant LineFund(int kindId, const TLineAmountInput& line) {
  switch (kindId) {
    case FareKinds::Metered:
      return line.Fund;
    case FareKinds::BuildArea:
      return RoundMoneyProduct(Number(line.Price), Number(line.BuildArea));
    case FareKinds::UseArea:
      return RoundMoneyProduct(Number(line.Price), Number(line.UseArea));
    default:
      return RoundMoney(Number(line.Price));
  }
}
