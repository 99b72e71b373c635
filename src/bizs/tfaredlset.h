#pragma once

#include <QSet>

#include "bizs/billitem.h"
#include "bizs/rfare.h"
#include "data/tylclientdataset.h"

// The lines of the bill on screen, in memory. Every line posted goes through the line rule, so its
// amount follows its price and the room's area under the fee item's charging method; while stored
// lines are being put in (Loading) their amounts stay as stored.
//
// Lines a receipt has paid are held read-only: their cells cannot be edited.
class TFaredlSet : public TYlClientDataSet {
  Q_OBJECT

 public:
  explicit TFaredlSet(QObject* owner = nullptr);

  const RBillItem& Item() const { return m_item; }
  void SetFareItem(const RBillItem& item) { m_item = item; }
  // Reads fee item id and makes it the item; an unknown key leaves an empty item.
  void SetFareItemById(int id);

  bool Loading() const { return m_loading; }
  void SetLoading(bool loading) { m_loading = loading; }

  RFaredl AsData();
  void SetAsData(const RFaredl& line);
  // Every line in the order they were put in, whatever the local filter or sort shows.
  RFaredls AsDatas() const;
  // Replaces every line; the line rule runs on each unless Loading is set.
  void SetAsDatas(const RFaredls& lines);
  // Appends a line and posts it through the line rule.
  void AppendLine(const RFaredl& line);
  // Empties the table (and opens it when closed).
  void Clear();

  // Posts the current line when it is being edited.
  void PostPendingEdit();
  // The line rule on the current row (which is being edited or inserted).
  void ComputeLineFund();

  // Lines paid by a receipt (by dlId): read-only on screen, refused by save and delete.
  void SetPaidLines(const QSet<int>& dlIds) { m_paid = dlIds; }
  bool IsPaid(int dlId) const { return m_paid.contains(dlId); }
  bool CurrentIsPaid();

  TField dlIdFld() { return Fields(0); }
  TField RoomIdFld() { return Fields(2); }
  TField RoomNameFld() { return Fields(3); }
  TField RoomUnitNoFld() { return Fields(4); }
  TField HouseNameFld() { return Fields(5); }
  TField CommunityNameFld() { return Fields(6); }
  TField BuildAreaFld() { return Fields(7); }
  TField UseAreaFld() { return Fields(8); }
  TField PriceFld() { return Fields(9); }
  TField FundFld() { return Fields(10); }

  // Column numbers, in declaration order.
  enum TColumn {
    ColDlId,
    ColMastId,
    ColRoomId,
    ColRoomName,
    ColRoomUnitNo,
    ColHouseName,
    ColCommunityName,
    ColBuildArea,
    ColUseArea,
    ColPrice,
    ColFund,
    ColPosdate1,
    ColPosdate2,
    ColPayline
  };

  // Cells of paid lines, of the room columns and of the amount cannot be edited; the price only
  // when the fee item's price is typed per line.
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  // A typed value is posted at once and the line rule recomputes the amount.
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

  static QVector<QVariant> Row(const RFaredl& line);
  static RFaredl Line(const QVector<QVariant>& row);

 private:
  void ApplyRule(QVector<QVariant>& row) const;

  RBillItem m_item;
  bool m_loading = false;
  QSet<int> m_paid;
};
