#include "data/tclock.h"

namespace {

QDateTime g_fixed;

}  // namespace

QDateTime BusinessNow() {
  if (g_fixed.isValid()) return g_fixed;
  QDateTime now = QDateTime::currentDateTime();
  now.setTime(QTime(now.time().hour(), now.time().minute(), now.time().second()));
  return now;
}

QDate BusinessToday() {
  return BusinessNow().date();
}

void SetBusinessNow(const QDateTime& fixed) {
  g_fixed = fixed;
}

TFixedClock::TFixedClock(const QDateTime& at) : m_previous(g_fixed) {
  g_fixed = at;
}

TFixedClock::~TFixedClock() {
  g_fixed = m_previous;
}
