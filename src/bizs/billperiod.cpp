/*
 * Computes bill line dates from month arithmetic: IncMonth steps whole months with the day
 * clamped, BillPeriod builds a period and its deadline from it, and the two start functions pick
 * where the next line begins.
 */
#include "bizs/billperiod.h"

#include "data/tdatatable.h"

QDateTime IncMonth(const QDateTime& value, int months) {
  const QDate d = value.date();
  // Stepping from the first of the month: 2013-01-31 plus 1 gives 2013-02-01, day min(31, 28) =
  // 28, so 2013-02-28.
  const QDate first = QDate(d.year(), d.month(), 1).addMonths(months);
  const int day = qMin(d.day(), first.daysInMonth());
  return QDateTime(QDate(first.year(), first.month(), day), value.time());
}

TBillPeriod BillPeriod(const QDateTime& start, int periods) {
  TBillPeriod p;
  p.Posdate1 = start;
  // Start 2013-01-15 with 1 period: Posdate2 is 2013-02-14, Payline 2013-03-14.
  p.Posdate2 = IncMonth(start, periods).addDays(-1);
  p.Payline = IncMonth(p.Posdate2, 1);
  return p;
}

namespace {

QDateTime Tomorrow(const QDate& today) {
  return QDateTime(today.addDays(1), QTime(0, 0));
}

}  // namespace

QDateTime GenerateStart(const QVariant& lastEnd, const QDate& today) {
  const QDateTime end = TDataTable::ToDateTime(lastEnd);
  if (!end.isValid() || end.date().year() <= 1982) return Tomorrow(today);
  return QDateTime(end.date().addDays(1), QTime(0, 0));
}

QDateTime AddLineStart(const QVariant& lastEnd, const QDate& today) {
  const QDateTime end = TDataTable::ToDateTime(lastEnd);
  if (!end.isValid()) return Tomorrow(today);
  return end.addDays(1);
}
