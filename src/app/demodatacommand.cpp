#include "app/demodatacommand.h"

#include <QCoreApplication>
#include <QTextStream>
#include <cstring>

#include "data/tconfiger.h"
#include "data/tdatabase.h"
#include "maint/tdemobills.h"
#include "maint/tdemoestate.h"
#include "maint/tdemoreceipts.h"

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
  TDataLayer layer;
  TConfiger config;
  if (!config.ConnectDatabase(TheDatabase())) {
    out << QStringLiteral("无法连接数据库 (%1),未生成演示数据。").arg(ConfigFilePath()) << Qt::endl;
    return 1;
  }
  out << QStringLiteral("数据库: %1").arg(TheDatabase().GetDataSource()) << Qt::endl;
  QString message;
  const bool filled = TDemoEstate::Fill(message);
  out << message << Qt::endl;
  if (filled) {
    if (TDemoBills::Fill(message)) {
      out << message << Qt::endl;
      TDemoReceipts::Fill(message);
    }
    out << message << Qt::endl;
  }
  TheDatabase().SetConnected(false);
  return filled ? 0 : 1;
}
