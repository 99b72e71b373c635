/*
 * Builds the one-row summary table (d2) that a fee bill's print adds to the bill's header (d0) and
 * lines (d1), and supplies the default A4 template for that print. The constructor declares the
 * summary's columns, walks the lines once to find the earliest start, the latest end and the cent
 * sum, then appends and posts the single row. Layout refers to d0, d1 and d2 fields by name, so a
 * column renamed here must be renamed in the template's placeholders too.
 */
#include "bizs/tbillpaper.h"

#include "bizs/tpapers.h"
#include "data/tmoney.h"

namespace Papers {

TBillPaper::TBillPaper(const RFare& bill, const RFaredls& lines) {
  m_summary.AddField(TFieldKind::WideText, QStringLiteral("Title"), true, QStringLiteral("标题"));
  m_summary.AddField(TFieldKind::WideText, QStringLiteral("Period"), true, QStringLiteral("所属期间"));
  m_summary.AddField(TFieldKind::WideText, QStringLiteral("Scope"), true, QStringLiteral("范围"));
  m_summary.AddField(TFieldKind::Integer, QStringLiteral("Rooms"), true, QStringLiteral("户数"));
  m_summary.AddField(TFieldKind::Float, QStringLiteral("Total"), true, QStringLiteral("合计")).Money = true;
  m_summary.AddField(TFieldKind::WideText, QStringLiteral("Capitals"), true, QStringLiteral("合计大写"));
  // Every column must be declared before CreateDataSet; the only row is appended afterwards.
  m_summary.CreateDataSet();
  QDateTime first, last;
  qint64 cents = 0;
  // Each line's amount goes through MoneyCents before it is added, so the total is a whole-cent
  // sum and is turned back into yuan only once, after the loop.
  for (const RFaredl& l : lines) {
    const QDateTime from = TDataTable::ToDateTime(l.Posdate1);
    const QDateTime to = TDataTable::ToDateTime(l.Posdate2);
    // An invalid date is skipped, so a line without dates neither sets nor widens the range; when
    // no line has dates, PeriodText gets a null for that end.
    if (from.isValid() && (!first.isValid() || from < first)) first = from;
    if (to.isValid() && (!last.isValid() || to > last)) last = to;
    cents += MoneyCents(l.Fund.toDouble());
  }
  const double total = double(cents) / 100.0;
  // The scope reads 全部小区 only when both names are empty; otherwise the names are joined with no
  // separator, so a bill with a community and no building shows just the community.
  const QString scope = bill.CommunityName.isEmpty() && bill.HouseName.isEmpty()
                            ? QStringLiteral("全部小区")
                            : bill.CommunityName + bill.HouseName;
  m_summary.Append();
  m_summary.FieldByName(QStringLiteral("Title")).SetValue(bill.Title);
  m_summary.FieldByName(QStringLiteral("Period"))
      .SetValue(PeriodText(first.isValid() ? QVariant(first) : QVariant(),
                           last.isValid() ? QVariant(last) : QVariant()));
  m_summary.FieldByName(QStringLiteral("Scope")).SetValue(scope);
  // This counts lines, not distinct rooms: a room on two lines counts twice.
  m_summary.FieldByName(QStringLiteral("Rooms")).SetValue(int(lines.size()));
  m_summary.FieldByName(QStringLiteral("Total")).SetValue(total);
  m_summary.FieldByName(QStringLiteral("Capitals")).SetValue(MoneyCapitals(total));
  m_summary.Post();
}

// The d1 row carries the per-line fields. The 合计 row prints d2.Total, so the printed sum is the
// constructor's cent sum rather than one made by the report engine.
TRepTemplate TBillPaper::Layout() {
  TRepTemplate t;
  t.Page.Paper = QStringLiteral("A4");
  t.Page.MarginLeft = 15;
  t.Page.MarginRight = 15;
  t.Page.MarginTop = 12;
  t.Page.MarginBottom = 12;
  t.Footer = QStringLiteral("[d0.Code]　[d2.Title]　　第[Page#]页 共[TotalPages#]页");
  t.Body = QStringLiteral(
      "<html><head><meta charset=\"utf-8\" /></head><body style=\"font-size:9pt;\">\n"
      "<p align=\"center\" style=\"font-size:15pt; font-weight:600; margin-bottom:0px;\">[d2.Title]</p>\n"
      "<p align=\"center\" style=\"margin-top:2px;\">[u_Company]</p>\n"
      "<table width=\"100%\" cellspacing=\"0\" cellpadding=\"2\"><tr>"
      "<td>单据编号: [d0.Code]</td><td>收费项目: [d0.FareName]</td><td>计费方式: [d0.KindName]</td></tr>"
      "<tr><td>所属期间: <b>[d2.Period]</b></td><td>范围: [d2.Scope]</td><td>户数: [d2.Rooms]</td></tr>"
      "</table>\n"
      "<table width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"1\" "
      "style=\"border-collapse:collapse;\">"
      "<tr><th width=\"6%\">序号</th><th width=\"22%\">小区楼宇</th><th width=\"8%\">单元</th>"
      "<th width=\"10%\">房号</th><th width=\"11%\">建筑面积</th><th width=\"10%\">单价</th>"
      "<th width=\"15%\">应交费用</th><th width=\"18%\">缴费期限</th></tr>\n"
      "<tr><td align=\"center\">[Line#]</td><td>[d1.CommunityName][d1.HouseName]</td><td>[d1.RoomUnitNo]</td>"
      "<td>[d1.RoomName]</td><td align=\"right\">[d1.BuildArea]</td><td align=\"right\">[d1.Price]</td>"
      "<td align=\"right\">[d1.Fund:#,##0.00]</td><td align=\"center\">[d1.Payline:yyyy-MM-dd]</td></tr>\n"
      "<tr><td colspan=\"6\" align=\"right\"><b>合计</b></td><td "
      "align=\"right\"><b>[d2.Total:#,##0.00]</b></td>"
      "<td></td></tr>\n"
      "</table>\n"
      "<p><b>合计金额(大写): [d2.Capitals]</b></p>\n"
      "<table width=\"100%\" cellspacing=\"0\" cellpadding=\"2\"><tr>"
      "<td>制表人: [d0.Billman]</td><td>制表时间: [d0.BillTime:yyyy-MM-dd HH:mm]</td>"
      "<td>审核人: [d0.Checkman]</td><td>审核时间: [d0.CheckTime:yyyy-MM-dd HH:mm]</td></tr></table>\n"
      "</body></html>\n");
  return t;
}

}  // namespace Papers
