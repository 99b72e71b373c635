#include "bizs/tfarequery.h"

#include "bizs/treceiptdlset.h"

#include "data/tbackgroundread.h"
#include "data/tclock.h"
#include "data/tmoney.h"
#include "data/trecorddesc.h"

namespace {

// The room's resident: its latest resident row, so that a room with two resident rows still
// lists each charge once. The latest row of every room is found once, in one grouped pass over
// the resident rows, rather than by a lookup for every charge.
constexpr const char* ResidentJoin =
    "left join (select x.RoomId, max(x.Id) as LastId from checkins x group by x.RoomId) lr on "
    "lr.RoomId=r.Id left join checkins l on l.Id=lr.LastId";

// The three parts of the union: bill lines, readings of meters with a room, shares of readings
// of meters without one. A paid charge shows the late fee stored on the receipt line that paid
// it, 0 when that line stored none (paid before the deadline), never a fee that runs on: its
// Finefund is null only while no receipt line points at it. "%where1".."%where3" take the
// conditions. The receipt line is joined first, so that the paid filter drops a paid charge
// before its room, building and resident are looked up (most charges of an office are paid);
// the "> 0" lets the engines use the index of the charges that are paid, and keeps a line that
// pays another kind of charge from matching a key 0.
const QString Sql =
    QStringLiteral(
        "SELECT r.Name as RoomNo, r.UnitNo, h.Name as HouseName, u.Name as CommunityName, l.Name as "
        "Dwellman, l.Linktel as Dwelltel, c.Bizdate as Paydate, w.dlId as FaredlId, 0 as PosId, 0 as "
        "PoshareId, m.Name as FareName, m.Periods as FarePeriod, m.Finerate, w.Price, 0 as UsePos, w.Fund as "
        "Farefund, w.Posdate1, w.Posdate2, w.Payline, b.Billman, case when e.dlId is null then null else "
        "coalesce(e.Finefund, 0) end as Finefund, e.Finefund as FinefundCalc, r.Id as RoomId FROM "
        "((((((((faredls AS w left join receiptdls e on e.FaredlId=w.dlId and e.FaredlId>0)  left join "
        "receipt c on c.Id=e.MastId)  left join farebill b on b.Id=w.MastId)  left join fareitems m on "
        "m.Id=b.FareId)  left join rooms r on r.Id=w.RoomId)  left join houses h on h.Id=r.HouseId)  left "
        "join community u on u.Id=h.CommunityId)  %1) %where1  union all  select r.Name, r.UnitNo, h.Name, "
        "u.Name, l.Name, l.Linktel, c.Bizdate,  0, p.Id as PosId, 0, m.Name, m.Periods, m.Finerate, "
        "p.Price, p.UsePos, p.Fund, null, p.ReadTime, p.Payline, p.Readman, case when e.dlId is null then "
        "null else coalesce(e.Finefund, 0) end, e.Finefund, r.Id  from "
        "((((((((meterpos p left join meters t on t.Id=p.MeterId)  left join receiptdls e on e.PosId=p.Id "
        "and e.PosId>0)  left join receipt c on c.Id=e.MastId)  left join fareitems m on m.Id=t.ItemId)  "
        "left join rooms r on r.Id=t.RoomId)  left join houses h on h.Id=r.HouseId)  left join community u "
        "on u.Id=h.CommunityId)  %1)  where (t.RoomId is not null) %where2  union all  select r.Name, "
        "r.UnitNo, h.Name, u.Name, l.Name, l.Linktel, c.Bizdate,  0, 0, p.Id, m.Name+'分摊', m.Periods, "
        "m.Finerate, o.Price, p.QtyShare, p.FundShare, null, o.ReadTime, o.Payline, o.Readman, case when "
        "e.dlId is null then null else coalesce(e.Finefund, 0) end, "
        "e.Finefund, r.Id  from (((((((((meterposhare p left join receiptdls e on e.PoshareId=p.Id and "
        "e.PoshareId>0)  left join receipt c on c.Id=e.MastId)  left join meterpos o on o.Id=p.PosId)  left "
        "join meters t on t.Id=o.MeterId)  left join fareitems m on m.Id=t.ItemId)  left join rooms r on "
        "r.Id=p.RoomId)  left join houses h on h.Id=r.HouseId)  left join community u on u.Id=h.CommunityId) "
        " %1)  where (t.RoomId is null) %where3 ")
        .arg(QString::fromLatin1(ResidentJoin));

// The columns a filter compares in each part; an empty usage column excludes the part when a
// usage bound is set (bill lines have no usage). A charge is paid when the receipt line's column
// that points at it is not null: tested on that column, the server sees the unpaid filter as
// "no such line" and looks the lines up once for all charges.
struct TPartColumns {
  const char* Payline;
  const char* Bizdate;
  const char* Usepos;
  const char* Fund;
  const char* PaidBy;
};
constexpr TPartColumns Parts[3] = {
    {"w.Payline", "b.BillTime", nullptr, "w.Fund", "e.FaredlId"},
    {"p.Payline", "p.ReadTime", "p.UsePos", "p.Fund", "e.PosId"},
    {"o.Payline", "o.ReadTime", "p.QtyShare", "p.FundShare", "e.PoshareId"},
};

// Puts each condition in place of its placeholder in one left-to-right pass: what has been put
// in is never searched again, so no condition can end up inside another.
QString FillPlaceholders(const QString& sql, const QString (&conditions)[3]) {
  const QString mark = QStringLiteral("%where");
  QString out;
  out.reserve(sql.size() + 256);
  int from = 0;
  for (;;) {
    const int at = sql.indexOf(mark, from);
    const int digit = at + mark.size();
    if (at < 0 || digit >= sql.size()) break;
    const int n = sql.at(digit).digitValue();
    if (n < 1 || n > 3) {
      out += QStringView(sql).mid(from, digit - from);
      from = digit;
      continue;
    }
    out += QStringView(sql).mid(from, at - from);
    out += conditions[n - 1];
    from = digit + 1;
  }
  out += QStringView(sql).mid(from);
  return out;
}

}  // namespace

