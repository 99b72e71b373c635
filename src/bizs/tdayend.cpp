/*
 * Produces the cashier's day-end report from the stored receipts and deleted receipts. The
 * constructor declares the five tables once. Open empties them, then reads the receipts the
 * receipt list's filter selects. It adds each receipt in cents into three sorted maps and the
 * running totals and writes the maps out as rows. Next it reads the deletions for the filter's
 * date range and cashier, and it writes the header row last. AddTo registers the tables in the
 * order that gives them the d0 to d4 names used by Layout, and operator names come through a cache
 * that lasts one Open call.
 */
#include "bizs/tdayend.h"

#include <QHash>
#include <map>
#include <tuple>

#include "bizs/tpapers.h"
#include "bizs/treceiptset.h"
#include "data/tmoney.h"
#include "office/toperator.h"
#include "data/trecordset.h"
#include "reports/trepdata.h"

namespace Papers {

namespace {

// Each call adds exactly one posted row; the Latin-1 names must match those given to Declare.
void SetRow(TDataTable& table, const QList<QPair<const char*, QVariant>>& values) {
  table.Append();
  for (const auto& [name, value] : values) table.FieldByName(QString::fromLatin1(name)).SetValue(value);
  table.Post();
}

struct TColumn {
  TFieldKind Kind;
  const char* Name;
  const char* Caption;
};

// Every Float column is flagged as money, so all amounts in these tables format as money while
// counts and dates do not; the set is created only after all columns are added.
void Declare(TYlClientDataSet& table, std::initializer_list<TColumn> columns) {
  for (const TColumn& c : columns) {
    TFieldDef& def = table.AddField(c.Kind, QString::fromLatin1(c.Name), true, QString::fromUtf8(c.Caption));
    if (c.Kind == TFieldKind::Float) def.Money = true;
  }
  table.CreateDataSet();
}

// Cents become yuan only for display, e.g. 12345 gives 123.45; all adding is done in qint64 cents.
double Yuan(qint64 cents) {
  return double(cents) / 100.0;
}

// One group's accumulator in cents; Received is filled per receipt as charges plus late fees less
// the discount.
struct TSum {
  int Receipts = 0;
  qint64 Farefund = 0;
  qint64 Finefund = 0;
  qint64 Disfund = 0;
  qint64 Received = 0;
};

// The operator's name for a login, each login looked up once.
class TNames {
 public:
  // The first call for a login loads the operator. A login whose operator has no name is shown as
  // the login itself, and that fallback is cached as well, so it is not loaded again.
  QString Of(const QString& login) {
    auto it = m_names.constFind(login);
    if (it != m_names.constEnd()) return *it;
    TOperator op;
    op.Load(login);
    const QString name = op.Name.isEmpty() ? login : op.Name;
    m_names.insert(login, name);
    return name;
  }

