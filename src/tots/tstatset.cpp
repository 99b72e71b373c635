/*
 * Shared machinery of the statistics tables. Compute drives a derived Fill under a progress
 * callback and error handling, and the read helpers run queries row by row with periodic stop
 * checks. ChargeStatement builds one query per charge kind, and ReadCharges turns its columns into
 * TCharge values for the derived AddCharge. The current month is taken at the start of each
 * compute and passed to the queries as parameters. Publish hands the finished rows to the grid,
 * keeping fields and sort when the columns are unchanged.
 */
#include "tots/tstatset.h"

#include <algorithm>

#include "data/eylerror.h"
#include "data/tclock.h"
#include "data/tdatabase.h"
#include "data/terrorlog.h"
#include "data/tforwardreader.h"
#include "data/tmoney.h"

namespace {

// The three kinds of charge and where each keeps its room, fee item, date and amount. A reading
// counts only when its meter belongs to a room; shares are the rooms' parts of readings.
struct TKindSql {
  const char* What;
  const char* From;
  const char* Paid;  // the receipt line that pays the charge, joined as c
  const char* Room;
  const char* Item;
  const char* Date;
  const char* Fund;
  const char* Only;  // a condition of the kind itself, or null
};

// Each entry is one charge kind, in the order ReadCharges and ChargeStatements walk them; the
// strings are spliced into SQL, and the other fields refer to the aliases that From introduces.
const TKindSql Kinds[3] = {
    {"收费单明细", "faredls d left join farebill b on b.Id=d.MastId", "c.FaredlId=d.dlId", "d.RoomId",
     "b.FareId", "b.BillTime", "d.Fund", nullptr},
    {"抄表记录", "meterpos p left join meters t on t.Id=p.MeterId", "c.PosId=p.Id", "t.RoomId", "t.ItemId",
     "p.ReadTime", "p.Fund", "(t.RoomId>0)"},
    {"公摊记录", "meterposhare s left join meterpos p on p.Id=s.PosId left join meters t on t.Id=p.MeterId",
     "c.PoshareId=s.Id", "s.RoomId", "t.ItemId", "p.ReadTime", "s.FundShare", nullptr},
};

// The room's resident: its latest resident row, so that a room with two residents is listed once.
const char* RoomSql =
    "select r.Id as RoomId, m.Name as CommunityName, h.Name as HouseName, r.UnitNo, r.Name as RoomNo, n.Name "
    "as Dwellman, n.Linktel as Dwelltel from rooms r left join houses h on h.Id=r.HouseId left join "
    "community "
    "m on m.Id=h.CommunityId left join checkins n on n.Id=(select max(x.Id) from checkins x where "
    "x.RoomId=r.Id) %where order by m.Id, h.Id, r.UnitNo, r.Name, r.Id";

// Every condition piece starts with " and " (five characters), so " and a=1 and b=2" becomes "
// where a=1 and b=2", and no conditions give no where at all.
QString Where(const QString& condition) {
  // The first " and " of the condition becomes the where.
  return condition.isEmpty() ? QString() : QStringLiteral(" where ") + condition.mid(5);
}

}  // namespace

TStatSet::TStatSet(TStatWhere* where, QObject* owner) : TYlClientDataSet(owner), m_where(where) {
  // The filter object is parented to the set, so Qt deletes it with the set; SetOwnTotalRow
  // matches the key-0 total row that the Fill methods append.
  m_where->setParent(this);
  SetOwnTotalRow(true);
}

TFieldDef TStatSet::Column(TFieldKind kind, const QString& name, bool visible, const QString& caption,
                           int size) {
  TFieldDef def;
  def.Kind = kind;
  def.Name = name;
  def.Visible = visible;
  def.Caption = caption;
  // Every amount of the statistics is money: grids, footers and printouts show two decimals.
  def.Money = kind == TFieldKind::Float;
  // Only text columns get a width, clamped to 20..140: HouseName's 150 becomes 140, a requested 30
  // stays 30.
  if (kind == TFieldKind::Text || kind == TFieldKind::WideText) def.Size = std::clamp(size, 20, 140);
  return def;
}

QString TStatSet::DeletedItemCaption(int itemId) {
  return QStringLiteral("已删除的费用项目(%1)").arg(itemId);
}

QString TStatSet::NoItemCaption() {
  return QStringLiteral("未指明费用项目");
}

