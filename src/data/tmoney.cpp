#include "data/tmoney.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numeric>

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

namespace {

// A weight in millionths; what cannot be a weight counts 0.
qint64 WeightUnits(double weight) {
  constexpr double Largest = 1e12;  // a million times this still fits a 64-bit integer
  if (!std::isfinite(weight) || weight <= 0) return 0;
  return std::llround(std::min(weight, Largest) * 1e6);
}

}  // namespace

QVector<qint64> SplitUnits(qint64 total, const QVector<double>& weights) {
  const int n = int(weights.size());
  QVector<qint64> parts(n, 0);
  QVector<qint64> w(n);
  __int128 sum = 0;
  for (int i = 0; i < n; ++i) sum += w[i] = WeightUnits(weights.at(i));
  if (n == 0 || sum == 0 || total == 0) return parts;
  const bool negative = total < 0;
  const __int128 whole = negative ? -__int128(total) : __int128(total);
  // Exact shares in integers: the part is the quotient, the remainder orders the units left over.
  QVector<__int128> remainder(n);
  __int128 given = 0;
  for (int i = 0; i < n; ++i) {
    const __int128 exact = whole * w.at(i);
    parts[i] = qint64(exact / sum);
    remainder[i] = exact % sum;
    given += parts.at(i);
  }
  // Fewer units are left than parts with a remainder above 0, so each gets at most one.
  qint64 left = qint64(whole - given);
  if (left > 0) {
    QVector<int> order(n);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&remainder](int a, int b) { return remainder.at(a) > remainder.at(b); });
    for (int i = 0; i < n && left > 0; ++i, --left) ++parts[order.at(i)];
  }
  if (negative)
    for (qint64& p : parts) p = -p;
  return parts;
}

QVector<double> SplitMoney(double amount, const QVector<double>& weights) {
  const QVector<qint64> cents = SplitUnits(MoneyCents(amount), weights);
  QVector<double> out(cents.size());
  for (int i = 0; i < cents.size(); ++i) out[i] = cents.at(i) == 0 ? 0.0 : double(cents.at(i)) / 100.0;
  return out;
}
