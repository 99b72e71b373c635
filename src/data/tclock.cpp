#include "data/tclock.h"

namespace {

QDateTime g_fixed;
bool g_everywhere = false;  // g_fixed stands for the server's clock too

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
  g_everywhere = false;
}

QDateTime FixedServerNow() {
  return g_everywhere ? g_fixed : QDateTime();
}

TFixedClock::TFixedClock(const QDateTime& at, TClockScope scope)
    : m_previous(g_fixed), m_previousEverywhere(g_everywhere) {
  g_fixed = at;
  g_everywhere = scope == TClockScope::Everywhere && at.isValid();
}

TFixedClock::~TFixedClock() {
  g_fixed = m_previous;
  g_everywhere = m_previousEverywhere;
}
