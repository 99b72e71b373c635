/*
 * Provides the bill command, which generates and saves one month's fare bill for a fare item.
 * RunBill checks the arguments, then resolves the item, community and building by name or code
 * through PickByName. It fills an RFare header and hands it to TFareBill::Generate, saves the
 * generated lines and, if asked, audits the bill. A refusal before Save leaves the data unchanged;
 * after the save, a failed audit still reports the saved bill's code.
 */
#include <QRegularExpression>

#include "bizs/tfarebill.h"
#include "cli/clicommands.h"
#include "cli/clipick.h"
#include "cli/tclirun.h"
#include "data/tclock.h"
#include "data/tdatabase.h"
#include "data/tmoney.h"
#include "data/toperator.h"
#include "data/trecordset.h"
#include "objs/tfareitemset.h"

namespace {

int RunBill(TCliRun& run) {
  const QString periodText = run.Value(QStringLiteral("period"));
  const QString itemText = run.Value(QStringLiteral("item"));
  if (itemText.isEmpty()) return run.Usage(QStringLiteral("请用 --item 指定费用项目."));
  // The pattern checks only the shape of the text; a month such as 13 yields an invalid QDate,
  // which is refused below. For example, 2027-01 gives 2027-01-01.
  static const QRegularExpression monthPattern(QStringLiteral("^(\\d{4})-(\\d{2})$"));
  const QRegularExpressionMatch m = monthPattern.match(periodText);
  const QDate period = m.hasMatch() ? QDate(m.captured(1).toInt(), m.captured(2).toInt(), 1) : QDate();
  if (!period.isValid()) return run.Usage(QStringLiteral("--period 需要收费月份, 例如 2027-01."));
  const bool audit = run.IsSet(QStringLiteral("audit"));

  // Every right the command needs is checked before anything is written.
  if (audit && !run.HasRight(Rights::AuditBill)) return CliExit::Refused;

  // PickByName returns a non-empty Refusal when the text does not select a row, and that text is
  // passed on unchanged as the refusal.
  const TCliPick item = PickByName(itemText, QStringLiteral("fareitems"), QStringLiteral("费用项目"));
  if (!item.Refusal.isEmpty()) return run.Refuse(item.Refusal);
  RFareItem fare;
  // The item is loaded again by its id to get the kind, periods and names that the header needs.
  if (!TFareItemSet::LoadDocument(item.Id, fare))
    return run.Refuse(QStringLiteral("没有费用项目 %1.").arg(itemText));
  // A metered item gets its charges from meter readings, so a bill for it is refused.
  if (fare.KindId == FareKinds::Metered)
    return run.Refuse(
        QStringLiteral("费用项目 %1 是计量收费, 由抄表产生费用, 不能生成收费单.").arg(fare.Name));

  RFare header;
  header.FareId = fare.Id;
  header.FareName = fare.Name;
  header.FarekindId = fare.KindId;
  header.FarekindName = fare.KindName;
  header.Periods = fare.Periods;
  if (run.IsSet(QStringLiteral("community"))) {
    const TCliPick c = PickByName(run.Value(QStringLiteral("community")), QStringLiteral("community"),
                                  QStringLiteral("小区"));
    if (!c.Refusal.isEmpty()) return run.Refuse(c.Refusal);
    header.CommunityId = c.Id;
    header.CommunityName = c.Name;
  }
  if (run.IsSet(QStringLiteral("building"))) {
    // When a community was given, the building is looked up only inside it, through the extra
    // condition and its bound parameter.
    const bool inCommunity = !header.CommunityId.isNull();
    const TCliPick h =
        PickByName(run.Value(QStringLiteral("building")), QStringLiteral("houses"), QStringLiteral("楼幢"),
                   inCommunity ? QStringLiteral(" and CommunityId=:CommunityId") : QString(),
                   inCommunity ? TDBParameters{MakeParam(QStringLiteral("CommunityId"), header.CommunityId)}
                               : TDBParameters{});
    if (!h.Refusal.isEmpty()) return run.Refuse(h.Refusal);
    header.HouseId = h.Id;
    header.HouseName = h.Name;
  }
  // The biller comes from the logged-in operator and the bill time from the business clock; the
  // period is the first day of the month at midnight.
  header.Billman = CurrentOperator().LoginId;
  header.BillTime = BusinessNow();
  header.Period = QDateTime(period, QTime(0, 0));
  // The title is the period text followed directly by the item name.
  header.Title = TFareBill::PeriodText(period) + fare.Name;

  TFareBill bill;
  QString message;
  // Generate builds the detail lines from the header; its message becomes the refusal, for example
  // when the month was already billed for a chosen room.
  if (!bill.Generate(header, &message)) return run.Refuse(message);
  const RFaredls lines = bill.Details()->AsDatas();
  // An empty result is refused here, so no bill without lines is ever saved.
  if (lines.isEmpty()) return run.Refuse(QStringLiteral("没有符合条件的房间, 没有生成收费单."));
  run.Progress(QStringLiteral("正在保存收费单(%1 户)...").arg(lines.size()), 0, 0);
  if (!bill.Save(&message)) return run.Refuse(message);
  // The total is added up in whole cents instead of summing floating amounts; e.g. 120.50 and
  // 80.25 give 12050 + 8025 = 20075 cents, shown as 200.75.
  qint64 cents = 0;
  for (const RFaredl& l : lines) cents += MoneyCents(l.Fund.toDouble());
  const RFare& saved = bill.Master();
  run.Say(QStringLiteral("已生成收费单 %1 \"%2\": %3 户, 合计 %4 元.")
              .arg(saved.Code, saved.Title)
              .arg(lines.size())
              .arg(MoneyText(double(cents) / 100.0)));
  run.Set(QStringLiteral("id"), saved.Id);
  run.Set(QStringLiteral("code"), saved.Code);
  run.Set(QStringLiteral("title"), saved.Title);
  run.Set(QStringLiteral("period"), period.toString(QStringLiteral("yyyy-MM")));
  run.Set(QStringLiteral("lines"), int(lines.size()));
  run.Set(QStringLiteral("total"), MoneyText(double(cents) / 100.0));
  // The audit right was checked before anything was written. ToggleAudit runs only after the save,
  // so a failure here leaves a saved bill that is not audited.
  if (audit) {
    if (!bill.ToggleAudit())
      return run.Refuse(QStringLiteral("收费单 %1 已保存, 但没有审核.").arg(saved.Code));
    run.Say(QStringLiteral("收费单 %1 已由 %2 审核.").arg(saved.Code, bill.Master().Checkman));
    run.Set(QStringLiteral("audited"), true);
  }
  return CliExit::Done;
}

}  // namespace

