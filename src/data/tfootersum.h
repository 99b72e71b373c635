#pragma once

#include <QString>

class TDataTable;

// The sums a grid footer shows under a column.
class TFooterSum {
 public:
  // Sum of the column over the rows the data set shows (its filter applies) and counts in its
  // sums; nulls count 0.
  static double Sum(const TDataTable& table, int column);
  // The sum as the footer shows it: Format of the column's kind; for money the amounts counted in
  // cents, row by row, shown with two decimals.
  static QString Text(const TDataTable& table, int column);
  // "0" for an integer field, "0.##" otherwise: no thousands separator, at most two decimals,
  // no trailing zeros (1234.5, 12, -0.25).
  static QString Format(double value, bool integer);
};
