#pragma once

#include <QDate>
#include <QDateTime>

// The one clock of business time. Every rule that depends on "now" (late fees, period starts,
// month splits, backup plans, the month of document codes on the local file) reads it here, so
// that a test can fix it to a date-time. Where a server database is the source of time, the
// database's own clock is read instead (TDatabase::ServerNow).

// The current local date-time, to the second; the fixed value while one is set.
QDateTime BusinessNow();
QDate BusinessToday();
// Fixes the clock at a date-time; an invalid date-time lets it run again.
void SetBusinessNow(const QDateTime& fixed);

// Fixes the clock for the life of the object and restores the previous setting after.
class TFixedClock {
 public:
  explicit TFixedClock(const QDateTime& at);
  ~TFixedClock();
  TFixedClock(const TFixedClock&) = delete;
  TFixedClock& operator=(const TFixedClock&) = delete;

 private:
  QDateTime m_previous;
};
