#pragma once

#include <QDate>
#include <QString>

// The sample estate's collection: the office's cashiers take payments for the charges of the demo
// bills and readings through the program's own receipt save, so totals, checks and codes are the
// program's. Rooms pay by habit: most every month before the deadline, some every second or third
// month (their older charges late, with a late fee), some stopped paying a few months ago and a
// few never paid. Charges of the last weeks are mostly still open. A few receipts carry a
// discount, cash payments give change, and receipts older than two months are audited by the
// accountant.
class TDemoReceipts {
 public:
  struct TSummary {
    int Receipts = 0;
    int Lines = 0;
    int LateLines = 0;  // paid after the deadline, with a late fee stored
    int Discounted = 0;
    int Audited = 0;
    int Unpaid = 0;  // charges left open
  };

  // Collects up to the day before today (the business clock's day unless given). Refuses, changing
  // nothing, when receipts are stored already or there is no charge to collect. message says what
  // was done or why nothing was.
  static bool Fill(QString& message, const QDate& today = QDate(), TSummary* summary = nullptr);
};
