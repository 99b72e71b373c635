#include "data/tmoney.h"

#include <charconv>
#include <cmath>

namespace {

// Largest magnitude whose cents still fit a 64-bit integer exactly with room to spare; a double
// that large has no cents to round anyway.
constexpr double MaxRoundable = 1e15;

// The value in cents, rounded half away from zero on its shortest decimal text. Answers false
// when the value is out of range.
bool DecimalCents(double value, qint64* cents) {
  if (!std::isfinite(value) || std::fabs(value) >= MaxRoundable) return false;
  char buf[64];
  // Without a precision, fixed notation gives the shortest text that reads back as this double.
  const auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::fixed);
  if (r.ec != std::errc()) return false;
  qint64 whole = 0;
  const char* p = buf;
  for (; p < r.ptr && *p != '.'; ++p) whole = whole * 10 + (*p - '0');
  int fraction[3] = {0, 0, 0};
  if (p < r.ptr) ++p;  // the decimal point
  for (int i = 0; i < 3 && p < r.ptr; ++i, ++p) fraction[i] = *p - '0';
  qint64 c = whole * 100 + fraction[0] * 10 + fraction[1];
  if (fraction[2] >= 5) ++c;
  *cents = value < 0 ? -c : c;
  return true;
}

}  // namespace

double RoundMoney(double value) {
  qint64 cents = 0;
  if (!DecimalCents(value, &cents)) return value;
  // Dividing the exact cent count gives the double nearest to the two-decimal value; 0 is never -0.
  return cents == 0 ? 0.0 : static_cast<double>(cents) / 100.0;
}

qint64 MoneyCents(double value) {
  qint64 cents = 0;
  if (DecimalCents(value, &cents)) return cents;
  return std::isfinite(value) ? static_cast<qint64>(std::llround(value * 100.0)) : 0;
}

double RoundMoneyProduct(double a, double b) {
  const double product = a * b;
  if (!std::isfinite(product)) return product;
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, product, std::chars_format::general, 15);
  if (r.ec != std::errc()) return RoundMoney(product);
  double decimal = product;
  std::from_chars(buf, r.ptr, decimal);
  return RoundMoney(decimal);
}

QString MoneyText(double value) {
  return QString::number(RoundMoney(value), 'f', 2);
}
