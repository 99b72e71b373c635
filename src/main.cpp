#include <QApplication>
#include <QDir>
#include <QStandardPaths>

#include "data/tdatabase.h"
#include "data/tschema.h"
#include "framework/tmessageboxservice.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationDisplayName(QStringLiteral("筠栎物业管理系统"));
  TMessageBoxService messages;
  SetMessageService(&messages);
  TDataLayer layer;

  QString home = qEnvironmentVariable("YLFMS_HOME");
  if (home.isEmpty()) home = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  QDir().mkpath(home);
  if (!TheDatabase().Connect(
          QStringLiteral("Provider=SQLite;Data Source=%1;").arg(QDir(home).filePath("ylfms.db"))))
    return 1;
  if (!TSchema::Exists(TheDatabase())) TSchema::Create(TheDatabase());
  ShowInfo(QStringLiteral("数据库已就绪: ") + TheDatabase().GetDataSource());
  SetMessageService(nullptr);
  return 0;
}