TFareQuery::TFareQuery(QObject* owner) : TQuerySet(owner), m_where(new TFareWhere(this)) {
  AddField(TFieldKind::WideText, "CommunityName", 50, true, QStringLiteral("小区"));
  AddField(TFieldKind::WideText, "HouseName", 50, true, QStringLiteral("楼宇"));
  AddField(TFieldKind::WideText, "UnitNo", 30, true, QStringLiteral("单元"));
  AddField(TFieldKind::WideText, "RoomNo", 30, true, QStringLiteral("房号"));
  AddField(TFieldKind::WideText, "Dwellman", 30, true, QStringLiteral("住户"));
  AddField(TFieldKind::WideText, "Dwelltel", 50, true, QStringLiteral("电话")).DisplayWidth = 115;
  AddField(TFieldKind::WideText, "FareName", 50, true, QStringLiteral("费用名称"));
  AddField(TFieldKind::Integer, "FarePeriod", -1, true, QStringLiteral("收费周期"));
  AddField(TFieldKind::Float, "Finerate", -1, true, QStringLiteral("滞纳金比例"));
  AddField(TFieldKind::Float, "Price", -1, true, QStringLiteral("单价"));
  AddField(TFieldKind::Float, "UsePos", -1, true, QStringLiteral("用量"));
  AddField(TFieldKind::Float, "Farefund", -1, true, QStringLiteral("费用金额")).Money = true;
  AddField(TFieldKind::Float, "Finefund", -1, false, QString()).Money = true;
  AddField(TFieldKind::Float, "FinefundCalc", -1, true, QStringLiteral("滞纳金")).Money = true;
  AddField(TFieldKind::DateTime, "Posdate1", -1, true, QStringLiteral("起收日期"));
  AddField(TFieldKind::DateTime, "Posdate2", -1, true, QStringLiteral("截止日期"));
  AddField(TFieldKind::DateTime, "Payline", -1, true, QStringLiteral("交费期限"));
  AddField(TFieldKind::WideText, "Billman", 50, true, QStringLiteral("记录人"));
  AddField(TFieldKind::Integer, "FaredlId", -1, false, QString());
  AddField(TFieldKind::Integer, "PosId", -1, false, QString());
  AddField(TFieldKind::Integer, "PoshareId", -1, false, QString());
  AddField(TFieldKind::DateTime, "Paydate", -1, true, QStringLiteral("收款日期"));
  // The charge's room, for the papers that go to each room (payment notices).
  AddField(TFieldKind::Integer, "RoomId", -1, false, QString());
}

