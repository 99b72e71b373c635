/*
 * Handles the --demo-data command line. WantsDemoData only looks for the switch; RunDemoData
 * builds its own QCoreApplication, reads an optional --scale value, connects through the saved
 * configuration and fills the database. With a scale it fills a large estate in one call and
 * prints its progress lines as they come. Without a scale it fills the estate, then bills, then
 * receipts, each only after the one before it succeeded. The exit code reflects only that first
 * fill.
 */
#include "app/demodatacommand.h"

#include <QCoreApplication>
#include <QTextStream>
#include <cstring>

#include "data/tconfiger.h"
#include "data/tdatabase.h"
#include "maint/tdemobills.h"
#include "maint/tdemoestate.h"
#include "maint/tdemoreceipts.h"
#include "maint/tdemoscale.h"

namespace {

constexpr const char* Usage =
    "用法: ylfms --demo-data [--scale N]\n"
    "  --demo-data          在主目录的数据库中生成演示小区(约 400 间房屋, 一年的单据、抄表和收款)\n"
    "  --scale N            生成约 400 x N 间房屋的大型小区(N=50 约 20000 间房屋、100 万笔费用),\n"
    "                       用于性能测试和试用\n";

// The N of "--scale N": 0 when the switch is absent, -1 when its value is not a whole number
// from 1 to 1000.
int ScaleArgument(int argc, char** argv) {
  // Only the first --scale is looked at: "--scale 50" gives 50, while "--scale 0", "--scale x" or
  // a trailing "--scale" with no value give -1.
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--scale") != 0) continue;
    if (i + 1 >= argc) return -1;
    bool ok = false;
    const int n = QString::fromLocal8Bit(argv[i + 1]).toInt(&ok);
    return ok && n >= 1 && n <= 1000 ? n : -1;
  }
  return 0;
}

}  // namespace

bool WantsDemoData(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--demo-data") == 0) return true;
  return false;
}

int RunDemoData(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QCoreApplication::setOrganizationName(QStringLiteral("ylfms"));
  QCoreApplication::setApplicationName(QStringLiteral("ylfms"));
  QTextStream out(stdout);
  const int scale = ScaleArgument(argc, argv);
  // A bad scale prints the usage text and exits with 2, before any database is touched.
  if (scale < 0) {
    out << QString::fromUtf8(Usage);
    return 2;
  }
  TDataLayer layer;
  TConfiger config;
  // Without a connection nothing is filled; the message names the configuration file that was
  // read.
  if (!config.ConnectDatabase(TheDatabase())) {
    out << QStringLiteral("无法连接数据库 (%1),未生成演示数据。").arg(ConfigFilePath()) << Qt::endl;
    return 1;
  }
  out << QStringLiteral("数据库: %1").arg(TheDatabase().GetDataSource()) << Qt::endl;
  QString message;
  bool filled = false;
  if (scale > 0) {
    TDemoScale::TOptions options;
    options.Scale = scale;
    filled =
        TDemoScale::Fill(message, options, nullptr, [&out](const QString& line) { out << line << Qt::endl; });
    out << message << Qt::endl;
  } else {
    filled = TDemoEstate::Fill(message);
    out << message << Qt::endl;
    if (filled) {
      if (TDemoBills::Fill(message)) {
        out << message << Qt::endl;
        TDemoReceipts::Fill(message);
      }
      out << message << Qt::endl;
    }
  }
  // Marks the database disconnected before the process returns its code.
  TheDatabase().SetConnected(false);
  return filled ? 0 : 1;
}
