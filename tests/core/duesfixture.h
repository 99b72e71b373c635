#pragma once

#include <QDateTime>

#include "bizs/rreceipt.h"
#include "registerfixture.h"

// The register's small estate with fee items and charges written directly, so that the dues and
// receipt tests name every row:
//   fee items 1 "物业费" (rate 0.003), 2 "水费" (rate 0.001), 3 "电费" (rate 0)
//   room meter 60 (水费) in room 10; public meter 61 (电费) shared by rooms 10 and 20
// Charges are added by the tests; the operator is "zhang", with the counter's rights and a
// discount limit of the whole amount due.
class DuesFixture : public RegisterFixture {
 protected:
  void SetUp() override;
  void TearDown() override;

  static QDateTime At(int y, int m, int d, int h = 0, int min = 0) {
    return QDateTime(QDate(y, m, d), QTime(h, min));
  }
  // Logs in with the counter's rights (collect, discount, audit and delete receipts, fee items,
  // readings, bills) unless rights are given; limit is the discount limit in percent.
  static void LogIn(const QString& login, const QString& rights = CounterRights(),
                    const QVariant& limit = 100.0);
  static QString CounterRights();

  // A bill line of fee item 1 for room (its bill made at billTime).
  void AddBillLine(int dlId, int roomId, double fund, const QVariant& payline,
                   const QDateTime& billTime = At(2013, 3, 1, 10));
  // A reading of the room meter 60 (room 10).
  void AddReading(int id, double fund, const QVariant& payline, double usePos = 12,
                  const QDateTime& readTime = At(2013, 3, 2, 9));
  // A reading of the public meter 61 and its share for roomId.
  void AddShare(int shareId, int roomId, double fund, const QVariant& payline, double qty = 5);
  // A receipt stored directly, paying the given charges (kind 0 bill line, 1 reading, 2 share).
  void StoreReceipt(int id, int roomId, const QList<QPair<int, int>>& charges, double finefund = 0,
                    const QString& maker = QStringLiteral("zhang"));

  // The unpaid charges of a room as the collection screen takes them.
  RReceiptdls DuesOf(int roomId);
  // A receipt of the room paying lines, received = due, no discount.
  RReceipt Receipt(int roomId, const RReceiptdls& lines, double received);
};
