#include "bizs/farelinerule.h"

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
      return Number(line.Price) * Number(line.BuildArea);
    case FareKinds::UseArea:
      return Number(line.Price) * Number(line.UseArea);
    default:
      return Number(line.Price);
  }
}
