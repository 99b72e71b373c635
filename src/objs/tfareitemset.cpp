#include "objs/tfareitemset.h"

#include "data/eylerror.h"
#include "data/listpatch.h"
#include "data/recordconventions.h"
#include "data/tcustomwhere.h"
#include "data/tdatabase.h"
#include "objs/recordfields.h"

namespace {

const TDocumentStatements& Statements() {
  static const TDocumentStatements s = [] {
    TDocumentStatements d;
    d.MasterTable = QStringLiteral("fareitems");
    d.MasterInsert = QStringLiteral(
        "insert into fareitems(Name, KindId, Price, Periods, FineRate, Notes, Id)values(:Name,:KindId,:Price,"
        ":Periods,:FineRate,:Notes, :Id)");
    d.MasterUpdate = QStringLiteral(
        "update fareitems set Name=:Name, KindId=:KindId, Price=:Price, Periods=:Periods, "
        "FineRate=:FineRate, "
        "Notes=:Notes where Id=:Id");
    d.DetailTable = QStringLiteral("fareprices");
    d.LinkColumn = QStringLiteral("ItemId");
    d.DetailInsert = QStringLiteral(
        "insert into fareprices(ItemId, PosA, PosB, Price, Id)values(:ItemId,:PosA,:PosB,:Price,:Id)");
    d.DetailUpdate = QStringLiteral(
        "update fareprices set ItemId=:ItemId, PosA=:PosA, PosB=:PosB, Price=:Price where Id=:Id");
    return d;
  }();
  return s;
}

// An empty bound lets every usage through on its side.
bool Holds(const RFarePrice& tier, double usage) {
  const bool aboveA = !tier.PosA.isValid() || tier.PosA.isNull() || tier.PosA.toDouble() <= usage;
  const bool belowB = !tier.PosB.isValid() || tier.PosB.isNull() || usage <= tier.PosB.toDouble();
  return aboveA && belowB;
}

}  // namespace

double TierPrice(const RFareItem& item, double usage) {
  for (const RFarePrice& tier : item.Prices)
    if (Holds(tier, usage)) return tier.Price.toDouble();
  return item.Price.toDouble();
}

QString FareItemRefusal(const RFareItem& item) {
  if (item.Periods < 1) return QStringLiteral("收费周期至少为1个月.");
  if (item.FineRate.isValid() && !item.FineRate.isNull()) {
    const double rate = item.FineRate.toDouble();
    if (rate < 0 || rate > 1) return QStringLiteral("滞纳金日比例应在0到1之间(0为不收取滞纳金).");
  }
  return {};
}

TFareItemSet::TFareItemSet(QObject* owner) : TQuerySet(owner) {
  AddField(TFieldKind::Integer, QStringLiteral("Id"), -1, false, QString());
  AddField(TFieldKind::WideText, QStringLiteral("Name"), 50, true, QStringLiteral("费用名称")).DisplayWidth =
      120;
  AddField(TFieldKind::Integer, QStringLiteral("KindId"), -1, false, QString());
  AddField(TFieldKind::WideText, QStringLiteral("KindName"), 30, true, QStringLiteral("收费方式"))
      .DisplayWidth = 110;
  AddField(TFieldKind::Float, QStringLiteral("Price"), -1, true, QStringLiteral("单位价格"));
  AddField(TFieldKind::Integer, QStringLiteral("Periods"), -1, true, QStringLiteral("收费周期(月)"))
      .DisplayWidth = 90;
  AddField(TFieldKind::Float, QStringLiteral("FineRate"), -1, true, QStringLiteral("滞纳金日比例(%)"))
      .DisplayWidth = 110;
  AddField(TFieldKind::WideText, QStringLiteral("Notes"), 50, true, QStringLiteral("说明")).DisplayWidth =
      160;
}

QString TFareItemSet::SqlForFilter(int filter) {
  // Any positive filter means the metered method, any negative one every other method.
  QString cond;
  if (filter > 0)
    cond = QStringLiteral(" and m.KindId=%1").arg(MeteredKind);
  else if (filter < 0)
    cond = QStringLiteral(" and m.KindId<>%1").arg(MeteredKind);
  return TCustomWhere::ApplyWhere(QString::fromUtf8(SqlTemplate), cond, QStringLiteral("%where"));
}

int TFareItemSet::Open(int filter) {
  return TRecordSet::Open(SqlForFilter(filter));
}

RFareItem TFareItemSet::AsData() {
  RFareItem r;
  if (Active() && !IsEmpty()) LoadDocument(IdFld().AsInteger(), r);
  return r;
}