QVector<TFieldDef> TStatSet::RoomColumns() {
  return {Column(TFieldKind::Integer, QStringLiteral("RoomId"), false, QString()),
          Column(TFieldKind::WideText, QStringLiteral("CommunityName"), true, QStringLiteral("小区"), 50),
          Column(TFieldKind::WideText, QStringLiteral("HouseName"), true, QStringLiteral("楼幢"), 50),
          Column(TFieldKind::WideText, QStringLiteral("UnitNo"), true, QStringLiteral("单元"), 30),
          Column(TFieldKind::WideText, QStringLiteral("RoomNo"), true, QStringLiteral("房号"), 30),
          Column(TFieldKind::WideText, QStringLiteral("Dwellman"), true, QStringLiteral("住户"), 30),
          Column(TFieldKind::WideText, QStringLiteral("Dwelltel"), true, QStringLiteral("住户电话"), 50)};
}

bool TStatSet::Compute(const TStatProgress& progress) {
  TControlsLock lock(*this);
  StartTiming();
  m_progress = progress;
  m_done = 0;
  m_stopped = false;
  m_computed = false;
  m_errorText.clear();
  // "This month" is fixed once for the whole compute, so that every charge is split alike.
  TakeMonth();

  bool ok = false;
  try {
    // The callback is asked once with step 0 before any work, so a false answer stops before the
    // first query.
    m_stopped = m_progress && !m_progress(0, StepCount());
    ok = !m_stopped && Fill();
  } catch (const EYlError& e) {
    // An EYlError thrown anywhere in Fill is logged and turned into the error text, like a read
    // failure.
    ok = Fail(Title(), e.Message(), QString());
  }
  if (!ok) {
    // A failed or stopped compute leaves an empty table rather than partial sums; the stop message
    // is set only when no read error was recorded.
    SetRows(QVector<QVector<QVariant>>());
    if (m_stopped && m_errorText.isEmpty()) m_errorText = QStringLiteral("统计已停止, 表中没有数据.");
  }
  m_computed = ok;
  // Dropping the callback means reads outside a compute report no progress.
  m_progress = {};
  StopTiming();
  return ok;
}

bool TStatSet::Step() {
  ++m_done;
  // Without a callback every step succeeds; a false answer marks the compute stopped, which
  // Compute turns into its stop message.
  if (!m_progress || m_progress(m_done, StepCount())) return true;
  m_stopped = true;
  return false;
}

bool TStatSet::Fail(const QString& what, const QString& detail, const QString& sql) {
  LogError(Title() + QStringLiteral(": ") + what,
           sql.isEmpty() ? detail : detail + QStringLiteral("\n") + sql);
  // Returns false so callers can return its result directly; the user text points to the log,
  // which holds the detail and the SQL.
  m_errorText = QStringLiteral("%1没有算完: 读取数据库时出错.\r\n详细情况已记入错误日志 %2.")
                    .arg(Title(), ErrorLogPath());
  return false;
}

bool TStatSet::ReadEach(const QString& what, const QString& sql, const TDBParameters& params,
                        const std::function<void(const TForwardReader&)>& row) {
  TForwardReader reader(TheDatabase());
  if (!reader.Open(sql, params)) return Fail(what, reader.Error(), sql);
  int n = 0;
  while (reader.Next()) {
    row(reader);
    // Within a step m_done stays the same; the callback is asked every ProgressEvery rows so that
    // a long read can be stopped midway.
    if (++n % ProgressEvery == 0 && m_progress && !m_progress(m_done, StepCount())) {
      m_stopped = true;
      return false;
    }
  }
  // The loop ends on the last row or on an error, and Failed tells the two apart.
  if (reader.Failed()) return Fail(what, reader.Error(), sql);
  return true;
}

bool TStatSet::ReadFareItems(QVector<QPair<int, QString>>& items, bool byKind) {
  items.clear();
  const QString sql = byKind ? QStringLiteral("select Id, Name from fareitems order by KindId, Id")
                             : QStringLiteral("select Id, Name from fareitems order by Id");
  return ReadEach(QStringLiteral("读取费用项目"), sql, {}, [&items](const TForwardReader& r) {
    items.append({r.Value(0).toInt(), r.Value(1).toString()});
  });
}

