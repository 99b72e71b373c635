#pragma once

#include "tots/trecset.h"

// The collection analysis per room: RoomId (hidden), CommunityName, HouseName, UnitNo, RoomNo,
// Dwellman, Dwelltel and the nine amounts. CommunityId and HouseId choose the rooms; ItemId and
// the dates choose the charges. A room is listed once, with its latest resident.
class TRoomrecSet : public TRecSet {
  Q_OBJECT

 public:
  explicit TRoomrecSet(QObject* owner = nullptr);

  TStatement RowStatement() override;

 protected:
  bool ReadRows(QVector<QVector<QVariant>>& rows) override;
  QVector<TFieldDef> RowColumns() const override;
  TChargeRead ChargeRead() const override;
  int NameColumn() const override { return 4; }
};
