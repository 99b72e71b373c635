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

QString MoneyCapitals(double value) {
  static const QString Digits = QStringLiteral("零壹贰叁肆伍陆柒捌玖");
  static const QString Places[4] = {QString(), QStringLiteral("拾"), QStringLiteral("佰"),
                                    QStringLiteral("仟")};
  static const QString Groups[3] = {QString(), QStringLiteral("万"), QStringLiteral("亿")};
  if (!std::isfinite(value)) return {};
  const qint64 signedCents = MoneyCents(value);
  const qint64 cents = signedCents < 0 ? -signedCents : signedCents;
  const qint64 yuan = cents / 100;
  if (yuan >= Q_INT64_C(1000000000000)) return {};
  const int jiao = int(cents / 10 % 10);
  const int fen = int(cents % 10);

  QString out;
  const QString figures = yuan > 0 ? QString::number(yuan) : QString();
  bool zero = false;  // a run of zeros waits for the next non-zero digit
  bool groupHasDigit = false;
  for (int i = 0; i < figures.size(); ++i) {
    const int pos = int(figures.size()) - 1 - i;
    const int d = figures.at(i).digitValue();
    if (d == 0) {
      if (!out.isEmpty()) zero = true;
    } else {
      if (zero) out += Digits.at(0);
      zero = false;
      out += Digits.at(d) + Places[pos % 4];
      groupHasDigit = true;
    }
    if (pos % 4 == 0) {
      // The end of a group of four: its unit when it holds a digit; zeros at its end do not
      // call for a 零 before the next group ("壹拾万壹仟").
      if (groupHasDigit) {
        out += Groups[pos / 4];
        if (d == 0) zero = false;
      }
      groupHasDigit = false;
    }
  }
  if (yuan > 0) out += QStringLiteral("元");
  if (jiao == 0 && fen == 0) {
    out += yuan > 0 ? QStringLiteral("整") : QStringLiteral("零元整");
  } else if (jiao > 0) {
    out += Digits.at(jiao) + QStringLiteral("角");
    out += fen > 0 ? Digits.at(fen) + QStringLiteral("分") : QStringLiteral("整");
  } else {
    if (yuan > 0) out += Digits.at(0);
    out += Digits.at(fen) + QStringLiteral("分");
  }
  return signedCents < 0 ? QStringLiteral("负") + out : out;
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

TCents TCents::FromVariant(const QVariant& value) {
  if (!value.isValid() || value.isNull()) return {};
  return FromDouble(value.toDouble());
}
