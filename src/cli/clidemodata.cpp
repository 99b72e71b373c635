/*
 * Provides the demo-data command, which fills the database the program would open with
 * demonstration data and needs no login. With --scale it uses TDemoScale for a large estate of
 * about 400 × N rooms. Without it, it chains TDemoEstate, TDemoBills and TDemoReceipts, each
 * running only after the previous one succeeded.
 */
#include "cli/clicommands.h"
#include "cli/tclirun.h"
#include "data/tdatabase.h"
#include "maint/tdemobills.h"
#include "maint/tdemoestate.h"
#include "maint/tdemoreceipts.h"
#include "maint/tdemoscale.h"

namespace {

int RunDemoData(TCliRun& run) {
  int scale = 0;
  if (run.IsSet(QStringLiteral("scale"))) {
    bool ok = false;
    scale = run.Value(QStringLiteral("scale")).toInt(&ok);
    if (!ok || scale < 1 || scale > 1000) return run.Usage(QStringLiteral("--scale 需要 1 到 1000 的整数."));
  }
  // The command connects for itself because NeedsLogin is false, so RunCommand skipped the
  // connection.
  if (const int code = run.Connect()) return code;
  run.Say(QStringLiteral("数据库: %1").arg(TheDatabase().GetDataSource()));
  QString message;
  bool filled = false;
  if (scale > 0) {
    TDemoScale::TOptions options;
    options.Scale = scale;
    filled = TDemoScale::Fill(message, options, nullptr, [&run](const QString& line) { run.Say(line); });
  } else {
    // Success depends on the estate step alone; each step's message is printed in turn, and the
    // last step's message is printed again once filling ends.
    filled = TDemoEstate::Fill(message);
    if (filled) {
      run.Say(message);
      if (TDemoBills::Fill(message)) {
        run.Say(message);
        TDemoReceipts::Fill(message);
      }
    }
  }
  if (!filled) return run.Refuse(message);
  run.Say(message);
  return CliExit::Done;
}

}  // namespace

TCliCommand DemoDataCommand() {
  TCliCommand c;
  c.Name = QStringLiteral("demo-data");
  c.Summary = QStringLiteral("在数据库中生成演示小区(旧写法 --demo-data 仍然有效)");
  c.Syntax = QStringLiteral("demo-data [--scale N]");
  c.Description = QStringLiteral(
      "在主目录的数据库(程序将打开的那一个, 没有时创建)中生成演示小区: 约 400 间房屋, "
      "一年的单据、抄表和收款.\n"
      "数据库中已有房屋时不做任何改动. 不需要登陆.");
  c.Options = {QCommandLineOption(
      QStringLiteral("scale"),
      QStringLiteral("生成约 400 x N 间房屋的大型小区(N=50 约 20000 间房屋、100 万笔费用), "
                     "用于性能测试和试用"),
      QStringLiteral("N"))};
  c.NeedsLogin = false;
  c.Run = RunDemoData;
  return c;
}
