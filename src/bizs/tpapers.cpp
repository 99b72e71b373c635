/*
 * Holds the text helpers shared by the printed papers, and the receipt paper built on them.
 * RoomText and PeriodText turn a room's parts and a charge's two dates into the short texts the
 * lines show. TReceiptPaper fills a one-row header table and a line table from a receipt. Its two
 * layouts place those tables on a sheet or on continuous forms, and AddTo registers the tables for
 * the report.
 */
#include "bizs/tpapers.h"

#include "data/tdatatable.h"
#include "data/tmoney.h"
#include "office/toperator.h"
#include "reports/trepdata.h"

namespace Papers {

namespace {

// A null variant and an invalid one both give an invalid date, which PeriodText treats as a
// missing end.
QDate DateOf(const QVariant& v) {
  if (v.isNull() || !v.isValid()) return {};
  return TDataTable::ToDateTime(v).date();
}

// Appends a row of named values to a paper's table (the columns are named as the layout's
// markers name them).
void SetRow(TDataTable& table, const QList<QPair<const char*, QVariant>>& values) {
  table.Append();
  for (const auto& [name, value] : values) table.FieldByName(QString::fromLatin1(name)).SetValue(value);
  table.Post();
}

// The same room text, built from a receipt's own fields.
QString RoomText(const RReceipt& r) {
  return Papers::RoomText(r.CommunityName, r.HouseName, r.UnitNo, r.RoomNo);
}

}  // namespace

QString RoomText(const QString& community, const QString& house, const QString& unitNo,
                 const QString& roomNo) {
  // The unit number gets 单元 only when it is all digits: 3 becomes 3单元, while 3A or an empty number
  // is kept as it is.
  bool digits = !unitNo.isEmpty();
  for (QChar c : unitNo) digits = digits && c.isDigit();
  return community + house + (digits ? unitNo + QStringLiteral("单元") : unitNo) + roomNo;
}

QString PeriodText(const QVariant& posdate1, const QVariant& posdate2) {
  const QDate from = DateOf(posdate1);
  const QDate to = DateOf(posdate2);
  // Without a start the text is the end's reading date after 抄表; with neither date it is empty;
  // with only a start it is that date.
  if (!from.isValid())
    return to.isValid() ? QStringLiteral("抄表 %1").arg(to.toString(u"yyyy-MM-dd")) : QString();
  if (!to.isValid()) return from.toString(u"yyyy-MM-dd");
  // A start on day 1 and an end on the last day of the same month read as that month, with year
  // and month unpadded. Any other pair is a range of full dates.
  if (from.day() == 1 && to.year() == from.year() && to.month() == from.month() &&
      to.day() == to.daysInMonth())
    return QStringLiteral("%1年%2月").arg(from.year()).arg(from.month());
  return QStringLiteral("%1至%2").arg(from.toString(u"yyyy-MM-dd"), to.toString(u"yyyy-MM-dd"));
}

TReceiptPaper::TReceiptPaper(const RReceipt& r, bool reprint) {
  const struct {
    TFieldKind Kind;
    const char* Name;
    const char* Caption;
  } header[] = {
      {TFieldKind::WideText, "Code", "收据编号"},
      {TFieldKind::DateTime, "Bizdate", "收款日期"},
      {TFieldKind::WideText, "Room", "房号"},
      {TFieldKind::WideText, "Payer", "交款人"},
      {TFieldKind::WideText, "Tel", "电话"},
      {TFieldKind::Float, "Farefund", "费用合计"},
      {TFieldKind::Float, "Finefund", "滞纳金合计"},
      {TFieldKind::Float, "Due", "应收合计"},
      {TFieldKind::Float, "Disfund", "优惠金额"},
      {TFieldKind::Float, "Received", "实收金额"},
      {TFieldKind::WideText, "Capitals", "实收金额大写"},
      {TFieldKind::Float, "Payfund", "交款金额"},
      {TFieldKind::Float, "Retfund", "找零"},
      {TFieldKind::WideText, "Paykind", "收款方式"},
      {TFieldKind::WideText, "Cashier", "收款人"},
      {TFieldKind::WideText, "Notes", "备注"},
      {TFieldKind::WideText, "Reprint", "补打"},
  };
  // Every Float column is marked as money.
  for (const auto& h : header) {
    TFieldDef& def =
        m_header.AddField(h.Kind, QString::fromLatin1(h.Name), true, QString::fromUtf8(h.Caption));
    if (h.Kind == TFieldKind::Float) def.Money = true;
  }
  m_header.CreateDataSet();
  // Amounts in cents; an amount not set counts 0.
  const TCents due = r.Farefund + r.Finefund;
  // Due and received are derived here: a fare of 100.00 plus a fine of 5.00 is 105.00 due, and a
  // discount of 5.00 leaves 100.00 received, which is also the amount written in capitals.
  const TCents received = due - r.Disfund;
  // The cashier's name comes from the operator loaded by Billman; when that name is empty, the
  // Billman value itself is printed.
  TOperator cashier;
  cashier.Load(r.Billman);
  // Reprint holds 补打 only on a reprint, so the layout's top-left cell stays blank on a first
  // print.
  SetRow(m_header, {{"Code", r.Code},
                    {"Bizdate", r.Bizdate},
                    {"Room", RoomText(r)},
                    {"Payer", r.Dwellman},
                    {"Tel", r.Dwelltel},
                    {"Farefund", r.Farefund.ToDouble()},
                    {"Finefund", r.Finefund.ToDouble()},
                    {"Due", due.ToDouble()},
                    {"Disfund", r.Disfund.ToDouble()},
                    {"Received", received.ToDouble()},
                    {"Capitals", MoneyCapitals(received.ToDouble())},
                    {"Payfund", r.Payfund.ToDouble()},
                    {"Retfund", r.Retfund.ToDouble()},
                    {"Paykind", r.Paykind},
                    {"Cashier", cashier.Name.isEmpty() ? r.Billman : cashier.Name},
                    {"Notes", r.Notes},
                    {"Reprint", reprint ? QStringLiteral("补打") : QString()}});

  m_lines.AddField(TFieldKind::WideText, QStringLiteral("FareName"), true, QStringLiteral("收费项目"));
  m_lines.AddField(TFieldKind::WideText, QStringLiteral("Period"), true, QStringLiteral("所属期间"));
  m_lines.AddField(TFieldKind::Float, QStringLiteral("Farefund"), true, QStringLiteral("金额")).Money = true;
  m_lines.AddField(TFieldKind::Float, QStringLiteral("Finefund"), true, QStringLiteral("滞纳金")).Money =
      true;
  m_lines.AddField(TFieldKind::Float, QStringLiteral("Total"), true, QStringLiteral("小计")).Money = true;
  m_lines.CreateDataSet();
  // One line per receipt line; the subtotal is added in cents before conversion.
  for (const RReceiptdl& l : r.Lines) {
    SetRow(m_lines, {{"FareName", l.FareName},
                     {"Period", PeriodText(l.Posdate1, l.Posdate2)},
                     {"Farefund", l.Farefund.ToDouble()},
                     {"Finefund", l.Finefund.ToDouble()},
                     {"Total", (l.Farefund + l.Finefund).ToDouble()}});
  }
  // The lines are left at their first row before the report reads them.
  m_lines.First();
}

// Header first and lines second, matching the d0 and d1 markers of the layouts.
void TReceiptPaper::AddTo(TRepData& data) {
  data.AddDataSets({&m_header, &m_lines});
  data.AddProjectVariables();
}

// An A5 landscape receipt. Its totals row shows d0.Due, so the line subtotals add up to what was
// due before the discount.
TRepTemplate TReceiptPaper::Layout() {
  TRepTemplate t;
  t.Page.Paper = QStringLiteral("A5");
  t.Page.Landscape = true;
  t.Page.MarginLeft = 10;
  t.Page.MarginRight = 10;
  t.Page.MarginTop = 7;
  t.Page.MarginBottom = 7;
  t.Body = QStringLiteral(
      "<html><head><meta charset=\"utf-8\" /></head><body style=\"font-size:7.5pt;\">\n"
      "<table width=\"100%\" cellspacing=\"0\" cellpadding=\"0\"><tr>"
      "<td width=\"22%\" style=\"font-size:11pt; font-weight:600; color:#b00000;\">[d0.Reprint]</td>"
      "<td width=\"56%\" align=\"center\" style=\"font-size:13pt; font-weight:600;\">[u_Company]收款收据</td>"
      "<td width=\"22%\" align=\"right\">No. [d0.Code]</td></tr></table>\n"
      "<table width=\"100%\" cellspacing=\"0\" cellpadding=\"1\" style=\"margin-top:3px;\"><tr>"
      "<td>房号: [d0.Room]</td><td>交款人: [d0.Payer]</td>"
      "<td align=\"right\">收款日期: [d0.Bizdate:yyyy-MM-dd]</td></tr></table>\n"
      "<table width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"0\" "
      "style=\"border-collapse:collapse;\">"
      "<tr><th width=\"6%\">序号</th><th width=\"30%\">收费项目</th><th width=\"28%\">所属期间</th>"
      "<th width=\"12%\">金额</th><th width=\"12%\">滞纳金</th><th width=\"12%\">小计</th></tr>\n"
      "<tr><td align=\"center\">[Line#]</td><td>[d1.FareName]</td><td>[d1.Period]</td>"
      "<td align=\"right\">[d1.Farefund:0.00]</td><td align=\"right\">[d1.Finefund:0.00]</td>"
      "<td align=\"right\">[d1.Total:0.00]</td></tr>\n"
      "<tr><td></td><td colspan=\"2\" align=\"right\">合计</td>"
      "<td align=\"right\">[d0.Farefund:0.00]</td><td align=\"right\">[d0.Finefund:0.00]</td>"
      "<td align=\"right\">[d0.Due:0.00]</td></tr>\n"
      "</table>\n"
      "<table width=\"100%\" cellspacing=\"0\" cellpadding=\"0\" style=\"margin-top:2px;\">"
      "<tr><td>应收合计: [d0.Due:0.00]</td><td>优惠: [d0.Disfund:0.00]</td>"
      "<td>交款: [d0.Payfund:0.00]</td><td>找零: [d0.Retfund:0.00]</td><td>收款方式: [d0.Paykind]</td></tr>"
      "<tr><td colspan=\"5\" style=\"font-size:9.5pt;\"><b>实收金额: ￥[d0.Received:#,##0.00]　　"
      "人民币(大写): [d0.Capitals]</b></td></tr>"
      "<tr><td colspan=\"2\">备注: [d0.Notes]</td><td>收款人: [d0.Cashier]</td>"
      "<td colspan=\"2\" align=\"right\">交款人签字: ____________</td></tr>"
      "<tr><td colspan=\"5\">收款单位(盖章): [u_Company]　地址: [u_Address]　电话: "
      "[u_Tel]</td></tr></table>\n"
      "</body></html>\n");
  return t;
}

TRepTemplate TReceiptPaper::ContinuousLayout() {
  // Continuous forms reuse the same body on a 241x140 portrait page with wider side margins.
  TRepTemplate t = Layout();
  t.Page.Paper = QStringLiteral("241x140");
  t.Page.Landscape = false;
  t.Page.MarginLeft = 14;
  t.Page.MarginRight = 14;
  t.Page.MarginTop = 7;
  t.Page.MarginBottom = 5;
  // The parts are named on the line of the office's address, so twenty charges still fit.
  const QString last = QStringLiteral("[u_Tel]</td></tr></table>");
  // If Layout's last line no longer holds this text, debug builds stop here; otherwise replace
  // finds nothing and the part names do not appear.
  Q_ASSERT(t.Body.contains(last));
  t.Body.replace(
      last, QStringLiteral("[u_Tel]　　第一联 存根 / 第二联 交款人收执 / 第三联 记账</td></tr></table>"));
  return t;
}

}  // namespace Papers
