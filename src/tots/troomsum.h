#pragma once

#include "tots/tfaresum.h"

// The fee summary per room: RoomId (hidden), CommunityName, HouseName, UnitNo, RoomNo, Dwellman,
// Dwelltel, the fee-item columns and TotalFund. A room is listed once, with its latest resident.
class TRoomSum : public TFareSum {
  Q_OBJECT

 public:
  explicit TRoomSum(QObject* owner = nullptr);

  TStatement RowStatement() override;

 protected:
  bool ReadRows(QVector<QVector<QVariant>>& rows) override;
  QVector<TFieldDef> RowColumns() const override;
  int NameColumn() const override { return 4; }
  TKey ChargeKey() const override { return TKey::Room; }
};
