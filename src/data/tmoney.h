#pragma once

#include <QString>
#include <QVariant>
#include <QVector>
#include <QtGlobal>

// Amounts are kept as double precision and shown with two decimals. Every amount that is shown,
// stored or compared goes through these, so a total on screen, the stored value and a check
// against it agree to the cent.

// Rounds to cents, half away from zero on the decimal value the double stands for: the shortest
// decimal that reads back as the same double is rounded, so 1.005 -> 1.01, 2.675 -> 2.68 and
// -1.005 -> -1.01 (a binary rounding would give 1.00 and 2.67). Values too large to carry cents
// and non-finite values come back unchanged.
double RoundMoney(double value);
// The amount in whole cents, after RoundMoney; for comparing amounts exactly.
qint64 MoneyCents(double value);
// The product of two values typed with decimals (a price and an area or a quantity), rounded to
// cents as RoundMoney does. The binary product is first taken to 15 significant digits, all that
// a double carries reliably, so that it stands for the decimal product: 1.15 x 70.3 is 80.845 and
// gives 80.85, where the binary product 80.84499999999998 would give 80.84.
double RoundMoneyProduct(double a, double b);
// The amount with two decimals ("1234.50"), after RoundMoney.
QString MoneyText(double value);
// The amount in Chinese capitals as written on receipts and bills, after RoundMoney: 10.5 ->
// "壹拾元伍角整", 100.07 -> "壹佰元零柒分", 0 -> "零元整"; "整" closes an amount without cents, a
// negative amount starts with "负". Amounts of a trillion (万亿) yuan and more give "".
QString MoneyCapitals(double value);

// Splits a whole number of units (cents, hundredths of a unit, ...) among parts in proportion to
// their weights so that the parts add up to the total exactly (largest remainder): each part
// first gets its exact share rounded down, then the units left over go one each to the parts with
// the largest remainders, ties to the earlier part. Weights count to six decimals; a weight that
// is negative or not finite counts 0, and a part of weight 0 gets nothing. When no weight is above
// 0 every part is 0. A negative total is split as its magnitude, each part negated.
QVector<qint64> SplitUnits(qint64 total, const QVector<double>& weights);
// An amount split in cents as SplitUnits does: the parts add up to the amount rounded to cents.
QVector<double> SplitMoney(double amount, const QVector<double>& weights);

// An amount of money in whole cents, or null (no amount set). Sums, differences and comparisons
// are exact in cents. A double becomes an amount only through MoneyCents (RoundMoney's rounding);
// read as a double it is the cents over 100, the value the database's double columns store.
//
// Amounts were held as nullable doubles in QVariant before; the reading side keeps those names
// (isNull, isValid, toDouble) and an amount reads as a double or a QVariant (null: invalid)
// where one is asked for, so that screens and reports read it unchanged.
class TCents {
 public:
  TCents() = default;  // null
  static TCents FromCents(qint64 cents) {
    TCents c;
    c.m_null = false;
    c.m_cents = cents;
    return c;
  }
  static TCents FromDouble(double value) { return FromCents(MoneyCents(value)); }
  // An invalid or null value gives null; anything else is read as a number and rounded to cents.
  static TCents FromVariant(const QVariant& value);

  TCents& operator=(double value) { return *this = FromDouble(value); }
  TCents& operator=(const QVariant& value) { return *this = FromVariant(value); }

  bool IsNull() const { return m_null; }
  // The cents; a null amount counts 0.
  qint64 Cents() const { return m_cents; }
  double ToDouble() const { return m_cents == 0 ? 0.0 : double(m_cents) / 100.0; }
  QVariant ToVariant() const { return m_null ? QVariant() : QVariant(ToDouble()); }

  bool isNull() const { return m_null; }
  bool isValid() const { return !m_null; }
  double toDouble() const { return ToDouble(); }
  operator double() const { return ToDouble(); }
  operator QVariant() const { return ToVariant(); }

  // Null counts 0; a sum or difference is an amount.
  friend TCents operator+(TCents a, TCents b) { return FromCents(a.m_cents + b.m_cents); }
  friend TCents operator-(TCents a, TCents b) { return FromCents(a.m_cents - b.m_cents); }
  TCents& operator+=(TCents b) { return *this = *this + b; }
  TCents& operator-=(TCents b) { return *this = *this - b; }
  // Null equals null only; amounts compare by their cents.
  bool operator==(const TCents&) const = default;
  friend bool operator<(TCents a, TCents b) { return a.m_cents < b.m_cents; }
  friend bool operator>(TCents a, TCents b) { return b < a; }
  friend bool operator<=(TCents a, TCents b) { return !(b < a); }
  friend bool operator>=(TCents a, TCents b) { return !(a < b); }

 private:
  bool m_null = true;
  qint64 m_cents = 0;
};
