#include "bizs/tmeterposset.h"

#include <QLocale>
#include <cmath>

#include "bizs/tmeterposhareset.h"
#include "bizs/tmeterpospubset.h"
#include "data/eylerror.h"
#include "data/recordconventions.h"
#include "data/tdatabase.h"
#include "data/tmoney.h"
#include "data/toperator.h"
#include "data/trecordset.h"

const TDocumentStatements& TMeterposSet::Statements() {
  static const TDocumentStatements doc = [] {
    TDocumentStatements d = DescribedDocument(Desc(), TMeterposhareSet::Desc(), QStringLiteral("PosId"));
    // A reading's save gives no text of its own: the screens say nothing on a failed save.
    d.InsertFailText.clear();
    d.UpdateFailText.clear();
    return d;
  }();
  return doc;
}

namespace {

bool Unpaid(const QString& sql, int id) {
  TRecordSet& rs = SharedRecordSet();
  if (rs.Open(sql, {MakeParam(QStringLiteral("PosId"), id)}) < 0)
    throw EYlError(QStringLiteral("无法读取抄表记录的收款情况"));
  return rs.IsEmpty() || rs.Fields(0).IsNull();
}

}  // namespace

TMeterposSet::TMeterposSet(QObject* owner) : TTableSet(owner), m_where(new TMeterposWhere(this)) {}

void TMeterposSet::AddReadingColumns(TRecordDesc<RMeterpos>& d) {
  d.Real(&RMeterpos::PrePos, "PrePos", "上次抄表");
  d.Real(&RMeterpos::ThePos, "ThePos", "本次抄表");
  d.Real(&RMeterpos::UsePos, "UsePos", "本期用量");
  d.Real(&RMeterpos::Price, "Price", "单价");
  d.Real(&RMeterpos::Fund, "Fund", "金额").Money();
  d.Text(&RMeterpos::Readman, "Readman", 30, "抄表人").Width(70);
  d.Date(&RMeterpos::ReadTime, "ReadTime", "抄表时间").Width(90);
}

const TRecordDesc<RMeterpos>& TMeterposSet::Desc() {
  static const TRecordDesc<RMeterpos> d = [] {
    TRecordDesc<RMeterpos> d("meterpos");
    d.Key(&RMeterpos::Id);
    d.Int(&RMeterpos::ItemId, "ItemId").Hidden().Joined();
    d.Text(&RMeterpos::ItemName, "ItemName", 50, "费用名称").Width(90).Joined();
    d.Int(&RMeterpos::MeterId, "MeterId").Hidden();
    d.Text(&RMeterpos::MeterCode, "MeterCode", 50, "表号").Width(80).Joined();
    d.Text(&RMeterpos::CommunityName, "CommunityName", 50, "所在小区").Width(100).Joined();
    d.Text(&RMeterpos::HouseName, "HouseName", 50, "所在楼宇").Width(80).Joined();
    d.Text(&RMeterpos::UnitNo, "UnitNo", 50, "所在单元").Width(70).Joined();
    d.Text(&RMeterpos::RoomName, "RoomName", 30, "房号").Width(60).Joined();
    AddReadingColumns(d);
    d.Date(&RMeterpos::Payline, "Payline", "缴费期限").Width(90);
    return d;
  }();
  return d;
}

QString TMeterposSet::SqlForWhere() {
  return TCustomWhere::ApplyWhere(QString::fromUtf8(SqlTemplate), m_where->Condition());
}

int TMeterposSet::Open() {
  const QString sql = SqlForWhere();
  return TRecordSet::Open(sql, m_where->Params());
}

bool TMeterposSet::LockUnpaid(int id, bool forDelete) {
  TDatabase& db = TheDatabase();
  // Guarded no-op updates: a receipt of another workstation that locks the same rows waits for
  // this transaction, and the check below sees its lines once they are committed. A check read
  // before the transaction would let a receipt made meanwhile point at a changed or deleted row.
  const TDBParameters key{MakeParam(QStringLiteral("Id"), id)};
  if (db.ExecuteCount(QStringLiteral("update meterpos set Id=Id where Id=:Id"), key) != 1) return false;
  db.Execute(QStringLiteral("update meterposhare set Id=Id where PosId=:Id"), key);
  if (!IsUnpaid(id) || !TMeterpospubSet::SharesUnpaid(id))
    throw forDelete ? EReadingPaid::OnDelete() : EReadingPaid::OnChange();
  return true;
}