TStatSet::TStatement TStatSet::RoomStatement() {
  QString cond;
  TDBParameters params;
  // The aliases m and h are those of RoomSql, whose %where takes these conditions.
  m_where->AndId(cond, params, QStringLiteral("CommunityId"), QStringLiteral("m.Id"));
  m_where->AndId(cond, params, QStringLiteral("HouseId"), QStringLiteral("h.Id"));
  return {TCustomWhere::ApplyWhere(QString::fromLatin1(RoomSql), cond), params};
}

bool TStatSet::ReadRooms(QVector<QVector<QVariant>>& rows) {
  rows.clear();
  const TStatement st = RoomStatement();
  return ReadEach(QStringLiteral("读取房间"), st.Sql, st.Params, [&rows](const TForwardReader& r) {
    // Seven cells in RoomColumns' order; null texts become empty strings through toString.
    QVector<QVariant> row(7);
    row[0] = r.Value(0).toInt();
    for (int c = 1; c < 7; ++c) row[c] = r.Value(c).toString();
    rows.append(std::move(row));
  });
}

void TStatSet::TakeMonth() {
  const QDate today = BusinessNow().date();
  // The month runs from its first day at 00:00 up to, but not including, the first day of the next
  // month; addMonths carries December into January of the next year.
  m_monthStart = QDateTime(QDate(today.year(), today.month(), 1), QTime(0, 0));
  m_nextMonthStart = m_monthStart.addMonths(1);
}

// Builds the three charge statements as ReadCharges would, taking the month first so that the
// Month1 and Month2 parameters are current; the column positions are discarded.
QList<TStatSet::TStatement> TStatSet::ChargeStatements() {
  TakeMonth();
  QList<TStatement> out;
  int itemAt, flagsAt, fundAt;
  for (int k = 0; k < 3; ++k) out.append(ChargeStatement(k, &itemAt, &flagsAt, &fundAt));
  return out;
}

TStatSet::TStatement TStatSet::ChargeStatement(int k, int* itemAt, int* flagsAt, int* fundAt) {
  const TKindSql& kind = Kinds[k];
  const TChargeRead read = ChargeRead();
  const QString room = QString::fromLatin1(kind.Room);
  const QString item = QString::fromLatin1(kind.Item);
  const QString date = QString::fromLatin1(kind.Date);

  TStatement st;
  QString cond;
  // Conditions are appended in a fixed order, each starting with " and ", which Where relies on.
  if (kind.Only) cond += QStringLiteral(" and ") + QString::fromLatin1(kind.Only);
  m_where->AndDates(cond, st.Params, date);
  if (read.ItemId) m_where->AndId(cond, st.Params, QStringLiteral("ItemId"), item);
  if (read.Place) {
    // The place filters use h, which the joins below add whenever Place is set.
    m_where->AndId(cond, st.Params, QStringLiteral("CommunityId"), QStringLiteral("h.CommunityId"));
    m_where->AndId(cond, st.Params, QStringLiteral("HouseId"), QStringLiteral("h.Id"));
  }
  // The Payif filter applies only to tables that ask for it and whose filter object is a TSumWhere
  // with Payif set.
  TSumWhere* sumWhere = read.Payif ? qobject_cast<TSumWhere*>(m_where) : nullptr;
  bool paidFilter = sumWhere && !sumWhere->IsNull(QStringLiteral("Payif"));
  if (paidFilter) sumWhere->AndPaid(cond, QStringLiteral("c.dlId"));
  // Charges paid by receipts of one payment method.
  auto* recWhere = qobject_cast<TRecWhere*>(m_where);
  if (recWhere && !recWhere->FieldByName(QStringLiteral("Paykind")).AsString().isEmpty()) {
    cond += QStringLiteral(" and c.MastId in (select x.Id from receipt x where x.Paykind=:Paykind)");
    st.Params << MakeParam(QStringLiteral("Paykind"),
                           recWhere->FieldByName(QStringLiteral("Paykind")).AsString());
    // Setting paidFilter here, before the from clause is built, makes the receiptdls c join
    // present for c.MastId.
    paidFilter = true;
  }

  QString from = QString::fromLatin1(kind.From);
  // The receipt line only where something asks whether the charge is paid (at most one line
  // pays a charge, so the join never repeats one).
  if (paidFilter || read.Flags)
    from += QStringLiteral(" left join receiptdls c on ") + QString::fromLatin1(kind.Paid);
  // A house key reads r.HouseId, so it needs the rooms join even without the place filters.
  if (read.Key == TKey::House || read.Place) from += QStringLiteral(" left join rooms r on r.Id=") + room;
  if (read.Place) from += QStringLiteral(" left join houses h on h.Id=r.HouseId");

  // Columns: key, [fee item], [paid mark, this-month flag], amount.
  QStringList columns{read.Key == TKey::Room    ? room
                      : read.Key == TKey::House ? QStringLiteral("r.HouseId")
                                                : item};
  *itemAt = read.Item ? int(columns.size()) : -1;
  if (read.Item) columns << item;
  *flagsAt = read.Flags ? int(columns.size()) : -1;
  if (read.Flags) {
    columns << QStringLiteral("c.dlId")
            << QStringLiteral("case when %1>=:Month1 and %1<:Month2 then 1 else 0 end").arg(date);
    st.Params << MakeParam(QStringLiteral("Month1"), m_monthStart)
              << MakeParam(QStringLiteral("Month2"), m_nextMonthStart);
  }
  *fundAt = int(columns.size());
  columns << QString::fromLatin1(kind.Fund);
  st.Sql = QStringLiteral("select ") + columns.join(QStringLiteral(", ")) + QStringLiteral(" from ") + from +
           Where(cond);
  return st;
}

