/*
 * Holds the tiers of one fee item in an in-memory table whose columns come from one shared
 * description. Load and Store convert between a row's cells and an RFarePrice through that
 * description. The single-row and list methods build on those two, and each row change ends in
 * Post.
 */
#include "objs/tfarepriceset.h"

namespace {

// The tier grid's columns; the rows hold no fee item.
const TRecordDesc<RFarePrice>& GridDesc() {
  static const TRecordDesc<RFarePrice> d = [] {
    TRecordDesc<RFarePrice> d;
    d.Key(&RFarePrice::Id);
    d.Real(&RFarePrice::PosA, "PosA", "使用量左区间").Width(110);
    d.Real(&RFarePrice::PosB, "PosB", "使用量右区间").Width(110);
    d.Real(&RFarePrice::Price, "Price", "区间价格").Width(90);
    return d;
  }();
  return d;
}

}  // namespace

TFarePriceSet::TFarePriceSet(QObject* owner) : TYlClientDataSet(owner) {
  GridDesc().Declare(*this, 0);
  CreateDataSet();
}

RFarePrice TFarePriceSet::Load(int row) const {
  QVector<QVariant> cells;
  // Cells are taken in field order, which must match the description's column order for FromRow.
  for (int c = 0; c < FieldCount(); ++c) cells.append(Cell(row, c));
  return GridDesc().FromRow(cells);
}

void TFarePriceSet::Store(const RFarePrice& p) {
  const QVector<QVariant> cells = GridDesc().ToRow(p);
  for (int c = 0; c < cells.size(); ++c) Fields(c).SetValue(cells.at(c));
}

RFarePrice TFarePriceSet::AsData() {
  if (!Active() || IsEmpty()) return {};
  return Load(RecNo());
}

void TFarePriceSet::SetAsData(const RFarePrice& p) {
  if (IsEmpty())
    Append();
  else
    Edit();
  Store(p);
  Post();
}

void TFarePriceSet::AppendData(const RFarePrice& p) {
  Append();
  Store(p);
  Post();
}

RFarePrices TFarePriceSet::AsDatas() {
  RFarePrices out;
  for (int row = 0; row < RecordCount(); ++row) out.append(Load(row));
  return out;
}

void TFarePriceSet::SetAsDatas(const RFarePrices& prices) {
  TControlsLock lock(*this);
  // Recreating the table drops every row, so the list replaces the contents rather than adding to
  // them.
  CreateDataSet();
  for (const RFarePrice& p : prices) AppendData(p);
  First();
}
