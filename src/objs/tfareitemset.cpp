/*
 * Handles fee items as documents with price tiers. Statements holds the SQL for the master and
 * detail tables, shared by the item's record description, the save and the delete. LoadDocument
 * reads an item and then its tiers in key order. SaveDocument checks the edit right and
 * FareItemRefusal before binding the item and its tiers together. TierPrice chooses a unit price
 * from the tiers for a given usage.
 */
#include "objs/tfareitemset.h"

#include "data/eylerror.h"
#include "data/recordconventions.h"
#include "data/tcustomwhere.h"
#include "data/tdatabase.h"
#include "data/toperator.h"

namespace {

// Each tier row points to its item through ItemId. Every statement binds Id by name, including the
// inserts, so the save supplies each key.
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
  // Both bounds are inclusive. A tier from 0 to 100 holds the usages 0 and 100, and a tier from
  // 100 with no upper bound also holds 100. When tiers overlap like this, the one listed first
  // decides.
  const bool aboveA = !tier.PosA.isValid() || tier.PosA.isNull() || tier.PosA.toDouble() <= usage;
  const bool belowB = !tier.PosB.isValid() || tier.PosB.isNull() || usage <= tier.PosB.toDouble();
  return aboveA && belowB;
}

}  // namespace

// The first matching tier wins, and its price applies to the whole usage. For example, with tiers
// 0–100 at 1.5 and 100 upward at 2.0, a usage of 150 costs 2.0 per unit, and a usage of 100 costs
// 1.5.
double TierPrice(const RFareItem& item, double usage) {
  for (const RFarePrice& tier : item.Prices)
    if (Holds(tier, usage)) return tier.Price.toDouble();
  return item.Price.toDouble();
}

QString FareItemRefusal(const RFareItem& item) {
  // Only the first refusal found is returned; the cycle is checked before the rate.
  if (item.Periods < 1) return QStringLiteral("收费周期至少为1个月.");
  // A null or invalid rate passes.
  if (item.FineRate.isValid() && !item.FineRate.isNull()) {
    const double rate = item.FineRate.toDouble();
    if (rate < 0 || rate > 1) return QStringLiteral("滞纳金日比例应在0到100(%)之间(0为不收取滞纳金).");
  }
  return {};
}

double FineRatePercent(double fraction) {
  // Rounding to 12 significant digits drops floating-point noise in the trailing digits that the
  // multiplication or division can leave.
  return QString::number(fraction * 100, 'g', 12).toDouble();
}

double FineRateFraction(double percent) {
  return QString::number(percent / 100, 'g', 12).toDouble();
}

const TRecordDesc<RFareItem>& TFareItemSet::Desc() {
  static const TRecordDesc<RFareItem> d = [] {
    const TDocumentStatements& doc = Statements();
    // The description is built from the master table, its key column, the shared insert and update
    // statements, and a delete statement for the item row.
    TRecordDesc<RFareItem> d({doc.MasterTable, QStringLiteral("Id"), doc.MasterInsert, doc.MasterUpdate,
                              QStringLiteral("delete from fareitems where Id=:Id")});
    d.Key(&RFareItem::Id);
    d.Text(&RFareItem::Name, "Name", 50, "费用名称").Width(120);
    d.Int(&RFareItem::KindId, "KindId").Hidden();
    d.Text(&RFareItem::KindName, "KindName", 30, "收费方式").Width(110).Joined();
    d.Real(&RFareItem::Price, "Price", "单位价格");
    d.Int(&RFareItem::Periods, "Periods", "收费周期(月)").Width(90);
    d.Real(&RFareItem::FineRate, "FineRate", "滞纳金日比例(%)").Percent().Width(110);
    d.Text(&RFareItem::Notes, "Notes", 50, "说明").Width(160);
    return d;
  }();
  return d;
}

const TRecordDesc<RFarePrice>& TFareItemSet::TierDesc() {
  static const TRecordDesc<RFarePrice> d = [] {
    // The tier description has no table statements; tiers are written only through the document's
    // save.
    TRecordDesc<RFarePrice> d;
    d.Key(&RFarePrice::Id);
    d.Int(&RFarePrice::ItemId, "ItemId");
    d.Real(&RFarePrice::PosA, "PosA", "使用量左区间");
    d.Real(&RFarePrice::PosB, "PosB", "使用量右区间");
    d.Real(&RFarePrice::Price, "Price", "区间价格");
    return d;
  }();
  return d;
}

QString TFareItemSet::SqlForFilter(int filter) {
  // Any positive filter means the metered method, any negative one every other method.
  QString cond;
  // For example, filter 3 gives the same clause as filter 1: " and m.KindId=" followed by
  // MeteredKind. ApplyWhere puts the clause at %where.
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
  // With an inactive or empty set, the default item is answered.
  if (Active() && !IsEmpty()) LoadDocument(IdFld().AsInteger(), r);
  return r;
}

bool TFareItemSet::LoadDocument(int id, RFareItem& r) {
  // r is cleared first, so every false return leaves it empty.
  r = RFareItem();
  TFareItemSet item;
  // The item query must return exactly one row. Zero rows (no such item) and -1 (a failed query)
  // both answer false.
  if (item.TRecordSet::Open(
          QStringLiteral("select m.*, k.Name as KindName from (fareitems m left join farekinds "
                         "k on k.Id=m.KindId)  where m.Id=:Id"),
          {MakeParam(QStringLiteral("Id"), id)}) != 1)
    return false;
  RFareItem loaded = item.LoadRecord();
  // Tiers are matched in this order, so it is fixed (by key) on every engine.
  TRecordSet tiers;
  TierDesc().Declare(tiers, 0);
  if (tiers.Open(QStringLiteral("select * from fareprices where ItemId=:ItemId order by Id"),
                 {MakeParam(QStringLiteral("ItemId"), id)}) < 0)
    return false;
  loaded.Prices.reserve(tiers.RecordCount());
  for (tiers.First(); !tiers.Eof(); tiers.Next()) {
    RFarePrice p;
    TierDesc().Load(tiers, p);
    loaded.Prices.append(p);
  }
  // r is filled only after both reads have succeeded.
  r = loaded;
  return true;
}

bool TFareItemSet::SaveDocument(RFareItem& r, QString* message) {
  // The right is checked first and then the refusal. Both throw before anything is written.
  RequireEditRight();
  const QString refusal = FareItemRefusal(r);
  if (!refusal.isEmpty()) throw EYlError(refusal);
  TDocumentBinding b = BindDocument(Statements(), Desc(), r, TierDesc(), r.Prices);
  if (!::SaveDocument(Statements(), b, message)) return false;
  // After the save, every tier carries the item's key, so r matches what was stored.
  for (RFarePrice& p : r.Prices) p.ItemId = r.Id;
  return true;
}

void TFareItemSet::RequireEditRight() {
  QString why;
  // The reason filled in by Permits becomes the exception's message.
  if (!CurrentOperator().Permits(Rights::EditFareItems, &why)) throw EYlError(why);
}

bool TFareItemSet::DeleteRecord(int id) {
  RequireEditRight();
  return DeleteDocument(Statements(), id);
}
