#pragma once

#include <QString>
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

// Splits a whole number of units (cents, hundredths of a unit, ...) among parts in proportion to
// their weights so that the parts add up to the total exactly (largest remainder): each part
// first gets its exact share rounded down, then the units left over go one each to the parts with
// the largest remainders, ties to the earlier part. Weights count to six decimals; a weight that
// is negative or not finite counts 0, and a part of weight 0 gets nothing. When no weight is above
// 0 every part is 0. A negative total is split as its magnitude, each part negated.
QVector<qint64> SplitUnits(qint64 total, const QVector<double>& weights);
// An amount split in cents as SplitUnits does: the parts add up to the amount rounded to cents.
QVector<double> SplitMoney(double amount, const QVector<double>& weights);
