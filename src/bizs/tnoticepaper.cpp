/*
 * Gathers the open charges of chosen rooms into payment notices, and turns one notice into the
 * report tables and the page of a printed notice. TNoticeBook queries unpaid charges through
 * TFareQuery and attaches each row to its room's notice. It then sorts each room's charges by
 * period and drops rooms left without any. TNoticePaper sums the charges in cents, writes one line
 * per charge (or, past LinesOnePage, one per fee item) and fills the single header row. AddTo
 * hands both tables to the report data, whose layout reads them as d0 and d1.
 */
#include "bizs/tnoticepaper.h"

#include <QHash>
#include <algorithm>

#include "bizs/tfarequery.h"
#include "bizs/tpapers.h"
#include "data/tclock.h"
#include "data/tmoney.h"
#include "reports/trepdata.h"

namespace Papers {

namespace {

// Appends and posts one row; each pair names a column of the table and the value to set.
void SetRow(TDataTable& table, const QList<QPair<const char*, QVariant>>& values) {
  table.Append();
  for (const auto& [name, value] : values) table.FieldByName(QString::fromLatin1(name)).SetValue(value);
  table.Post();
}

// At most this many rooms are read one by one; a longer list reads every open charge once.
constexpr int RoomsReadAlone = 20;

}  // namespace

TNoticeBook::TNoticeBook(const QList<int>& roomIds, const QDate& noticeDate) {
  // The late fees run to the notice day at the present business time of day, one instant shared by
  // every charge of every room.
  const QDateTime asOf(noticeDate, BusinessNow().time());
  QHash<int, int> noticeOf;
  // Duplicate room ids are skipped, so each room gets one notice, at the position of its first
  // occurrence; noticeOf maps the id to that position.
  for (int id : roomIds) {
    if (noticeOf.contains(id)) continue;
    noticeOf.insert(id, int(m_notices.size()));
    TNotice n;
    n.RoomId = id;
    m_notices.append(n);
  }
  // Reads unpaid charges, of one room when roomId is set or of every room when it is null, and
  // adds each row to its room's notice.
  auto read = [&](const QVariant& roomId) {
    TFareQuery q;
    q.Where()->Reset();
    q.Where()->SetValue(QStringLiteral("IsPaid"), false);
    if (!roomId.isNull()) q.Where()->SetValue(QStringLiteral("RoomId"), roomId);
    // A failed query marks the whole book failed and leaves the rooms it covered without charges,
    // so the final removal drops them.
    if (q.Open() < 0) {
      m_failed = true;
      return;
    }
    const int cRoom = q.FieldIndex(QStringLiteral("RoomId"));
    for (q.First(); !q.Eof(); q.Next()) {
      // Rows of rooms outside the list, which the all-rooms read returns, find no notice and are
      // skipped.
      const int at = noticeOf.value(q.Fields(cRoom).AsInteger(), -1);
      if (at < 0) continue;
      TNotice& n = m_notices[at];
      // The room text, resident and telephone are taken from the room's first charge row only.
      if (n.Charges.isEmpty()) {
        n.Room = RoomText(q.FieldByName(QStringLiteral("CommunityName")).AsString(),
                          q.FieldByName(QStringLiteral("HouseName")).AsString(),
                          q.FieldByName(QStringLiteral("UnitNo")).AsString(),
                          q.FieldByName(QStringLiteral("RoomNo")).AsString());
        n.Payer = q.FieldByName(QStringLiteral("Dwellman")).AsString();
        n.Tel = q.FieldByName(QStringLiteral("Dwelltel")).AsString();
      }
      TNoticeCharge c;
      c.FareName = q.FieldByName(QStringLiteral("FareName")).AsString();
      c.Posdate1 = q.FieldByName(QStringLiteral("Posdate1")).Value();
      c.Posdate2 = q.FieldByName(QStringLiteral("Posdate2")).Value();
      c.Payline = q.FieldByName(QStringLiteral("Payline")).Value();
      // Both amounts are rounded to money. The late fee comes from the charge's deadline, its
      // amount and the item's fine rate, as of asOf.
      c.Farefund = RoundMoney(q.FieldByName(QStringLiteral("Farefund")).AsFloat());
      c.Finefund = RoundMoney(TFareQuery::LateFee(c.Payline, c.Farefund,
                                                  q.FieldByName(QStringLiteral("Finerate")).AsFloat(), asOf)
                                  .toDouble());
      n.Charges.append(c);
    }
  };
  // Up to 20 rooms cost one query each. At 21 rooms a single query of every unpaid charge replaces
  // 21 queries, and noticeOf filters its rows.
  if (m_notices.size() <= RoomsReadAlone) {
    // read writes into m_notices, so the loop walks a copy and never iterates the container it
    // changes.
    for (const TNotice& n : QVector<TNotice>(m_notices)) read(n.RoomId);
  } else {
    read(QVariant());
  }
  // The charges of a room in the order of their periods, oldest first.
  for (TNotice& n : m_notices)
    std::stable_sort(n.Charges.begin(), n.Charges.end(), [](const TNoticeCharge& a, const TNoticeCharge& b) {
      // A charge without a start date sorts by its end date. stable_sort keeps the query's order
      // among charges with equal dates.
      const QDateTime x = TDataTable::ToDateTime(a.Posdate1.isNull() ? a.Posdate2 : a.Posdate1);
      const QDateTime y = TDataTable::ToDateTime(b.Posdate1.isNull() ? b.Posdate2 : b.Posdate1);
      return x < y;
    });
  // The notices that remain keep the order in which the rooms were given.
  m_notices.removeIf([](const TNotice& n) { return n.Charges.isEmpty(); });
}

TNoticePaper::TNoticePaper(const TNotice& n, const QDate& noticeDate, const QDate& dueBy) {
  const struct {
    TFieldKind Kind;
    const char* Name;
    const char* Caption;
  } header[] = {
      {TFieldKind::WideText, "Room", "房号"},          {TFieldKind::WideText, "Payer", "住户"},
      {TFieldKind::WideText, "Tel", "电话"},           {TFieldKind::DateTime, "NoticeDate", "通知日期"},
      {TFieldKind::DateTime, "DueBy", "缴费截止日期"}, {TFieldKind::Integer, "Charges", "费用笔数"},
      {TFieldKind::Float, "Farefund", "费用合计"},     {TFieldKind::Float, "Finefund", "滞纳金合计"},
      {TFieldKind::Float, "Total", "应缴合计"},        {TFieldKind::WideText, "Capitals", "应缴合计大写"},
  };
  // Every Float column of the header is marked as money.
  for (const auto& h : header) {
    TFieldDef& def =
        m_header.AddField(h.Kind, QString::fromLatin1(h.Name), true, QString::fromUtf8(h.Caption));
    if (h.Kind == TFieldKind::Float) def.Money = true;
  }
  m_header.CreateDataSet();
  m_lines.AddField(TFieldKind::WideText, QStringLiteral("FareName"), true, QStringLiteral("收费项目"));
  m_lines.AddField(TFieldKind::WideText, QStringLiteral("Period"), true, QStringLiteral("所属期间"));
  m_lines.AddField(TFieldKind::Float, QStringLiteral("Farefund"), true, QStringLiteral("金额")).Money = true;
  m_lines.AddField(TFieldKind::Float, QStringLiteral("Finefund"), true, QStringLiteral("滞纳金")).Money =
      true;
  m_lines.AddField(TFieldKind::Float, QStringLiteral("Total"), true, QStringLiteral("小计")).Money = true;
  m_lines.AddField(TFieldKind::DateTime, QStringLiteral("Payline"), true, QStringLiteral("缴费期限"));
  m_lines.CreateDataSet();
  // Totals are summed in cents: 12.50 and 3.20 add as 1250 and 320 to 1570, shown as 15.70.
  qint64 fare = 0, fine = 0;
  for (const TNoticeCharge& c : n.Charges) {
    fare += MoneyCents(c.Farefund);
    fine += MoneyCents(c.Finefund);
  }
  // Up to LinesOnePage charges (24) get a line each; at 25 the lines switch to one per fee item.
  if (n.Charges.size() <= LinesOnePage) {
    for (const TNoticeCharge& c : n.Charges)
      SetRow(m_lines, {{"FareName", c.FareName},
                       {"Period", PeriodText(c.Posdate1, c.Posdate2)},
                       {"Farefund", RoundMoney(c.Farefund)},
                       {"Finefund", RoundMoney(c.Finefund)},
                       {"Total", RoundMoney(c.Farefund + c.Finefund)},
                       {"Payline", c.Payline}});
  } else {
    // Too many to list on the page: one row per fee item, from its oldest open period to its
    // latest, with the number of charges, their sums and the earliest deadline.
    struct TGroup {
      QString FareName;
      QDateTime First, Last, Payline;
      int Count = 0;
      qint64 Fare = 0, Fine = 0;
    };
    QVector<TGroup> groups;
    for (const TNoticeCharge& c : n.Charges) {
      // Groups are found by a linear search on the fee item's name. They keep the order of their
      // first charge, which after the sort puts the item with the oldest charge first.
      auto it = std::find_if(groups.begin(), groups.end(),
                             [&c](const TGroup& g) { return g.FareName == c.FareName; });
      if (it == groups.end()) {
        groups.append(TGroup{c.FareName, {}, {}, {}, 0, 0, 0});
        it = groups.end() - 1;
      }
      // Each group widens to the earliest start (the end when a charge has no start), the latest
      // end and the earliest deadline; invalid dates never replace a value.
      const QDateTime from = TDataTable::ToDateTime(c.Posdate1.isNull() ? c.Posdate2 : c.Posdate1);
      const QDateTime to = TDataTable::ToDateTime(c.Posdate2);
      const QDateTime due = TDataTable::ToDateTime(c.Payline);
      if (from.isValid() && (!it->First.isValid() || from < it->First)) it->First = from;
      if (to.isValid() && (!it->Last.isValid() || to > it->Last)) it->Last = to;
      if (due.isValid() && (!it->Payline.isValid() || due < it->Payline)) it->Payline = due;
      ++it->Count;
      it->Fare += MoneyCents(c.Farefund);
      it->Fine += MoneyCents(c.Finefund);
    }
    for (const TGroup& g : groups) {
      // Ends that fall on different days show as year and month at both sides, even within one
      // month. When an end is missing, or both ends are one day, PeriodText formats what is known.
      const QString span =
          g.First.isValid() && g.Last.isValid() && g.First.date() != g.Last.date()
              ? QStringLiteral("%1至%2").arg(g.First.toString(u"yyyy-MM"), g.Last.toString(u"yyyy-MM"))
              : PeriodText(g.First.isValid() ? QVariant(g.First) : QVariant(),
                           g.Last.isValid() ? QVariant(g.Last) : QVariant());
      SetRow(m_lines, {{"FareName", g.FareName},
                       {"Period", QStringLiteral("%1 共%2笔").arg(span).arg(g.Count)},
                       {"Farefund", double(g.Fare) / 100.0},
                       {"Finefund", double(g.Fine) / 100.0},
                       {"Total", double(g.Fare + g.Fine) / 100.0},
                       {"Payline", g.Payline.isValid() ? QVariant(g.Payline) : QVariant()}});
    }
  }
  // The lines are left at their first row before the report reads them.
  m_lines.First();
  // The header totals come from every charge, so they equal the sum of the lines in either form.
  const double total = double(fare + fine) / 100.0;
  SetRow(m_header, {{"Room", n.Room},
                    {"Payer", n.Payer},
                    {"Tel", n.Tel},
                    {"NoticeDate", QDateTime(noticeDate, QTime(0, 0))},
                    {"DueBy", dueBy.isValid() ? QVariant(QDateTime(dueBy, QTime(0, 0))) : QVariant()},
                    {"Charges", int(n.Charges.size())},
                    {"Farefund", double(fare) / 100.0},
                    {"Finefund", double(fine) / 100.0},
                    {"Total", total},
                    {"Capitals", MoneyCapitals(total)}});
}

// The header table comes first and the lines second, matching the d0 and d1 markers of Layout.
void TNoticePaper::AddTo(TRepData& data) {
  data.AddDataSets({&m_header, &m_lines});
  data.AddProjectVariables();
}

// Bracketed markers are filled when printing: d0 fields from the header row, d1 fields from each
// line with [Line#] numbering them, u_ values from the company variables. Text after a colon is
// the display format.
TRepTemplate TNoticePaper::Layout() {
  TRepTemplate t;
  t.Page.Paper = QStringLiteral("A4");
  t.Page.MarginLeft = 18;
  t.Page.MarginRight = 18;
  t.Page.MarginTop = 15;
  t.Page.MarginBottom = 12;
  t.Body = QStringLiteral(
      "<html><head><meta charset=\"utf-8\" /></head><body style=\"font-size:10pt;\">\n"
      "<p align=\"center\" style=\"font-size:16pt; font-weight:600; margin-bottom:2px;\">[u_Company]</p>\n"
      "<p align=\"center\" style=\"font-size:15pt; font-weight:600; margin-top:0px;\">缴 费 通 知 单</p>\n"
      "<table width=\"100%\" cellspacing=\"0\" cellpadding=\"2\"><tr>"
      "<td>房号: <b>[d0.Room]</b></td><td>住户: [d0.Payer]</td><td>电话: [d0.Tel]</td>"
      "<td align=\"right\">通知日期: [d0.NoticeDate:yyyy-MM-dd]</td></tr></table>\n"
      "<p style=\"margin-top:6px;\">尊敬的住户: 您好! 截至通知日期, 您的房屋尚有以下费用未缴纳, 请于 "
      "<b>[d0.DueBy:yyyy年M月d日]</b> 前到物业服务中心缴纳。逾期未缴的费用按日加收滞纳金。</p>\n"
      "<table width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"3\" "
      "style=\"border-collapse:collapse;\">"
      "<tr><th width=\"6%\">序号</th><th width=\"15%\">收费项目</th><th width=\"28%\">所属期间</th>"
      "<th width=\"13%\">金额</th><th width=\"11%\">滞纳金</th><th width=\"13%\">小计</th>"
      "<th width=\"14%\">缴费期限</th></tr>\n"
      "<tr><td align=\"center\">[Line#]</td><td>[d1.FareName]</td><td>[d1.Period]</td>"
      "<td align=\"right\">[d1.Farefund:#,##0.00]</td><td align=\"right\">[d1.Finefund:#,##0.00]</td>"
      "<td align=\"right\">[d1.Total:#,##0.00]</td><td align=\"center\">[d1.Payline:yyyy-MM-dd]</td></tr>\n"
      "<tr><td></td><td colspan=\"2\" align=\"right\"><b>合计</b></td>"
      "<td align=\"right\"><b>[d0.Farefund:#,##0.00]</b></td><td "
      "align=\"right\"><b>[d0.Finefund:#,##0.00]</b></td>"
      "<td align=\"right\"><b>[d0.Total:#,##0.00]</b></td><td></td></tr>\n"
      "</table>\n"
      "<p style=\"font-size:11pt; margin-top:8px;\"><b>应缴金额合计: ￥[d0.Total:#,##0.00]　　"
      "人民币(大写): [d0.Capitals]</b></p>\n"
      "<p>滞纳金计至通知日期, 实际缴费时以缴费当日计算为准。如已缴纳, 请忽略本通知。</p>\n"
      "<table width=\"100%\" cellspacing=\"0\" cellpadding=\"2\" style=\"margin-top:14px;\">"
      "<tr><td>物业服务中心: [u_Company]</td><td align=\"right\">(盖章)</td></tr>"
      "<tr><td>地址: [u_Address]</td><td align=\"right\">联系电话: [u_Tel]</td></tr>"
      "<tr><td colspan=\"2\" align=\"right\">[d0.NoticeDate:yyyy年M月d日]</td></tr></table>\n"
      "</body></html>\n");
  return t;
}

}  // namespace Papers
