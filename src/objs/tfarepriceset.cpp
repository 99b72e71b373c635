#include "objs/tfarepriceset.h"

namespace {

QVariant NullableNumber(const QVariant& v) {
  return v.isValid() && !v.isNull() ? QVariant(v.toDouble()) : QVariant();
}

}  // namespace

TFarePriceSet::TFarePriceSet(QObject* owner) : TYlClientDataSet(owner) {
  AddField(TFieldKind::Integer, QStringLiteral("Id"), false, QString());
  AddField(TFieldKind::Float, QStringLiteral("PosA"), true, QStringLiteral("使用量左区间")).DisplayWidth =
      110;
  AddField(TFieldKind::Float, QStringLiteral("PosB"), true, QStringLiteral("使用量右区间")).DisplayWidth =
      110;
  AddField(TFieldKind::Float, QStringLiteral("Price"), true, QStringLiteral("区间价格")).DisplayWidth = 90;
  CreateDataSet();
}

RFarePrice TFarePriceSet::Load(int row) const {
  RFarePrice p;
  p.Id = Cell(row, 0).toInt();
  p.PosA = NullableNumber(Cell(row, 1));
  p.PosB = NullableNumber(Cell(row, 2));
  p.Price = NullableNumber(Cell(row, 3));
  return p;
}

void TFarePriceSet::Store(const RFarePrice& p) {
  Fields(0).SetValue(p.Id);
  Fields(1).SetValue(NullableNumber(p.PosA));
  Fields(2).SetValue(NullableNumber(p.PosB));
  Fields(3).SetValue(NullableNumber(p.Price));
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
  CreateDataSet();
  for (const RFarePrice& p : prices) AppendData(p);
  First();
}
