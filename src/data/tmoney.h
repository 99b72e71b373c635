#pragma once

#include <QString>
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
// The amount with two decimals ("1234.50"), after RoundMoney.
QString MoneyText(double value);
