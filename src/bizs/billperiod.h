#pragma once

#include <QDateTime>
#include <QVariant>

// The dates of one bill line: the billing period and the payment deadline.
struct TBillPeriod {
  QDateTime Posdate1;  // first day of the period
  QDateTime Posdate2;  // last day of the period
  QDateTime Payline;   // payment deadline
};

// Adds whole months keeping the day of the month; a day the target month lacks becomes that month's
// last day (2013-01-31 plus one month is 2013-02-28). The time of day stays.
QDateTime IncMonth(const QDateTime& value, int months);

// A period of periods months starting on start: it ends the day before the same day periods months
// later, and is due one month after its end.
TBillPeriod BillPeriod(const QDateTime& start, int periods);

// Start of a generated line. lastEnd is the end of the room's latest period billed for the fee item
// (null when never billed). The day after it, at midnight; the day after today when the room was
// never billed or its latest end lies in 1982 or earlier (such a date marks no real billing).
QDateTime GenerateStart(const QVariant& lastEnd, const QDate& today);

// Start of a line added by hand: the day after the latest end, time of day kept and with no lower
// limit on its year; the day after today when the room was never billed.
QDateTime AddLineStart(const QVariant& lastEnd, const QDate& today);
