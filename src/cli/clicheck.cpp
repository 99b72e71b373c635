/*
 * Provides the check command. It runs TIntegrityCheck over the connected database, prints each
 * finding as an "[area] text" line and also returns the findings as a JSON array. It exits with
 * Done when nothing was found and with Refused otherwise.
 */
#include "cli/clicommands.h"
#include "cli/tclirun.h"
#include "data/tdatabase.h"
#include "maint/tintegritycheck.h"

namespace {

int RunCheck(TCliRun& run) {
  TIntegrityCheck check(TheDatabase());
  const QList<TIntegrityCheck::TFinding> findings =
      check.Run([&run](const QString& step) { run.Progress(step, 0, 0); });
  QJsonArray list;
  for (const TIntegrityCheck::TFinding& f : findings) {
    run.Say(QStringLiteral("[%1] %2").arg(f.Area, f.Text));
    list.append(QJsonObject{{QStringLiteral("area"), f.Area}, {QStringLiteral("text"), f.Text}});
  }
  run.Set(QStringLiteral("findings"), list);
  if (findings.isEmpty()) {
    run.Say(QStringLiteral("检查完成, 没有发现问题."));
    return CliExit::Done;
  }
  run.Say(QStringLiteral("检查完成, 发现 %1 处问题.").arg(findings.size()));
  return CliExit::Refused;
}

}  // namespace

TCliCommand CheckCommand() {
  TCliCommand c;
  c.Name = QStringLiteral("check");
  c.Summary = QStringLiteral("检查数据库是否完好、金额规则是否成立(停电或死机之后)");
  c.Syntax = QStringLiteral("check --operator 登录名");
  c.Description = QStringLiteral(
      "数据库: 本地文件做 SQLite 的完整性检查; 服务器数据库检查数据表、索引和约束, 并完整读取每个数据表;\n"
      "防止重复收款的唯一索引必须存在.\n"
      "金额: 每笔费用(收费单明细、抄表、公摊)最多收款一次; 每条收款明细恰好收取一笔存在的费用;\n"
      "收据的费用合计和滞纳金合计等于其明细之和, 实收不少于应收; 收费单明细都属于某张收费单.\n"
      "每个问题一行; 发现问题时退出码为 1. 只读取, 不做任何改动.");
  c.Run = RunCheck;
  return c;
}
