/*
 * Fills an empty billing history with a year of sample fare bills: one bill per billing cycle of
 * each fee item with a positive period count, each generated and saved through TFareBill, and the
 * older ones audited through TDocumentRules. Fill first checks that no bill exists yet and that
 * rooms and fee items do. It then makes the signed-in operator (or "sa") the bill maker for the
 * run, and puts the previous operator back before it returns.
 */
#include "maint/tdemobills.h"

#include "bizs/documentrules.h"
#include "bizs/tfarebill.h"
#include "data/recordconventions.h"
#include "data/tclock.h"
#include "data/tdatabase.h"
#include "data/trecordset.h"
#include "objs/tfareitemset.h"
#include "office/toperator.h"

namespace {

// Reads the row count of table through the shared record set; when Open answers 0 or less, the
// count is taken as 0.
int Count(const QString& table) {
  TRecordSet& rs = SharedRecordSet();
  return rs.Open(QStringLiteral("select count(0) from %1").arg(table)) > 0 ? rs.Fields(0).AsInteger() : 0;
}

}  // namespace

bool TDemoBills::Fill(QString& message, const QDate& day) {
  const QDate today = day.isValid() ? day : BusinessToday();
  if (Count(QStringLiteral("farebill")) > 0) {
    message = QStringLiteral("数据库中已有收费单据,未生成演示单据。");
    return false;
  }
  if (Count(QStringLiteral("rooms")) == 0) {
    message = QStringLiteral("没有房间,未生成演示单据。");
    return false;
  }
  QVector<RFareItem> items;
  TFareItemSet list;
  list.Open(-1);
  for (list.First(); !list.Eof(); list.Next()) items.append(list.LoadRecord());
  if (items.isEmpty()) {
    message = QStringLiteral("没有可生成单据的费用项目,未生成演示单据。");
    return false;
  }
  // With nobody signed in, the bills are made by "sa"; previous is put back on both the failure
  // and the success path.
  const QString maker = CurrentOperator().IsEmpty() ? QStringLiteral("sa") : CurrentOperator().LoginId;
  const TOperator previous = CurrentOperator();
  CurrentOperator().LoginId = maker;
  // The first period starts on the first day of the month a year before this month.
  const QDate first(today.year() - 1, today.month(), 1);
  const TDocumentRules rules(TDocumentRules::TKind::FareBill);
  int bills = 0, lines = 0;
  for (const RFareItem& item : items) {
    // A period count below 1 is skipped, since month would otherwise never advance.
    if (item.Periods < 1) continue;
    TFareBill bill;
    // One bill per cycle that starts within the twelve months: Periods 3 starts at months 0, 3, 6
    // and 9, and Periods 5 at 0, 5 and 10.
    for (int month = 0; month < 12; month += item.Periods) {
      RFare h;
      h.FareId = item.Id;
      h.Periods = item.Periods;
      h.Billman = maker;
      const QDate start = first.addMonths(month);
      h.Title = QStringLiteral("%1年%2月%3").arg(start.year()).arg(start.month()).arg(item.Name);
      QString why;
      // Rooms never billed start the day after the day the office generated the first bill.
      const TFixedClock madeOn(QDateTime(start.addDays(-1), QTime(9, 0)), TClockScope::Everywhere);
      if (!bill.Generate(h, &why) || !bill.Save(&why)) {
        CurrentOperator() = previous;
        message = why;
        return false;
      }
      ++bills;
      lines += bill.Details()->RecordCount();
      // Bills of cycles that ended two months ago or earlier have been checked by the office.
      if (start.addMonths(item.Periods) <= today.addMonths(-2)) {
        // Example for today 2026-05-12 and Periods 1: the cycle from 2026-02-01 ends 2026-03-01,
        // no later than 2026-03-12, so it is audited with checkedOn 2026-03-03 10:00; the one from
        // 2026-03-01 ends 2026-04-01 and stays unaudited.
        const TFixedClock checkedOn(QDateTime(start.addMonths(item.Periods).addDays(2), QTime(10, 0)),
                                    TClockScope::Everywhere);
        rules.SetAudit(bill.Master().Id, true, maker, nullptr, nullptr, nullptr);
      }
    }
  }
  CurrentOperator() = previous;
  message = QStringLiteral("已生成演示收费单据%1张,明细%2条。").arg(bills).arg(lines);
  return true;
}
