/*
 * Keeps a bill's lines in a client table laid out by one record description, so rows turn into
 * RFaredl values and back by column position. Lines come in through SetAsDatas, LoadRows,
 * AppendLine, SetAsData or a typed cell. Each path sends its row through ApplyRule, which asks
 * LineFund for the amount from the price, the two areas and the current amount under the fee
 * item's charging method. The set of paid line ids only decides which cells the grid lets be
 * edited.
 */
#include "bizs/tfaredlset.h"

#include "bizs/farelinerule.h"

TFaredlSet::TFaredlSet(QObject* owner) : TYlClientDataSet(owner) {
  // The columns have to be declared before CreateDataSet builds the table, so that the table's
  // positions match Desc's indices.
  Desc().Declare(*this, 0);
  CreateDataSet();
}

const TRecordDesc<RFaredl>& TFaredlSet::Desc() {
  // Built once, on first use. The Col constants in the header take their indices from it, so the
  // order here is the column order of every row and of the grid.
  static const TRecordDesc<RFaredl> d = [] {
    TRecordDesc<RFaredl> d("faredls");
    d.Key(&RFaredl::dlId, QStringLiteral("dlId"));
    d.Int(&RFaredl::MastId, "MastId").Hidden();
    d.Int(&RFaredl::RoomId, "RoomId").Hidden();
    // The room's columns, read from the joins of the bill's statements; never written.
    d.Text(&RFaredl::RoomName, "RoomName", 50, "门牌号").Joined();
    d.Text(&RFaredl::RoomUnitNo, "RoomUnitNo", 50, "单元").Joined();
    d.Text(&RFaredl::HouseName, "HouseName", 50, "楼宇").Joined();
    d.Text(&RFaredl::CommunityName, "CommunityName", 50, "小区").Joined();
    d.Real(&RFaredl::BuildArea, "BuildArea", "建筑面积").Joined();
    d.Real(&RFaredl::UseArea, "UseArea", "使用面积").Joined();
    d.Real(&RFaredl::Price, "Price", "单价");
    d.Real(&RFaredl::Fund, "Fund", "应交费用").Money();
    d.Date(&RFaredl::Posdate1, "Posdate1", "起收日期");
    d.Date(&RFaredl::Posdate2, "Posdate2", "截止日期");
    d.Date(&RFaredl::Payline, "Payline", "缴费期限");
    return d;
  }();
  return d;
}

void TFaredlSet::SetFareItemById(int id) {
  RFareItem item;
  TFareItemSet::LoadDocument(id, item);
  SetFareItem(item);
}

void TFaredlSet::ApplyRule(QVector<QVariant>& row) const {
  // While Loading is set, amounts stay as stored, even when the price or the areas would now give
  // a different one.
  if (m_loading) return;
  // The two area positions are looked up once per process, on the first call.
  static const int build = Desc().ColumnIndex(QStringLiteral("BuildArea"));
  static const int use = Desc().ColumnIndex(QStringLiteral("UseArea"));
  const QVariant fund =
      LineFund(m_item.KindId, {row.at(ColPrice), row.at(build), row.at(use), row.at(ColFund)});
  row[ColFund] = NullParam(fund);
}

QVector<QVariant> TFaredlSet::CurrentRow() {
  QVector<QVariant> row(FieldCount());
  for (int c = 0; c < FieldCount(); ++c) row[c] = Fields(c).Value();
  return row;
}

RFaredl TFaredlSet::AsData() {
  return Desc().FromRow(CurrentRow());
}

void TFaredlSet::SetAsData(const RFaredl& line) {
  // Only a line in Browse state is opened, recomputed and posted here. A line already being edited
  // or inserted is left open, and its caller posts it, for example through PostPendingEdit.
  const bool browsing = State() == TState::Browse;
  if (browsing) Edit();
  const QVector<QVariant> row = Desc().ToRow(line);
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
    out.append(Desc().FromRow(row));
  }
  return out;
}

void TFaredlSet::SetAsDatas(const RFaredls& lines) {
  QVector<QVector<QVariant>> rows;
  rows.reserve(lines.size());
  for (const RFaredl& l : lines) {
    rows.append(Desc().ToRow(l));
    // The rule runs on the plain row before SetRows, so no edit-and-post cycle is needed for each
    // line.
    ApplyRule(rows.last());
  }
  SetRows(std::move(rows));
}

void TFaredlSet::LoadRows(TDataTable& result) {
  // Column positions are found once; each row is then copied cell by cell.
  QVector<int> from(FieldCount());
  // A column the result lacks gets an index below zero, and that cell stays null in every row.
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
  const QVector<QVariant> row = Desc().ToRow(line);
  for (int c = 0; c < row.size(); ++c) Fields(c).SetValue(row.at(c));
  // The amount is computed while the row is still being inserted, so Post stores the line with it.
  ComputeLineFund();
  Post();
}

void TFaredlSet::Clear() {
  SetRows(QVector<QVector<QVariant>>());
  // The paid ids are dropped with the rows, so an id left from earlier lines does not lock a line
  // put in later.
  m_paid.clear();
}

void TFaredlSet::PostPendingEdit() {
  if (State() == TState::Edit || State() == TState::Insert) {
    ComputeLineFund();
    Post();
  }
}

void TFaredlSet::ComputeLineFund() {
  // With no current row, as on an empty table, there is nothing to compute.
  if (m_loading || RecNo() < 0) return;
  QVector<QVariant> row = CurrentRow();
  ApplyRule(row);
  Fields(ColFund).SetValue(row.at(ColFund));
}

bool TFaredlSet::CurrentIsPaid() {
  return RecNo() >= 0 && IsPaid(Fields(ColDlId).AsInteger());
}

Qt::ItemFlags TFaredlSet::flags(const QModelIndex& index) const {
  Qt::ItemFlags f = TYlClientDataSet::flags(index);
  if (!index.isValid()) return f;
  const int column = index.column();
  bool editable = column == ColPosdate1 || column == ColPosdate2 || column == ColPayline;
  // The charging method alone decides the price column. Every other column outside the three
  // dates, such as Fund or RoomName, stays read-only.
  if (column == ColPrice) editable = PriceTypedPerLine(m_item.KindId);
  // The row check keeps Cell from being asked for a row the table does not hold.
  if (editable && index.row() < RecordCount() && IsPaid(Cell(index.row(), ColDlId).toInt())) editable = false;
  return editable ? f : (f & ~Qt::ItemIsEditable);
}

bool TFaredlSet::setData(const QModelIndex& index, const QVariant& value, int role) {
  // A cell that flags refuses is refused here as well, so a paid line cannot be changed even by a
  // direct setData call.
  if (!(flags(index) & Qt::ItemIsEditable)) return false;
  if (!TYlClientDataSet::setData(index, value, role)) return false;
  // The base posted the typed value; the amount follows it at once.
  Edit();
  ComputeLineFund();
  Post();
  return true;
}