QString TFareQuery::Statement(TDBParameters* params) {
  TFareWhere& w = *m_where;
  QString conditions[3];
  params->clear();
  auto bind = [params](const QString& name, const QVariant& value) {
    params->append(MakeParam(name, value));
    return u':' + name;
  };
  // The filter object holds one field per filter, read by the filter's name.
  // Dates filter from the day's start (a bound day includes its midnight only).
  auto day = [&w](const char* name) {
    return QVariant(QDateTime(w.FieldByName(QString::fromLatin1(name)).AsDateTime().date(), QTime(0, 0)));
  };
  auto number = [&w](const char* name) {
    return QVariant(RoundMoney(w.FieldByName(QString::fromLatin1(name)).AsFloat()));
  };
  auto set = [&w](const char* name) { return !w.IsNull(QString::fromLatin1(name)); };

  for (int i = 0; i < 3; ++i) {
    QString& c = conditions[i];
    const TPartColumns& p = Parts[i];
    const QString n = QString::number(i + 1);
    const QString col_payline = QString::fromLatin1(p.Payline);
    const QString col_bizdate = QString::fromLatin1(p.Bizdate);
    const QString col_fund = QString::fromLatin1(p.Fund);
    // Keys are bound too, so that the statement of every room (every community, ...) is prepared
    // once.
    const struct {
      const char* Filter;
      const char* Column;
    } keys[] = {{"CommunityId", "u.Id"}, {"HouseId", "h.Id"}, {"RoomId", "r.Id"}, {"FareItemId", "m.Id"}};
    for (const auto& k : keys) {
      const QString name = QString::fromLatin1(k.Filter);
      if (set(k.Filter))
        c += QStringLiteral(" and %1=").arg(QString::fromLatin1(k.Column)) +
             bind(name + u'_' + n, w.FieldByName(name).AsInteger());
    }
    if (set("IsPaid"))
      c += QStringLiteral(" and (%1 is %2null)")
               .arg(QString::fromLatin1(p.PaidBy),
                    w.FieldByName("IsPaid").AsBoolean() ? QStringLiteral("not ") : QString());
    if (set("Paydate1")) c += QStringLiteral(" and c.Bizdate>=") + bind("Paydate1_" + n, day("Paydate1"));
    if (set("Paydate2")) c += QStringLiteral(" and c.Bizdate<=") + bind("Paydate2_" + n, day("Paydate2"));
    if (set("Payline1")) c += " and " + col_payline + ">=" + bind("Payline1_" + n, day("Payline1"));
    if (set("Payline2")) c += " and " + col_payline + "<=" + bind("Payline2_" + n, day("Payline2"));
    if (set("Bizdate1")) c += " and " + col_bizdate + ">=" + bind("Bizdate1_" + n, day("Bizdate1"));
    if (set("Bizdate2")) c += " and " + col_bizdate + "<=" + bind("Bizdate2_" + n, day("Bizdate2"));
    const QString key = w.FieldByName("Roomkey").AsString();
    if (!key.isEmpty()) {
      // The door number exactly (with its unit and building when typed), or part of the name or
      // telephone of any resident of the room.
      const QString pattern = TCustomWhere::ContainsPattern(key);
      const QString room = TCustomWhere::RoomKeyMatch(
          key, [&](const QString& name, const QVariant& value) { return bind(name + u'_' + n, value); });
      c += QStringLiteral(
               " and (%1 or exists(select 1 from checkins k where k.RoomId=r.Id and (k.Name like %2 "
               "escape '\\' or k.Linktel like %3 escape '\\')))")
               .arg(room, bind("RoomkeyName_" + n, pattern), bind("RoomkeyTel_" + n, pattern));
    }
    for (const char* bound : {"Usepos1", "Usepos2"}) {
      if (!set(bound)) continue;
      if (!p.Usepos) {
        c += QStringLiteral(" and 1=2");
        continue;
      }
      const QString op = bound[6] == '1' ? QStringLiteral(">=") : QStringLiteral("<=");
      c += " and " + QString::fromLatin1(p.Usepos) + op +
           bind(QString::fromLatin1(bound) + u'_' + n, number(bound));
    }
    if (set("Fund1")) c += " and " + col_fund + ">=" + bind("Fund1_" + n, number("Fund1"));
    if (set("Fund2")) c += " and " + col_fund + "<=" + bind("Fund2_" + n, number("Fund2"));
  }
  // Only the bill part lacks a where clause of its own.
  const int a = conditions[0].indexOf(QLatin1String(" and "));
  if (a >= 0) conditions[0].replace(a, 5, QStringLiteral(" where "));
  return FillPlaceholders(Sql, conditions);
}