bool TMeterposSet::SaveDocument(RMeterpos& r) {
  RequireReadingRight();
  if (r.MeterId.isNull() || !r.MeterId.isValid() || r.MeterId.toInt() <= 0)
    throw EYlError(QStringLiteral("请先选择要抄表的仪表."));
  const QString refusal = PositionRefusal(r);
  if (!refusal.isEmpty()) throw EYlError(refusal);
  TDocumentBinding b = BindDocument(Statements(), Desc(), r, TMeterposhareSet::Desc(), r.Shares);
  const int id = r.Id;
  // A reading deleted meanwhile is left to the update, which then affects no row.
  b.Guard = [id] {
    if (id > 0) LockUnpaid(id, false);
  };
  const bool ok = ::SaveDocument(Statements(), b);
  if (ok)
    for (RMeterposhare& s : r.Shares) s.PosId = r.Id;
  return ok;
}

QString TMeterposSet::PositionRefusal(const RMeterpos& r) {
  const double previous = r.PrePos.toDouble();
  const double current = r.ThePos.toDouble();
  auto shown = [](double v) { return QString::number(v, 'g', QLocale::FloatingPointShortest); };
  if (current < previous)
    return QStringLiteral("本次读数%1小于上次读数%2, 不能保存. 请核对读数.")
        .arg(shown(current), shown(previous));
  const double usage = r.UsePos.toDouble();
  if (usage < 0) return QStringLiteral("本期用量%1小于0, 不能保存. 请核对用量.").arg(shown(usage));
  return {};
}

bool TMeterposSet::DeleteRecord(int id) {
  RequireReadingRight();
  TDatabase& db = TheDatabase();
  TTransaction tx(db);
  if (!LockUnpaid(id, true)) return false;
  if (!Desc().Delete(id)) return false;
  tx.Commit();
  return true;
}

void TMeterposSet::RequireReadingRight() {
  QString why;
  if (!CurrentOperator().Permits(Rights::EnterReadings, &why)) throw EYlError(why);
}

bool TMeterposSet::IsUnpaid(int id) {
  return Unpaid(QStringLiteral("select dlId from receiptdls where PosId=:PosId"), id);
}

bool TMeterpospubSet::SharesUnpaid(int id) {
  return Unpaid(
      QStringLiteral("select dlId from (meterposhare a left join receiptdls c on a.Id=c.PoshareId)  "
                     "where c.PoshareId>0 and a.PosId=:PosId"),
      id);
}

double TMeterposSet::LastReading(int meterId) {
  TRecordSet& rs = SharedRecordSet();
  if (rs.Open(QStringLiteral("select max(ThePos) from meterpos where MeterId=:MeterId"),
              {MakeParam(QStringLiteral("MeterId"), meterId)}) < 0)
    throw EYlError(QStringLiteral("无法读取仪表的上次读数"));
  return rs.IsEmpty() ? 0 : rs.Fields(0).AsFloat();
}

void TMeterposSet::Recalculate(const RFareItem& item, RMeterpos& r) {
  // The difference of two typed positions carries binary noise (4767.2 - 4671.2 gives
  // 95.99999999999909); the usage is the decimal difference, so that the amount is the price
  // times the usage as shown, rounded on their decimal product (1.15 x 70.3 is 80.845, which the
  // binary product 80.84499999999998 would round down).
  const double usage = std::round((r.ThePos.toDouble() - r.PrePos.toDouble()) * 1e6) / 1e6;
  const double price = TierPrice(item, usage);
  r.UsePos = usage;
  r.Price = price;
  r.Fund = RoundMoneyProduct(price, usage);
}
