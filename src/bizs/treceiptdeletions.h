#pragma once

#include <QDateTime>
#include <QString>

class TDatabase;

// Receipts that were deleted: a copy of each as it was, kept in table receiptdel and written in
// the delete's own transaction, so that the day-end report can list what was collected and then
// taken back. Amounts are kept in whole cents.
class TReceiptDeletions {
 public:
  // Inside the delete's transaction, before the receipt's row goes: locks the row with a guarded
  // no-op update (maker only, not audited) and copies it. False, writing nothing, when the guard
  // finds no such row; the delete that follows then refuses as well.
  static bool Record(TDatabase& db, int receiptId, const QString& maker, const QString& deleteman,
                     const QDateTime& when);
};
