/*
 * Provides the export command, which writes one of four lists for a date range to an xlsx or csv
 * file. RunExport checks the kind, dates, format, output file and --by, then the export right. It
 * then opens a TFareQuery, a TReceiptSet or one of four TStatSet statistics, all filtered by the
 * same Bizdate1, Bizdate2 and CommunityId values. The resulting table is written with its visible
 * columns under their captions, and the row count and absolute path are reported.
 */
#include <QDir>
#include <QFileInfo>
#include <memory>

#include "bizs/tfarequery.h"
#include "bizs/treceiptset.h"
#include "cli/clicommands.h"
#include "cli/clipick.h"
#include "cli/tclirun.h"
#include "data/eylerror.h"
#include "office/tdataexport.h"
#include "office/toperator.h"
#include "office/txlsxexport.h"
#include "tots/thousesum.h"
#include "tots/titemrecset.h"
#include "tots/troomrecset.h"
#include "tots/troomsum.h"

namespace {

// The columns a list shows, in its order, under their captions: what an export of its grid
// writes when no layout was saved.
QVector<TExportColumn> ShownColumns(const TDataTable& table) {
  // Each column's index is the table's own field index, and hidden fields are skipped.
  QVector<TExportColumn> columns;
  for (int i = 0; i < table.FieldCount(); ++i)
    if (table.FieldDef(i).Visible) columns.append({i, table.FieldDef(i).Caption});
  return columns;
}

QDate ParseDay(const QString& text) {
  // The format is strictly yyyy-MM-dd; any other text, or a missing option, gives an invalid date,
  // which the caller refuses.
  return QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
}

int RunExport(TCliRun& run) {
  const QString kind = run.Parser().positionalArguments().value(0);
  const QString by = run.Value(QStringLiteral("by"));
  static const QStringList kinds{QStringLiteral("dues"), QStringLiteral("receipts"),
                                 QStringLiteral("fee-summary"), QStringLiteral("collection")};
  if (!kinds.contains(kind))
    return run.Usage(QStringLiteral("不认识的导出内容 %1 (可选 %2).").arg(kind, kinds.join(u'|')));
  const QDate from = ParseDay(run.Value(QStringLiteral("from")));
  const QDate to = ParseDay(run.Value(QStringLiteral("to")));
  if (!from.isValid() || !to.isValid())
    return run.Usage(QStringLiteral("--from 和 --to 需要日期, 例如 2027-01-01."));
  if (from > to) return run.Usage(QStringLiteral("--from 不能晚于 --to."));
  const QString format = run.Value(QStringLiteral("format"));
  if (format != QLatin1String("xlsx") && format != QLatin1String("csv"))
    return run.Usage(QStringLiteral("--format 只能是 xlsx 或 csv."));
  const QString out = run.Value(QStringLiteral("out"));
  if (out.isEmpty()) return run.Usage(QStringLiteral("请用 --out 指定导出的文件."));
  // --by is checked only for the kind it applies to. An empty --by takes the else branches below:
  // building for fee-summary and item for collection.
  if (kind == QLatin1String("fee-summary") && !by.isEmpty() && by != QLatin1String("room") &&
      by != QLatin1String("building"))
    return run.Usage(QStringLiteral("fee-summary 的 --by 只能是 room 或 building."));
  if (kind == QLatin1String("collection") && !by.isEmpty() && by != QLatin1String("room") &&
      by != QLatin1String("item"))
    return run.Usage(QStringLiteral("collection 的 --by 只能是 room 或 item."));

  // The grids' export right.
  if (!run.HasRight(Rights::Export)) return CliExit::Refused;

  // community stays a null QVariant without --community, and a null value does not filter, as
  // TReceiptWhere notes.
  QVariant community;
  if (run.IsSet(QStringLiteral("community"))) {
    const TCliPick c = PickByName(run.Value(QStringLiteral("community")), QStringLiteral("community"),
                                  QStringLiteral("小区"));
    if (!c.Refusal.isEmpty()) return run.Refuse(c.Refusal);
    community = c.Id;
  }
  // Both bounds are midnight of their day.
  const QDateTime first(from, QTime(0, 0)), last(to, QTime(0, 0));

  // Each branch builds its list and moves it into table, so the export below works on any
  // TDataTable; the unique_ptr frees it on every return path.
  std::unique_ptr<TDataTable> table;
  QString what;
  if (kind == QLatin1String("dues")) {
    // What is still owed: the unpaid charges dated in the range, with their late fees as of now.
    auto query = std::make_unique<TFareQuery>();
    query->Where()->SetValue(QStringLiteral("IsPaid"), false);
    query->Where()->SetValue(QStringLiteral("Bizdate1"), first);
    query->Where()->SetValue(QStringLiteral("Bizdate2"), last);
    query->Where()->SetValue(QStringLiteral("CommunityId"), community);
    run.Progress(QStringLiteral("正在查询欠费..."), 0, 0);
    // A negative answer from Open is reported with the database-failure exit code.
    if (query->Open() < 0) return run.DatabaseFailed(QStringLiteral("查询欠费失败, 详细原因已记入错误日志."));
    what = QStringLiteral("欠费");
    table = std::move(query);
  } else if (kind == QLatin1String("receipts")) {
    auto receipts = std::make_unique<TReceiptSet>();
    receipts->Where()->SetValue(QStringLiteral("Bizdate1"), first);
    receipts->Where()->SetValue(QStringLiteral("Bizdate2"), last);
    receipts->Where()->SetValue(QStringLiteral("CommunityId"), community);
    run.Progress(QStringLiteral("正在查询收据..."), 0, 0);
    if (receipts->Open() < 0)
      return run.DatabaseFailed(QStringLiteral("查询收据失败, 详细原因已记入错误日志."));
    what = QStringLiteral("收据");
    table = std::move(receipts);
  } else {
    std::unique_ptr<TStatSet> stat;
    if (kind == QLatin1String("fee-summary")) {
      if (by == QLatin1String("room"))
        stat = std::make_unique<TRoomSum>();
      else
        stat = std::make_unique<THouseSum>();
      what = QStringLiteral("收费汇总");
    } else {
      if (by == QLatin1String("room"))
        stat = std::make_unique<TRoomrecSet>();
      else
        stat = std::make_unique<TItemrecSet>();
      what = QStringLiteral("收费分析");
    }
    stat->StatWhere()->SetValue(QStringLiteral("Bizdate1"), first);
    stat->StatWhere()->SetValue(QStringLiteral("Bizdate2"), last);
    stat->StatWhere()->SetValue(QStringLiteral("CommunityId"), community);
    const QString label = QStringLiteral("正在统计%1...").arg(what);
    // Compute reports its progress to the lambda, which always answers true; when Compute answers
    // false, the statistic's ErrorText becomes the database-failure message.
    if (!stat->Compute([&run, &label](int done, int total) {
          run.Progress(label, done, total);
          return true;
        }))
      return run.DatabaseFailed(stat->ErrorText());
    table = std::move(stat);
  }

  const QVector<TExportColumn> columns = ShownColumns(*table);
  const QString label = QStringLiteral("正在导出%1...").arg(what);
  // The lambda captures label and run by reference; both outlive the write calls below.
  const TDataExport::TProgress progress = [&run, &label](int done, int total) {
    run.Progress(label, done, total);
  };
  // Only xlsx and csv get past the earlier check, so the else branch writes comma-separated
  // values.
  if (format == QLatin1String("xlsx"))
    TXlsxExport::Write(*table, columns, out, progress);
  else
    TDataExport::WriteSeparated(*table, columns, u',', out, progress);
  const QString file = QDir::toNativeSeparators(QFileInfo(out).absoluteFilePath());
  // The absolute path is reported so that a relative --out is unambiguous in the output.
  run.Say(QStringLiteral("已导出%1 %2 行到 %3.").arg(what).arg(table->RecordCount()).arg(file));
  run.Set(QStringLiteral("file"), file);
  run.Set(QStringLiteral("rows"), table->RecordCount());
  return CliExit::Done;
}

}  // namespace

