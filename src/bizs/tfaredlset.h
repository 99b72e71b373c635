#pragma once

#include <QSet>

#include "bizs/rfare.h"
#include "data/trecorddesc.h"
#include "data/tylclientdataset.h"
#include "objs/tfareitemset.h"

// The lines of the bill on screen, in memory. Every line posted goes through the line rule, so its
// amount follows its price and the room's area under the fee item's charging method; while stored
// lines are being put in (Loading) their amounts stay as stored.
//
// Lines a receipt has paid are held read-only: their cells cannot be edited.
class TFaredlSet : public TYlClientDataSet {
  Q_OBJECT

 public:
  explicit TFaredlSet(QObject* owner = nullptr);

  const RFareItem& Item() const { return m_item; }
  void SetFareItem(const RFareItem& item) { m_item = item; }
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
  // Replaces every line by the rows of a result that names the line's columns (stored lines
  // joined to their rooms); the line rule runs on each unless Loading is set.
  void LoadRows(TDataTable& result);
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

  // The description of a bill line: the table's columns and the room's, in grid order.
  static const TRecordDesc<RFaredl>& Desc();

  // Columns that screens and rules address, found in the description.
  static inline const int ColDlId = Desc().ColumnIndex(QStringLiteral("dlId"));
  static inline const int ColRoomName = Desc().ColumnIndex(QStringLiteral("RoomName"));
  static inline const int ColPrice = Desc().ColumnIndex(QStringLiteral("Price"));
  static inline const int ColFund = Desc().ColumnIndex(QStringLiteral("Fund"));
  static inline const int ColPosdate1 = Desc().ColumnIndex(QStringLiteral("Posdate1"));
  static inline const int ColPosdate2 = Desc().ColumnIndex(QStringLiteral("Posdate2"));
  static inline const int ColPayline = Desc().ColumnIndex(QStringLiteral("Payline"));

  TField dlIdFld() { return Fields(ColDlId); }
  TField FundFld() { return Fields(ColFund); }

  // Cells of paid lines, of the room columns and of the amount cannot be edited; the price only
  // when the fee item's price is typed per line.
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  // A typed value is posted at once and the line rule recomputes the amount.
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

 private:
  QVector<QVariant> CurrentRow();
  void ApplyRule(QVector<QVariant>& row) const;

  RFareItem m_item;
  bool m_loading = false;
  QSet<int> m_paid;
};
