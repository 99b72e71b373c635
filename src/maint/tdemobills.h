#pragma once

#include <QDate>
#include <QString>

// The sample estate's billing: a year of bills for every fee item that bills are made for, each
// bill one billing cycle of every room, the older ones audited.
class TDemoBills {
 public:
  // Bills the year that ends with the month before today's (the business clock's day unless given). Refuses,
  // changing nothing, when bills are stored already or there is no room. message says what was done or why
  // nothing was.
  static bool Fill(QString& message, const QDate& today = QDate());
};