// Takes exactly one positional argument, the kind of list; --format and --out are required by
// RunExport even though they are declared as options.
TCliCommand ExportCommand() {
  TCliCommand c;
  c.Name = QStringLiteral("export");
  c.Summary = QStringLiteral("导出欠费、收据、收费汇总或收费分析为 xlsx 或 csv 文件");
  c.Syntax = QStringLiteral(
      "export dues|receipts|fee-summary|collection --from YYYY-MM-DD --to YYYY-MM-DD [--community 名称|编号] "
      "[--by ...] --format xlsx|csv --out 文件 --operator 登录名");
  c.Description = QStringLiteral(
      "dues: 日期在范围内、尚未收款的费用及截至今天的滞纳金(费用查询);\n"
      "receipts: 收费日期在范围内的收据(收据列表);\n"
      "fee-summary: 费用日期在范围内的收费汇总, --by building(默认)或 room;\n"
      "collection: 费用日期在范围内的收费分析, --by item(默认)或 room.\n"
      "列与画面上的列表相同; csv 按 GB18030 编码, 与画面的导出相同. 需要\"数据导出\"权限.");
  c.Options = {
      QCommandLineOption(QStringLiteral("from"), QStringLiteral("起始日期"), QStringLiteral("YYYY-MM-DD")),
      QCommandLineOption(QStringLiteral("to"), QStringLiteral("截止日期"), QStringLiteral("YYYY-MM-DD")),
      QCommandLineOption(QStringLiteral("community"), QStringLiteral("只导出这个小区"),
                         QStringLiteral("名称|编号")),
      QCommandLineOption(QStringLiteral("by"),
                         QStringLiteral("统计的分组(fee-summary: building|room; collection: item|room)"),
                         QStringLiteral("分组")),
      QCommandLineOption(QStringLiteral("format"), QStringLiteral("文件格式"), QStringLiteral("xlsx|csv")),
      QCommandLineOption(QStringLiteral("out"), QStringLiteral("导出到这个文件(写完后才替换已有的文件)"),
                         QStringLiteral("文件")),
  };
  c.Positional = {QStringLiteral("内容")};
  c.Run = RunExport;
  return c;
}