 private:
  QHash<QString, QString> m_names;
};

// No dates gives 全部日期; one valid day on both ends gives that day alone; otherwise the text is
// "start至end", with 开始 or 今 standing for a missing end.
QString RangeText(const QDate& from, const QDate& to) {
  if (!from.isValid() && !to.isValid()) return QStringLiteral("全部日期");
  if (from.isValid() && from == to) return from.toString(u"yyyy-MM-dd");
  return QStringLiteral("%1至%2").arg(from.isValid() ? from.toString(u"yyyy-MM-dd") : QStringLiteral("开始"),
                                      to.isValid() ? to.toString(u"yyyy-MM-dd") : QStringLiteral("今"));
}

}  // namespace

// These column names are also the names SetRow fills in Open and the placeholders of Layout
// (d0.Farefund and so on); renaming one means changing all three places.
TDayEndReport::TDayEndReport() {
  Declare(m_header, {{TFieldKind::WideText, "Range", "日期"},
                     {TFieldKind::WideText, "Cashier", "收款人"},
                     {TFieldKind::Integer, "Receipts", "收款单数"},
                     {TFieldKind::Float, "Farefund", "费用"},
                     {TFieldKind::Float, "Finefund", "滞纳金"},
                     {TFieldKind::Float, "Due", "应收合计"},
                     {TFieldKind::Float, "Disfund", "优惠"},
                     {TFieldKind::Float, "Received", "实收合计"},
                     {TFieldKind::WideText, "Capitals", "实收合计大写"},
                     {TFieldKind::Integer, "Deleted", "删除单数"},
                     {TFieldKind::Float, "DeletedReceived", "删除单金额"}});
  Declare(m_days, {{TFieldKind::DateTime, "Day", "日期"},
                   {TFieldKind::WideText, "Cashier", "收款人"},
                   {TFieldKind::Integer, "Receipts", "单数"},
                   {TFieldKind::Float, "Farefund", "费用"},
                   {TFieldKind::Float, "Finefund", "滞纳金"},
                   {TFieldKind::Float, "Disfund", "优惠"},
                   {TFieldKind::Float, "Received", "实收"}});
  Declare(m_dayMethods, {{TFieldKind::DateTime, "Day", "日期"},
                         {TFieldKind::WideText, "Cashier", "收款人"},
                         {TFieldKind::WideText, "Paykind", "收款方式"},
                         {TFieldKind::Integer, "Receipts", "单数"},
                         {TFieldKind::Float, "Received", "实收"}});
  Declare(m_methods, {{TFieldKind::WideText, "Paykind", "收款方式"},
                      {TFieldKind::Integer, "Receipts", "单数"},
                      {TFieldKind::Float, "Received", "实收"}});
  Declare(m_deleted, {{TFieldKind::WideText, "Code", "收据编号"},
                      {TFieldKind::DateTime, "Bizdate", "收款日期"},
                      {TFieldKind::WideText, "Room", "房号"},
                      {TFieldKind::WideText, "Paykind", "收款方式"},
                      {TFieldKind::Float, "Received", "实收"},
                      {TFieldKind::WideText, "Cashier", "收款人"},
                      {TFieldKind::WideText, "Deleteman", "删除人"},
                      {TFieldKind::DateTime, "DeleteTime", "删除时间"}});
}

bool TDayEndReport::Open(TReceiptWhere& where) {
  // Recreating each table drops the rows of an earlier Open, so the report can be reopened with
  // another filter; the totals are reset the same way.
  for (TYlClientDataSet* t : {&m_header, &m_days, &m_dayMethods, &m_methods, &m_deleted}) t->CreateDataSet();
  m_totals = TTotals();
  // The receipt list's tables and conditions; only the sums are its own.
  static const QString base = QStringLiteral(
      "select t.Billman, t.Bizdate, t.Paykind, t.Farefund, t.Finefund, t.Disfund from (((receipt t left join "
      "rooms r on t.RoomId=r.Id)  left join houses h on h.Id=r.HouseId)  left join community m on "
      "m.Id=h.CommunityId) %where ");
  const QString cond = where.Condition();
  TRecordSet rs;
  // ApplyWhere puts the filter's condition at the %where marker and the filter's parameters are
  // bound. A negative result is a failed read, and Open returns false with every table left empty.
  if (rs.Open(TCustomWhere::ApplyWhere(base, cond, QStringLiteral(" %where ")), where.Params()) < 0)
    return false;

  TNames names;
  // Ordered by day, then cashier, then method.
  std::map<std::tuple<QDate, QString>, TSum> days;
  // The keys hold the login rather than the displayed name, so within a day the cashiers sort by
  // login.
  std::map<std::tuple<QDate, QString, QString>, TSum> dayMethods;
  std::map<QString, TSum> methods;
  for (rs.First(); !rs.Eof(); rs.Next()) {
    // Only the date part of Bizdate is kept, so receipts made at different times on one day fall
    // into one group.
    const QDate day = rs.Fields(1).AsDateTime().date();
    const QString login = rs.Fields(0).AsString();
    QString method = rs.Fields(2).AsString().trimmed();
    // A blank or all-space method is counted under NoMethod and gets its own row instead of an
    // empty name.
    if (method.isEmpty()) method = NoMethod;
    TSum one;
    one.Receipts = 1;
    one.Farefund = MoneyCents(rs.Fields(3).AsFloat());
    one.Finefund = MoneyCents(rs.Fields(4).AsFloat());
    one.Disfund = MoneyCents(rs.Fields(5).AsFloat());
    // For example, a fee of 100.00, a late fee of 5.00 and a discount of 10.00 give 9500 cents
    // received.
    one.Received = one.Farefund + one.Finefund - one.Disfund;
    // operator[] creates a zero sum for a new key, so each receipt is added exactly once into each
    // of the three groupings.
    for (TSum* s : {&days[{day, login}], &dayMethods[{day, login, method}], &methods[method]}) {
      s->Receipts += one.Receipts;
      s->Farefund += one.Farefund;
      s->Finefund += one.Finefund;
      s->Disfund += one.Disfund;
      s->Received += one.Received;
    }
    m_totals.Receipts += 1;
    m_totals.Farefund += one.Farefund;
    m_totals.Finefund += one.Finefund;
    m_totals.Disfund += one.Disfund;
    m_totals.Received += one.Received;
    // ReceivedByMethod repeats the per-method sums for callers of Totals(), who do not read the
    // tables.
    m_totals.ReceivedByMethod[method] += one.Received;
  }
  // Day is stored as midnight of the day because the column is a DateTime; Layout prints only
  // yyyy-MM-dd.
  for (const auto& [key, s] : days)
    SetRow(m_days, {{"Day", QDateTime(std::get<0>(key), QTime(0, 0))},
                    {"Cashier", names.Of(std::get<1>(key))},
                    {"Receipts", s.Receipts},
                    {"Farefund", Yuan(s.Farefund)},
                    {"Finefund", Yuan(s.Finefund)},
                    {"Disfund", Yuan(s.Disfund)},
                    {"Received", Yuan(s.Received)}});
  for (const auto& [key, s] : dayMethods)
    SetRow(m_dayMethods, {{"Day", QDateTime(std::get<0>(key), QTime(0, 0))},
                          {"Cashier", names.Of(std::get<1>(key))},
                          {"Paykind", std::get<2>(key)},
                          {"Receipts", s.Receipts},
                          {"Received", Yuan(s.Received)}});
  for (const auto& [method, s] : methods)
    SetRow(m_methods, {{"Paykind", method}, {"Receipts", s.Receipts}, {"Received", Yuan(s.Received)}});

  // Deletions made on the days of the range, of the cashier's receipts when one is chosen.
  const QDate from = where.IsNull(QStringLiteral("Bizdate1"))
                         ? QDate()
                         : where.FieldByName(QStringLiteral("Bizdate1")).AsDateTime().date();
  const QDate to = where.IsNull(QStringLiteral("Bizdate2"))
                       ? QDate()
                       : where.FieldByName(QStringLiteral("Bizdate2")).AsDateTime().date();
  const QString cashier = where.FieldByName(QStringLiteral("Billman")).AsString();
  QString sql = QStringLiteral(
      "select d.Code, d.Bizdate, d.Paykind, d.Received, d.Billman, d.Deleteman, d.DeleteTime, r.Name as "
      "RoomNo, "
      "r.UnitNo, h.Name as HouseName, m.Name as CommunityName from (((receiptdel d left join rooms r on "
      "r.Id=d.RoomId) left join houses h on h.Id=r.HouseId) left join community m on m.Id=h.CommunityId) "
      "where 1=1");
  TDBParameters params;
  if (from.isValid()) {
    sql += QStringLiteral(" and d.DeleteTime>=:From");
    params.append(MakeParam(QStringLiteral("From"), QDateTime(from, QTime(0, 0))));
  }
  // The upper bound is midnight of the day after To and is exclusive, so the whole of To is
  // included whatever the time of a deletion.
  if (to.isValid()) {
    sql += QStringLiteral(" and d.DeleteTime<:After");
    params.append(MakeParam(QStringLiteral("After"), QDateTime(to.addDays(1), QTime(0, 0))));
  }
  // An empty cashier lists every deletion. Otherwise only receipts billed by that login are
  // listed, whoever deleted them.
  if (!cashier.isEmpty()) {
    sql += QStringLiteral(" and d.Billman=:Billman");
    params.append(MakeParam(QStringLiteral("Billman"), cashier));
  }
  // d.Id orders deletions made at the same moment, so the list has a fixed order.
  sql += QStringLiteral(" order by d.DeleteTime, d.Id");
  TRecordSet del;
  if (del.Open(sql, params) < 0) return false;
  for (del.First(); !del.Eof(); del.Next()) {
    // The deleted amount goes into its own count and sum only, never into Received, so deleted
    // receipts stay outside the report's other totals.
    const qint64 received = del.FieldByName(QStringLiteral("Received")).Value().toLongLong();
    m_totals.Deleted += 1;
    m_totals.DeletedReceived += received;
    SetRow(m_deleted, {{"Code", del.FieldByName(QStringLiteral("Code")).AsString()},
                       {"Bizdate", del.FieldByName(QStringLiteral("Bizdate")).Value()},
                       {"Room", RoomText(del.FieldByName(QStringLiteral("CommunityName")).AsString(),
                                         del.FieldByName(QStringLiteral("HouseName")).AsString(),
                                         del.FieldByName(QStringLiteral("UnitNo")).AsString(),
                                         del.FieldByName(QStringLiteral("RoomNo")).AsString())},
                       {"Paykind", del.FieldByName(QStringLiteral("Paykind")).AsString()},
                       {"Received", Yuan(received)},
                       {"Cashier", names.Of(del.FieldByName(QStringLiteral("Billman")).AsString())},
                       {"Deleteman", names.Of(del.FieldByName(QStringLiteral("Deleteman")).AsString())},
                       {"DeleteTime", del.FieldByName(QStringLiteral("DeleteTime")).Value()}});
  }

  // The header is written last because it needs the totals of both loops, including the deleted
  // count and amount.
  const TTotals& t = m_totals;
  SetRow(m_header, {{"Range", RangeText(from, to)},
                    {"Cashier", cashier.isEmpty() ? QStringLiteral("全部收款人") : names.Of(cashier)},
                    {"Receipts", t.Receipts},
                    {"Farefund", Yuan(t.Farefund)},
                    {"Finefund", Yuan(t.Finefund)},
                    {"Due", Yuan(t.Farefund + t.Finefund)},
                    {"Disfund", Yuan(t.Disfund)},
                    {"Received", Yuan(t.Received)},
                    {"Capitals", MoneyCapitals(Yuan(t.Received))},
                    {"Deleted", t.Deleted},
                    {"DeletedReceived", Yuan(t.DeletedReceived)}});
  // Each table is moved to its first row so that readers and the report start at the top.
  for (TYlClientDataSet* s : {&m_header, &m_days, &m_dayMethods, &m_methods, &m_deleted}) s->First();
  return true;
}

void TDayEndReport::AddTo(TRepData& data) {
  // The list order gives the d0 to d4 names; reordering it would renumber every placeholder in
  // Layout.
  data.AddDataSets({&m_header, &m_days, &m_dayMethods, &m_methods, &m_deleted});
  data.AddProjectVariables();
}

TRepTemplate TDayEndReport::Layout() {
  TRepTemplate t;
  t.Page.Paper = QStringLiteral("A4");
  t.Page.MarginLeft = 15;
  t.Page.MarginRight = 15;
  t.Page.MarginTop = 12;
  t.Page.MarginBottom = 12;
  t.Footer = QStringLiteral("打印: [u_Operator]  [Now]　　第[Page#]页 共[TotalPages#]页");
  // One opening tag is shared by every bordered table, so their borders and padding stay alike.
  const QString table = QStringLiteral(
      "<table width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"2\" "
      "style=\"border-collapse:collapse;\">");
  // The 合计 row under d1 prints the d0 totals, which match the sum of the d1 rows because both come
  // from the same receipts. In the method section the d2 rows are followed by the d3 rows in one
  // table.
  t.Body =
      QStringLiteral(
          "<html><head><meta charset=\"utf-8\" /></head><body style=\"font-size:9pt;\">\n"
          "<p align=\"center\" style=\"font-size:15pt; font-weight:600; "
          "margin-bottom:0px;\">[u_Company]收款日报</p>\n"
          "<table width=\"100%\" cellspacing=\"0\" cellpadding=\"2\"><tr><td>日期: [d0.Range]</td>"
          "<td>收款人: [d0.Cashier]</td><td align=\"right\">收款单 [d0.Receipts] 张</td></tr></table>\n") +
      table +
      QStringLiteral(
          "<tr><th>费用</th><th>滞纳金</th><th>应收合计</th><th>优惠</th><th>实收合计</th></tr>"
          "<tr><td align=\"right\">[d0.Farefund:#,##0.00]</td><td align=\"right\">[d0.Finefund:#,##0.00]</td>"
          "<td align=\"right\">[d0.Due:#,##0.00]</td><td align=\"right\">[d0.Disfund:#,##0.00]</td>"
          "<td align=\"right\"><b>[d0.Received:#,##0.00]</b></td></tr>"
          "<tr><td colspan=\"5\"><b>实收合计(大写): [d0.Capitals]</b></td></tr></table>\n"
          "<p style=\"margin-top:6px; margin-bottom:2px;\"><b>按日期和收款人</b></p>\n") +
      table +
      QStringLiteral(
          "<tr><th width=\"14%\">日期</th><th width=\"16%\">收款人</th><th width=\"8%\">单数</th>"
          "<th width=\"16%\">费用</th><th width=\"14%\">滞纳金</th><th width=\"14%\">优惠</th>"
          "<th width=\"18%\">实收</th></tr>\n"
          "<tr><td>[d1.Day:yyyy-MM-dd]</td><td>[d1.Cashier]</td><td align=\"right\">[d1.Receipts]</td>"
          "<td align=\"right\">[d1.Farefund:#,##0.00]</td><td align=\"right\">[d1.Finefund:#,##0.00]</td>"
          "<td align=\"right\">[d1.Disfund:#,##0.00]</td><td "
          "align=\"right\">[d1.Received:#,##0.00]</td></tr>\n"
          "<tr><td colspan=\"2\" align=\"right\"><b>合计</b></td><td align=\"right\">[d0.Receipts]</td>"
          "<td align=\"right\">[d0.Farefund:#,##0.00]</td><td align=\"right\">[d0.Finefund:#,##0.00]</td>"
          "<td align=\"right\">[d0.Disfund:#,##0.00]</td><td "
          "align=\"right\"><b>[d0.Received:#,##0.00]</b></td>"
          "</tr></table>\n"
          "<p style=\"margin-top:6px; margin-bottom:2px;\"><b>按收款方式</b></p>\n") +
      table +
      QStringLiteral(
          "<tr><th width=\"14%\">日期</th><th width=\"16%\">收款人</th><th width=\"22%\">收款方式</th>"
          "<th width=\"12%\">单数</th><th width=\"36%\">实收</th></tr>\n"
          "<tr><td>[d2.Day:yyyy-MM-dd]</td><td>[d2.Cashier]</td><td>[d2.Paykind]</td>"
          "<td align=\"right\">[d2.Receipts]</td><td align=\"right\">[d2.Received:#,##0.00]</td></tr>\n"
          "<tr><td colspan=\"2\" align=\"right\"><b>各方式合计</b></td><td>[d3.Paykind]</td>"
          "<td align=\"right\">[d3.Receipts]</td><td "
          "align=\"right\"><b>[d3.Received:#,##0.00]</b></td></tr>\n"
          "</table>\n"
          "<p style=\"margin-top:6px; margin-bottom:2px;\"><b>已删除的收款单</b> ([d0.Deleted] 张, "
          "金额 [d0.DeletedReceived:#,##0.00], 不计入以上合计)</p>\n") +
      table +
      QStringLiteral(
          "<tr><th>收据编号</th><th>收款日期</th><th>房号</th><th>收款方式</th><th>实收</th><th>收款人</th>"
          "<th>删除人</th><th>删除时间</th></tr>\n"
          "<tr><td>[d4.Code]</td><td>[d4.Bizdate:yyyy-MM-dd]</td><td>[d4.Room]</td><td>[d4.Paykind]</td>"
          "<td align=\"right\">[d4.Received:#,##0.00]</td><td>[d4.Cashier]</td><td>[d4.Deleteman]</td>"
          "<td>[d4.DeleteTime:yyyy-MM-dd HH:mm]</td></tr>\n"
          "</table>\n"
          "<table width=\"100%\" cellspacing=\"0\" cellpadding=\"2\" style=\"margin-top:16px;\"><tr>"
          "<td>收款人签字: ______________</td><td>复核人签字: ______________</td>"
          "<td align=\"right\">交接时间: ______________</td></tr></table>\n"
          "</body></html>\n");
  return t;
}

}  // namespace Papers
