#pragma once

#include <QHash>
#include <vector>

#include "tots/tstatset.h"

// The fee summary: one row per room (TRoomSum) or building (THouseSum) under the filter, one
// amount column per fee item and the grand total TotalFund, then a total row (key 0, "合计").
//
// The fee-item columns are made at each compute: "m<Id>" for every fee item in ascending Id,
// then one for each fee item that no longer exists but still has charges ("已删除的费用项目(n)"),
// then "m0" for charges without a fee item ("未指明费用项目"); so TotalFund is always the sum of
// the columns. A cell stays empty (null) until a charge is added to it.
//
// CommunityId and HouseId choose the rows; the dates and Payif choose the charges.
class TFareSum : public TStatSet {
  Q_OBJECT

 public:
  TSumWhere* Where() { return static_cast<TSumWhere*>(StatWhere()); }

 protected:
  explicit TFareSum(QObject* owner);
  // Declares the row columns, a column per fee item of the database and TotalFund (for the
  // derived constructors, so that a grid has its titles before the first compute).
  void DeclareColumns();

  // The rows of the table with their key in column 0 and the texts after it.
  virtual bool ReadRows(QVector<QVector<QVariant>>& rows) = 0;
  virtual QVector<TFieldDef> RowColumns() const = 0;
  virtual TKey ChargeKey() const = 0;
  // The column of the text that names a row, for the total row's "合计".
  virtual int NameColumn() const = 0;
  QString Title() const override { return QStringLiteral("费用汇总表"); }

  TChargeRead ChargeRead() const override;
  int StepCount() const override { return 5; }
  bool Fill() override;
  void AddCharge(const TCharge& charge) override;

 private:
  // The sums of one fee item: cents per row, the total row last; touched = a charge was added.
  struct TItemSums {
    std::vector<qint64> Cents;
    std::vector<char> Touched;
  };
  TItemSums& SumsOf(int item);
  QVector<TFieldDef> Columns(const QVector<QPair<int, QString>>& items, QVector<int>* sumOf) const;

  QHash<int, int> m_rowOf;   // key -> row
  int m_rowCount = 0;        // rows without the total row
  QHash<int, int> m_slotOf;  // fee item (0 none) -> m_sums
  std::vector<TItemSums> m_sums;
  int m_lastItem = -1;
  int m_lastSlot = -1;
};
