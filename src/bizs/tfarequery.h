#pragma once

#include <QDateTime>
#include <memory>

#include "bizs/rreceipt.h"
#include "bizs/tfarewhere.h"
#include "data/tqueryset.h"

class TBackgroundRead;

// The dues query: every charge of the system in one result (bill lines, room-meter readings and
// shares of public-meter readings), with its room, resident, fee item, amount, period, deadline,
// payment date and late fee. One row per charge: a room's resident is its latest resident row.
class TFareQuery : public TQuerySet {
  Q_OBJECT

 public:
  explicit TFareQuery(QObject* owner = nullptr);

  TFareWhere* Where() { return m_where; }

  // Builds the conditions from the filter object and opens; the late fees are computed against
  // the business clock read once here. Answers the row count, -1 after a failure.
  int Open();
  // The same read on a worker thread (see TBackgroundRead): the rows reach the query when the
  // caller adopts them.
  std::unique_ptr<TBackgroundRead> StartOpen(QObject* parent = nullptr);
  // The statement and its bound values for the current filter (what Open runs).
  QString Statement(TDBParameters* params);

  // Every row as a receipt line, in row order: the charge it points at, what it costs and the
  // late fee computed when the query was opened.
  RReceiptdls DueLines();

  // The late fee of a charge that is not paid: whole days from the deadline to now (truncated,
  // on local date and time) x amount x daily rate, rounded to cents; null without a deadline or
  // before it.
  static QVariant LateFee(const QVariant& payline, double farefund, double finerate, const QDateTime& now);
  // Whole days from the deadline to now, truncated; negative before the deadline.
  static int DaysLate(const QDateTime& payline, const QDateTime& now);

  enum Column {
    ColFinerate = 8,
    ColFarefund = 11,
    ColFinefund = 12,
    ColFinefundCalc = 13,
    ColPayline = 16,
  };

 protected:
  TRowCalc RowCalculator() const override;

 private:
  TFareWhere* m_where;
  // The business clock when the query was opened, as day and milliseconds of the day.
  QDate m_today;
  qint64 m_nowMs = 0;
};
