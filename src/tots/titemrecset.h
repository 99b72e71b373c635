#pragma once

#include "tots/trecset.h"

// The collection analysis per fee item: ItemId (hidden), ItemName ("费用名称") and the nine
// amounts. Every fee item has a row (by kind, then Id), also when ItemId chooses one; charges of a
// fee item that no longer exists get a row "已删除的费用项目(n)", charges without a fee item a row
// "未指明费用项目" with ItemId -1, both only when there are such charges. CommunityId and HouseId
// choose the charges through the charge's room and its building.
class TItemrecSet : public TRecSet {
  Q_OBJECT

 public:
  explicit TItemrecSet(QObject* owner = nullptr);

  TStatement RowStatement() override;

  static constexpr int NoItemRowId = -1;

 protected:
  bool ReadRows(QVector<QVector<QVariant>>& rows) override;
  QVector<TFieldDef> RowColumns() const override;
  TChargeRead ChargeRead() const override;
  int UnlistedRow(int key) override;
  int NameColumn() const override { return 1; }

 private:
  int m_noItemRow = -1;
};
