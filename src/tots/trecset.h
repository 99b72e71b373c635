#pragma once

#include <QHash>
#include <array>
#include <numeric>
#include <vector>

#include "tots/tstatset.h"

// The collection analysis: per room (TRoomrecSet) or per fee item (TItemrecSet), what was
// receivable, what of it has been received and what is outstanding, for charges of this month,
// of other months and of both:
//   Shlfund1 Recfund1 Unfund1   "本月费用|应收" "本月费用|已收" "本月费用|未收"
//   Shlfund0 Recfund0 Unfund0   "往月费用|应收" "往月费用|已收" "往月费用|未收"
//   Shlfundt Recfundt Unfundt   "合计|应收" "合计|已收" "合计|未收"
// then a total row (key 0, "合计"). A charge is of this month when the year and month of its date
// are those of the business clock, read once per compute; a charge without a date, or of a
// later month, belongs to the other months. The date bounds choose the charges, never the split.
// On every row receivable = received + outstanding and each "合计" column is the sum of its two
// month columns, to the cent. A cell stays empty (null) until a charge is added to it.
class TRecSet : public TStatSet {
  Q_OBJECT

 public:
  TRecWhere* Where() { return static_cast<TRecWhere*>(StatWhere()); }

  // The nine amount columns in order.
  static const QStringList& AmountNames();

 protected:
  explicit TRecSet(QObject* owner);
  // Declares the row columns and the nine amounts (for the derived constructors).
  void DeclareColumns();
  QVector<TFieldDef> Columns() const;
  QString Title() const override { return QStringLiteral("收费状况分析"); }

  // The rows with their key in column 0 and the texts after it; keys above 0.
  virtual bool ReadRows(QVector<QVector<QVariant>>& rows) = 0;
  virtual QVector<TFieldDef> RowColumns() const = 0;
  // The row of a charge whose key has no listed row: -1 skips the charge; a table may add a row
  // (AddRow) instead.
  virtual int UnlistedRow(int key) {
    Q_UNUSED(key);
    return -1;
  }
  int AddRow(const QVector<QVariant>& row);
  // The column of the text that names a row ("RoomNo", "ItemName"), for the total row's "合计".
  virtual int NameColumn() const = 0;

  int StepCount() const override { return 4; }
  bool Fill() override;
  void AddCharge(const TCharge& charge) override;

 private:
  // received this month, outstanding this month, received before, outstanding before
  struct TSums {
    std::array<qint64, 4> Cents{};
    std::array<char, 4> Touched{};
  };
  static void Add(TSums& sums, int part, qint64 cents);
  static void PutAmounts(const TSums& sums, QVector<QVariant>& row);

  QHash<int, int> m_rowOf;  // key -> row
  QVector<QVector<QVariant>> m_rows;
  std::vector<TSums> m_sums;
  TSums m_total;
  bool m_haveLast = false;  // the last key and its row, since charges come in runs of one key
  int m_lastKey = 0;
  int m_lastRow = -1;
};
