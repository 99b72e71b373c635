#pragma once

#include "tots/tfaresum.h"

// The fee summary per building: HouseId (hidden), HouseName (the community's name followed by
// the building's, nothing between them), the fee-item columns and TotalFund.
class THouseSum : public TFareSum {
  Q_OBJECT

 public:
  explicit THouseSum(QObject* owner = nullptr);

  TStatement RowStatement() override;

 protected:
  bool ReadRows(QVector<QVector<QVariant>>& rows) override;
  QVector<TFieldDef> RowColumns() const override;
  int NameColumn() const override { return 1; }
  TKey ChargeKey() const override { return TKey::House; }
};
