#include "bizs/tfaredlset.h"

#include "bizs/farelinerule.h"

namespace {

QVariant NullableValue(const QVariant& v) {
  return v.isValid() && !v.isNull() ? v : QVariant();
}

}  // namespace

TFaredlSet::TFaredlSet(QObject* owner) : TYlClientDataSet(owner) {
  AddField(TFieldKind::Integer, QStringLiteral("dlId"), false, QString());
  AddField(TFieldKind::Integer, QStringLiteral("MastId"), false, QString());
  AddField(TFieldKind::Integer, QStringLiteral("RoomId"), false, QString());
  AddFieldDef(TFieldKind::WideText, QStringLiteral("RoomName"), 50, true, QStringLiteral("门牌号"));
  AddFieldDef(TFieldKind::WideText, QStringLiteral("RoomUnitNo"), 50, true, QStringLiteral("单元"));
  AddFieldDef(TFieldKind::WideText, QStringLiteral("HouseName"), 50, true, QStringLiteral("楼宇"));
  AddFieldDef(TFieldKind::WideText, QStringLiteral("CommunityName"), 50, true, QStringLiteral("小区"));
  AddField(TFieldKind::Float, QStringLiteral("BuildArea"), true, QStringLiteral("建筑面积"));
  AddField(TFieldKind::Float, QStringLiteral("UseArea"), true, QStringLiteral("使用面积"));
  AddField(TFieldKind::Float, QStringLiteral("Price"), true, QStringLiteral("单价"));
  AddField(TFieldKind::Float, QStringLiteral("Fund"), true, QStringLiteral("应交费用")).Money = true;
  AddField(TFieldKind::DateTime, QStringLiteral("Posdate1"), true, QStringLiteral("起收日期"));
  AddField(TFieldKind::DateTime, QStringLiteral("Posdate2"), true, QStringLiteral("截止日期"));
  AddField(TFieldKind::DateTime, QStringLiteral("Payline"), true, QStringLiteral("缴费期限"));
  CreateDataSet();
}

void TFaredlSet::SetFareItemById(int id) {
  RFareItem item;
  TFareItemSet::LoadDocument(id, item);
  SetFareItem(item);
}

QVector<QVariant> TFaredlSet::Row(const RFaredl& l) {
  return {l.dlId,
          l.MastId,
          l.RoomId,
          l.RoomName,
          l.RoomUnitNo,
          l.HouseName,
          l.CommunityName,
          NullableValue(l.BuildArea),
          NullableValue(l.UseArea),
          NullableValue(l.Price),
          NullableValue(l.Fund),
          NullableValue(l.Posdate1),
          NullableValue(l.Posdate2),
          NullableValue(l.Payline)};
}

RFaredl TFaredlSet::Line(const QVector<QVariant>& row) {
  auto real = [](const QVariant& v) { return v.isNull() ? QVariant() : QVariant(v.toDouble()); };
  auto date = [](const QVariant& v) {
    const QDateTime dt = TDataTable::ToDateTime(v);
    return dt.isValid() ? QVariant(dt) : QVariant();
  };
  RFaredl l;
  l.dlId = row.at(ColDlId).toInt();
  l.MastId = row.at(ColMastId).toInt();
  l.RoomId = row.at(ColRoomId).toInt();
  l.RoomName = row.at(ColRoomName).toString();
  l.RoomUnitNo = row.at(ColRoomUnitNo).toString();
  l.HouseName = row.at(ColHouseName).toString();
  l.CommunityName = row.at(ColCommunityName).toString();
  l.BuildArea = real(row.at(ColBuildArea));
  l.UseArea = real(row.at(ColUseArea));
  l.Price = real(row.at(ColPrice));
  l.Fund = real(row.at(ColFund));
  l.Posdate1 = date(row.at(ColPosdate1));
  l.Posdate2 = date(row.at(ColPosdate2));
  l.Payline = date(row.at(ColPayline));
  return l;
}

void TFaredlSet::ApplyRule(QVector<QVariant>& row) const {
  if (m_loading) return;
  const QVariant fund =
      LineFund(m_item.KindId, {row.at(ColPrice), row.at(ColBuildArea), row.at(ColUseArea), row.at(ColFund)});
  row[ColFund] = NullableValue(fund);
}