RFareItem TFareItemSet::LoadRecord() {
  RFareItem r;
  r.Id = IdFld().AsInteger();
  r.Name = NameFld().AsString();
  r.KindId = KindIdFld().AsInteger();
  r.KindName = KindNameFld().AsString();
  r.Price = NullableFloat(PriceFld());
  r.Periods = PeriodsFld().AsInteger();
  r.FineRate = NullableFloat(FineRateFld());
  r.Notes = NotesFld().AsString();
  return r;
}

void TFareItemSet::StoreRecord(const RFareItem& r) {
  const bool browsing = State() == TState::Browse;
  if (browsing) Edit();
  IdFld().SetValue(r.Id);
  NameFld().SetValue(r.Name);
  KindIdFld().SetValue(r.KindId);
  KindNameFld().SetValue(r.KindName);
  PriceFld().SetValue(NullParam(r.Price));
  PeriodsFld().SetValue(r.Periods);
  FineRateFld().SetValue(NullParam(r.FineRate));
  NotesFld().SetValue(r.Notes);
  if (browsing) Post();
}

bool TFareItemSet::LoadDocument(int id, RFareItem& r) {
  r = RFareItem();
  TFareItemSet item;
  if (item.TRecordSet::Open(
          QStringLiteral("select m.*, k.Name as KindName from (fareitems m left join farekinds "
                         "k on k.Id=m.KindId)  where m.Id=:Id"),
          {MakeParam(QStringLiteral("Id"), id)}) != 1)
    return false;
  RFareItem loaded = item.LoadRecord();
  // Tiers are matched in this order, so it is fixed (by key) on every engine.
  TRecordSet tiers;
  if (tiers.Open(QStringLiteral("select * from fareprices where ItemId=:ItemId order by Id"),
                 {MakeParam(QStringLiteral("ItemId"), id)}) < 0)
    return false;
  for (tiers.First(); !tiers.Eof(); tiers.Next()) {
    RFarePrice p;
    p.Id = tiers.FieldByName(QStringLiteral("Id")).AsInteger();
    p.ItemId = tiers.FieldByName(QStringLiteral("ItemId")).AsInteger();
    p.PosA = NullableFloat(tiers.FieldByName(QStringLiteral("PosA")));
    p.PosB = NullableFloat(tiers.FieldByName(QStringLiteral("PosB")));
    p.Price = NullableFloat(tiers.FieldByName(QStringLiteral("Price")));
    loaded.Prices.append(p);
  }
  r = loaded;
  return true;
}

bool TFareItemSet::SaveDocument(RFareItem& r, QString* message) {
  const QString refusal = FareItemRefusal(r);
  if (!refusal.isEmpty()) throw EYlError(refusal);
  TDocumentBinding b;
  b.MasterKey = &r.Id;
  b.MasterParams = [&r](bool) {
    return TDBParameters{MakeParam(QStringLiteral("Name"), r.Name),
                         MakeParam(QStringLiteral("KindId"), r.KindId),
                         MakeParam(QStringLiteral("Price"), NullParam(r.Price)),
                         MakeParam(QStringLiteral("Periods"), r.Periods),
                         MakeParam(QStringLiteral("FineRate"), NullParam(r.FineRate)),
                         MakeParam(QStringLiteral("Notes"), r.Notes)};
  };
  b.LineCount = r.Prices.size();
  b.LineKey = [&r](int i) -> int& { return r.Prices[i].Id; };
  b.LineParams = [&r](int i) {
    const RFarePrice& p = r.Prices.at(i);
    return TDBParameters{MakeParam(QStringLiteral("PosA"), NullParam(p.PosA)),
                         MakeParam(QStringLiteral("PosB"), NullParam(p.PosB)),
                         MakeParam(QStringLiteral("Price"), NullParam(p.Price))};
  };
  if (!::SaveDocument(Statements(), b, message)) return false;
  for (RFarePrice& p : r.Prices) p.ItemId = r.Id;
  return true;
}

bool TFareItemSet::DeleteRecord(int id) {
  TTransaction tx(TheDatabase());
  const bool deleted = DeleteDocument(Statements(), id);
  tx.Commit();
  return deleted;
}

bool TFareItemSet::SaveToList(RFareItem& r) {
  if (!SaveDocument(r)) return false;
  PatchListRow(*this, QStringLiteral("Id"), r.Id, [&] { StoreRecord(r); });
  return true;
}

bool TFareItemSet::DeleteCurrentRecord() {
  return DeleteListRow(*this, QStringLiteral("Id"), &TFareItemSet::DeleteRecord, [this] { Delete(); });
}
