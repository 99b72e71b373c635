/*
 * Receipt lines in memory. Desc maps RReceiptdl to the receiptdls columns. The data set puts its
 * tick column at index 0 and the described columns after it. SetRecords fills rows in that same
 * order. GetCheckedRecords reads lines back from column 1 onward. Totals and Summed only count
 * ticked rows, and Totals sums in whole cents.
 */
#include "bizs/treceiptdlset.h"

#include "data/tmoney.h"

// Farefund, the dates and the names come from the paid charge, as Load selects them; Finefund
// belongs to the line itself. The three charge keys are hidden from the grid.
const TRecordDesc<RReceiptdl>& TReceiptdlSet::Desc() {
  static const TRecordDesc<RReceiptdl> desc = [] {
    TRecordDesc<RReceiptdl> d("receiptdls");
    d.Key(&RReceiptdl::dlId, QStringLiteral("dlId"));
    d.Text(&RReceiptdl::FareName, QStringLiteral("FareName"), 50, QStringLiteral("费用名称")).Joined();
    d.Text(&RReceiptdl::Farekind, QStringLiteral("Farekind"), 30, QStringLiteral("收费方式")).Joined();
    d.Int(&RReceiptdl::FarePeriod, QStringLiteral("FarePeriod"), QStringLiteral("收费周期")).Joined();
    d.Real(&RReceiptdl::Price, QStringLiteral("Price"), QStringLiteral("单价")).Joined();
    d.Real(&RReceiptdl::UsePos, QStringLiteral("UsePos"), QStringLiteral("用量")).Joined();
    d.Real(&RReceiptdl::Farefund, QStringLiteral("Farefund"), QStringLiteral("费用金额")).Joined().Money();
    d.Real(&RReceiptdl::Finefund, QStringLiteral("Finefund"), QStringLiteral("滞纳金")).Money();
    d.Date(&RReceiptdl::Posdate1, QStringLiteral("Posdate1"), QStringLiteral("起收日期")).Joined();
    d.Date(&RReceiptdl::Posdate2, QStringLiteral("Posdate2"), QStringLiteral("截止日期")).Joined();
    d.Date(&RReceiptdl::Payline, QStringLiteral("Payline"), QStringLiteral("交费期限")).Joined();
    d.Text(&RReceiptdl::Billman, QStringLiteral("Billman"), 50, QStringLiteral("记录人")).Joined();
    d.Int(&RReceiptdl::FaredlId, QStringLiteral("FaredlId")).Hidden();
    d.Int(&RReceiptdl::PosId, QStringLiteral("PosId")).Hidden();
    d.Int(&RReceiptdl::PoshareId, QStringLiteral("PoshareId")).Hidden();
    return d;
  }();
  return desc;
}

// The tick column is added before Declare so it lands at ColCheck (0). Every described column is
// then shifted by one.
TReceiptdlSet::TReceiptdlSet(QObject* owner) : TYlClientDataSet(owner) {
  AddField(TFieldKind::Boolean, QStringLiteral("Check"), true, QStringLiteral("选择"));
  Desc().Declare(*this, 75);
  CreateDataSet();
}

void TReceiptdlSet::SetRecords(const RReceiptdls& lines) {
  QVector<QVector<QVariant>> rows;
  rows.reserve(lines.size());
  const auto& columns = Desc().Columns();
  for (const RReceiptdl& line : lines) {
    QVector<QVariant> row;
    row.reserve(FieldCount());
    // The tick value leads the row, matching the column order built in the constructor.
    row.append(true);
    for (const auto& c : columns) row.append(c.Value(line));
    // Each value passes through Normalized with its own column index.
    for (int i = 0; i < row.size(); ++i) row[i] = Normalized(i, row.at(i));
    rows.append(std::move(row));
  }
  SetRows(std::move(rows));
}

RReceiptdls TReceiptdlSet::GetCheckedRecords() {
  RReceiptdls out;
  if (!Active()) return out;
  // Loading moves the current record, so it is put back at the end. When there is no current row
  // (−1), nothing is restored.
  const int current = RecNo();
  for (int row = 0; row < RecordCount(); ++row) {
    if (!IsChecked(row)) continue;
    SetRecNo(row);
    RReceiptdl line;
    Desc().Load(*this, line, 1);
    out.append(line);
  }
  if (current >= 0) SetRecNo(current);
  return out;
}

void TReceiptdlSet::Totals(double& farefund, double& finefund) {
  // Sums are kept in cents, so rows of 0.10 and 0.20 add up to 10 + 20 = 30 cents, which is
  // exactly 0.30.
  qint64 fare = 0;
  qint64 fine = 0;
  const int fareCol = FieldIndex(QStringLiteral("Farefund"));
  const int fineCol = FieldIndex(QStringLiteral("Finefund"));
  for (int row = 0; Active() && row < RecordCount(); ++row) {
    if (!IsChecked(row)) continue;
    fare += MoneyCents(Cell(row, fareCol).toDouble());
    fine += MoneyCents(Cell(row, fineCol).toDouble());
  }
  farefund = double(fare) / 100.0;
  finefund = double(fine) / 100.0;
}

// Reads a storage row, while IsChecked reads a view row, so the grid's sums stay right under
// sorting or filtering.
bool TReceiptdlSet::Summed(int storageRow) const {
  return StorageCell(storageRow, ColCheck).toBool();
}

bool TReceiptdlSet::IsChecked(int row) const {
  return Cell(row, ColCheck).toBool();
}

void TReceiptdlSet::SetChecked(int row, bool checked) {
  // The tick is written through setData, the same path as an edit in the grid.
  setData(index(row, ColCheck), checked, Qt::EditRole);
}