RFaredl TFaredlSet::AsData() {
  QVector<QVariant> row(FieldCount());
  for (int c = 0; c < FieldCount(); ++c) row[c] = Fields(c).Value();
  return Line(row);
}

void TFaredlSet::SetAsData(const RFaredl& line) {
  const bool browsing = State() == TState::Browse;
  if (browsing) Edit();
  const QVector<QVariant> row = Row(line);
  for (int c = 0; c < row.size(); ++c) Fields(c).SetValue(row.at(c));
  if (browsing) {
    ComputeLineFund();
    Post();
  }
}

RFaredls TFaredlSet::AsDatas() const {
  RFaredls out;
  if (!Active()) return out;
  // Storage order holds every line, also those a local filter hides.
  const int rows = StorageRowCount();
  out.reserve(rows);
  QVector<QVariant> row(FieldCount());
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < FieldCount(); ++c) row[c] = StorageCell(r, c);
    out.append(Line(row));
  }
  return out;
}

void TFaredlSet::SetAsDatas(const RFaredls& lines) {
  QVector<QVector<QVariant>> rows;
  rows.reserve(lines.size());
  for (const RFaredl& l : lines) {
    rows.append(Row(l));
    ApplyRule(rows.last());
  }
  SetRows(std::move(rows));
}

void TFaredlSet::LoadRows(TDataTable& result) {
  // Column positions are found once; each row is then copied cell by cell.
  QVector<int> from(FieldCount());
  for (int c = 0; c < FieldCount(); ++c) from[c] = result.FieldIndex(FieldDef(c).Name);
  QVector<QVector<QVariant>> rows;
  const int count = result.RecordCount();
  rows.reserve(count);
  for (int r = 0; r < count; ++r) {
    QVector<QVariant> row(FieldCount());
    for (int c = 0; c < row.size(); ++c)
      if (from.at(c) >= 0) row[c] = Normalized(c, result.Cell(r, from.at(c)));
    ApplyRule(row);
    rows.append(std::move(row));
  }
  SetRows(std::move(rows));
}

void TFaredlSet::AppendLine(const RFaredl& line) {
  Append();
  const QVector<QVariant> row = Row(line);
  for (int c = 0; c < row.size(); ++c) Fields(c).SetValue(row.at(c));
  ComputeLineFund();
  Post();
}

void TFaredlSet::Clear() {
  SetRows(QVector<QVector<QVariant>>());
  m_paid.clear();
}

void TFaredlSet::PostPendingEdit() {
  if (State() == TState::Edit || State() == TState::Insert) {
    ComputeLineFund();
    Post();
  }
}

void TFaredlSet::ComputeLineFund() {
  if (m_loading || RecNo() < 0) return;
  QVector<QVariant> row(FieldCount());
  for (int c = 0; c < FieldCount(); ++c) row[c] = Fields(c).Value();
  ApplyRule(row);
  FundFld().SetValue(row.at(ColFund));
}

bool TFaredlSet::CurrentIsPaid() {
  return RecNo() >= 0 && IsPaid(dlIdFld().AsInteger());
}

Qt::ItemFlags TFaredlSet::flags(const QModelIndex& index) const {
  Qt::ItemFlags f = TYlClientDataSet::flags(index);
  if (!index.isValid()) return f;
  bool editable = false;
  switch (index.column()) {
    case ColPrice:
      editable = PriceTypedPerLine(m_item.KindId);
      break;
    case ColPosdate1:
    case ColPosdate2:
    case ColPayline:
      editable = true;
      break;
    default:
      break;
  }
  if (editable && index.row() < RecordCount() && IsPaid(Cell(index.row(), ColDlId).toInt())) editable = false;
  return editable ? f : (f & ~Qt::ItemIsEditable);
}

bool TFaredlSet::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!(flags(index) & Qt::ItemIsEditable)) return false;
  if (!TYlClientDataSet::setData(index, value, role)) return false;
  // The base posted the typed value; the amount follows it at once.
  Edit();
  ComputeLineFund();
  Post();
  return true;
}