// Needs a login; the audit right is checked inside RunBill, and only when --audit is given.
TCliCommand BillCommand() {
  TCliCommand c;
  c.Name = QStringLiteral("bill");
  c.Summary = QStringLiteral("生成并保存一个月份的收费单, 与\"生成物业费\"画面相同");
  c.Syntax = QStringLiteral(
      "bill --item 名称|编号 --period YYYY-MM [--community 名称|编号] [--building 名称|编号] "
      "[--audit] --operator 登录名");
  c.Description = QStringLiteral(
      "为一个费用项目生成并保存收费单: 所选范围内每间房屋一行, 从该月 1 日起收一个收费周期.\n"
      "该月份已经生成过的(任何一间所选房屋已有覆盖该月的该项费用)被拒绝, 不做任何改动.\n"
      "--audit 保存后立即审核(需要审核权限).");
  c.Options = {
      QCommandLineOption(QStringLiteral("item"), QStringLiteral("费用项目(名称或编号)"),
                         QStringLiteral("名称|编号")),
      QCommandLineOption(QStringLiteral("period"), QStringLiteral("收费月份, 例如 2027-01"),
                         QStringLiteral("YYYY-MM")),
      QCommandLineOption(QStringLiteral("community"), QStringLiteral("只生成这个小区的房屋"),
                         QStringLiteral("名称|编号")),
      QCommandLineOption(QStringLiteral("building"), QStringLiteral("只生成这个楼幢的房屋"),
                         QStringLiteral("名称|编号")),
      QCommandLineOption(QStringLiteral("audit"), QStringLiteral("保存后审核收费单")),
  };
  c.Run = RunBill;
  return c;
}
