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

// Whose clock a fixed time stands for: the workstation's only (a server database keeps its own),
// or the database server's too, for work written as if it happened then (the demo estate's past
// year: its documents are dated, numbered and audited in their own months on every engine).
enum class TClockScope { Workstation, Everywhere };

// The fixed time that stands for the database server's clock; invalid when there is none.
QDateTime FixedServerNow();

// Fixes the clock for the life of the object and restores the previous setting after.
class TFixedClock {
 public:
  explicit TFixedClock(const QDateTime& at, TClockScope scope = TClockScope::Workstation);
  ~TFixedClock();
  TFixedClock(const TFixedClock&) = delete;
  TFixedClock& operator=(const TFixedClock&) = delete;

 private:
  QDateTime m_previous;
  bool m_previousEverywhere;
};
