#pragma once

#include <QDateTime>
#include <QVariant>
#include <optional>

#include "registerfixture.h"

class TDataTable;

// The register's small estate with fee items, meters and charges written directly, so that the
// statistics tests name every row:
//   fee items 1 "物业费" (by building area), 2 "水费" (metered), 3 "电费" (metered),
//             4 "停车费" (fixed): listed by Id 1 2 3 4, by kind then Id 4 2 3 1
//   room meters 60 (水费) in room 10 and 62 (水费) in room 30; public meter 61 (电费)
// Every bill line has a bill of its own (same Id); every share its own reading of meter 61
// (Id share + 1000) dated as the share.
class StatsFixture : public RegisterFixture {
 protected:
  void SetUp() override;

  static QDateTime At(int y, int m, int d, int h = 0, int min = 0) {
    return QDateTime(QDate(y, m, d), QTime(h, min));
  }

  // Kinds of charge, as a receipt line points at them.
  enum TKind { Bill, Reading, Share };

  void AddItem(int id, const QString& name, int kindId);
  void AddBillLine(int dlId, int roomId, const QVariant& itemId, double fund, const QVariant& billTime);
  void AddReading(int id, int meterId, double fund, const QVariant& readTime);
  void AddShare(int id, int roomId, double fund, const QVariant& readTime);
  // A receipt of its own (Id = line) with one line paying the charge.
  void Pay(TKind kind, int chargeId);

  // The first stored row whose key column holds key, -1 when none.
  static int RowOf(const TDataTable& table, const QString& keyField, int key);
  // How many stored rows hold key.
  static int RowsWith(const TDataTable& table, const QString& keyField, int key);
  // A cell of that row as an amount; nullopt for an empty cell (or a missing row or column).
  static std::optional<double> Amount(const TDataTable& table, const QString& keyField, int key,
                                      const QString& field);
  static QVariant Text(const TDataTable& table, const QString& keyField, int key, const QString& field);
  // The column's amounts over every row but the total row (key 0), in cents.
  static qint64 RowsCents(const TDataTable& table, const QString& keyField, const QString& field);
  static qint64 Cents(const std::optional<double>& amount);

 private:
  int m_receiptLine = 0;
};