namespace {

// Whole days from a deadline to now on the wall clock: the day count, one less while now's time of
// day has not yet reached the deadline's (one more before the deadline). Times of day in
// milliseconds.
int WholeDays(const QDate& deadline, qint64 deadlineMs, const QDate& now, qint64 nowMs) {
  int days = int(deadline.daysTo(now));
  if (days > 0 && nowMs < deadlineMs) --days;
  if (days < 0 && nowMs > deadlineMs) ++days;
  return days;
}

QVariant LateFeeAt(const QVariant& payline, double farefund, double finerate, const QDate& today,
                   qint64 nowMs) {
  QDate deadline;
  int seconds = 0;
  if (!TDataTable::ToDayAndSeconds(payline, &deadline, &seconds)) return {};
  const qint64 deadlineMs = qint64(seconds) * 1000;
  if (today < deadline || (today == deadline && nowMs <= deadlineMs)) return {};
  // Rounded on the decimal product: 25 days x 8.70 x 0.002 is 0.435, which the binary product
  // 0.43499999999999994 would round down.
  return RoundMoneyProduct(double(WholeDays(deadline, deadlineMs, today, nowMs)) * farefund, finerate);
}

qint64 MsOfDay(const QDateTime& t) {
  return t.time().msecsSinceStartOfDay();
}

}  // namespace

int TFareQuery::Open() {
  TDBParameters params;
  const QString sql = Statement(&params);
  const QDateTime now = BusinessNow();
  m_today = now.date();
  m_nowMs = MsOfDay(now);
  return TQuerySet::Open(sql, params);
}

std::unique_ptr<TBackgroundRead> TFareQuery::StartOpen(QObject* parent) {
  TDBParameters params;
  const QString sql = Statement(&params);
  const QDateTime now = BusinessNow();
  m_today = now.date();
  m_nowMs = MsOfDay(now);
  return std::make_unique<TBackgroundRead>(*this, sql, params, parent);
}

int TFareQuery::DaysLate(const QDateTime& payline, const QDateTime& now) {
  return WholeDays(payline.date(), MsOfDay(payline), now.date(), MsOfDay(now));
}

QVariant TFareQuery::LateFee(const QVariant& payline, double farefund, double finerate,
                             const QDateTime& now) {
  return LateFeeAt(payline, farefund, finerate, now.date(), MsOfDay(now));
}

TRowCalc TFareQuery::RowCalculator() const {
  const QDate today = m_today;
  const qint64 nowMs = m_nowMs;
  return [today, nowMs](QVector<QVariant>& row) {
    // A paid charge keeps the late fee stored on its receipt line.
    if (!row.at(ColFinefund).isNull()) {
      row[ColFinefundCalc] = row.at(ColFinefund);
      return;
    }
    row[ColFinefundCalc] = LateFeeAt(row.at(ColPayline), row.at(ColFarefund).toDouble(),
                                     row.at(ColFinerate).toDouble(), today, nowMs);
  };
}

RReceiptdls TFareQuery::DueLines() {
  RReceiptdls out;
  if (!Active()) return out;
  out.reserve(RecordCount());
  for (First(); !Eof(); Next()) {
    RReceiptdl l;
    TReceiptdlSet::Desc().LoadByName(*this, l);
    // The late fee due now, as computed when the query was opened, not the one stored.
    l.Finefund = TCents::FromVariant(Fields(ColFinefundCalc).Value());
    out.append(l);
  }
  return out;
}