bool TStatSet::ReadCharges() {
  for (int k = 0; k < 3; ++k) {
    int itemAt, flagsAt, fundAt;
    const TStatement st = ChargeStatement(k, &itemAt, &flagsAt, &fundAt);
    TForwardReader reader(TheDatabase());
    const QString what = QStringLiteral("读取") + QString::fromLatin1(Kinds[k].What);
    if (!reader.Open(st.Sql, st.Params)) return Fail(what, reader.Error(), st.Sql);
    // One TCharge is reused for every row of a kind; fields whose columns are not selected are not
    // assigned here.
    TCharge charge;
    int n = 0;
    while (reader.Next()) {
      charge.Key = reader.Value(0).toInt();
      if (itemAt >= 0) charge.Item = reader.Value(itemAt).toInt();
      if (flagsAt >= 0) {
        // Paid means a receipt line matched through the kind's Paid join, that is, c.dlId is not
        // null.
        charge.Paid = !reader.Value(flagsAt).isNull();
        charge.ThisMonth = reader.Value(flagsAt + 1).toInt() != 0;
      }
      // A charge without an amount counts as 0.
      charge.Cents = MoneyCents(reader.Value(fundAt).toDouble());
      AddCharge(charge);
      if (++n % ProgressEvery == 0 && m_progress && !m_progress(m_done, StepCount())) {
        m_stopped = true;
        return false;
      }
    }
    if (reader.Failed()) return Fail(what, reader.Error(), st.Sql);
    // Each finished kind is one progress step, three in all.
    if (!Step()) return false;
  }
  return true;
}

void TStatSet::Declare(const QVector<TFieldDef>& columns) {
  ClearFields();
  for (const TFieldDef& def : columns) TDataTable::AddFieldDef(def);
  CreateDataSet();
}

void TStatSet::Publish(const QVector<TFieldDef>& columns, QVector<QVector<QVariant>>&& rows) {
  bool same = columns.size() == FieldCount();
  for (int c = 0; same && c < columns.size(); ++c)
    same = FieldDef(c).Name == columns.at(c).Name && FieldDef(c).Kind == columns.at(c).Kind;
  if (same) {
    // A renamed fee item keeps its column; only its title follows.
    for (int c = 0; c < columns.size(); ++c) FieldDef(c).Caption = columns.at(c).Caption;
  } else {
    // Other columns: the screen's filter may point at any of them and is dropped; the sort keeps
    // the fields that are still there.
    QVector<QPair<QString, bool>> sort;
    // The sort is saved by field name because indexes change with the new fields; e.g. a sort on
    // TotalFund follows it to its new index, while a sort on a column that is gone is dropped.
    for (const TSortKey& k : Sort()) sort.append({FieldDef(k.Column).Name, k.Descending});
    SetFilter({});
    SetSort({});
    ClearFields();
    for (const TFieldDef& def : columns) TDataTable::AddFieldDef(def);
    QVector<TSortKey> keys;
    for (const auto& [name, descending] : sort) {
      const int c = FieldIndex(name);
      if (c >= 0) keys.append({c, descending});
    }
    if (!keys.isEmpty()) SetSort(keys);
  }
  SetRows(std::move(rows));
}
