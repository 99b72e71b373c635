/*
 * Chooses the home folder from three candidates, stopping at the first one that gives a usable
 * path. A relative YLFMS_HOME is made absolute against the working directory.
 */
#include "data/homefolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

QString HomeFolder() {
  const QString env = qEnvironmentVariable("YLFMS_HOME");
  if (!env.isEmpty()) return QDir(env).absolutePath();
  const QString exeDir = QCoreApplication::applicationDirPath();
  if (!exeDir.isEmpty() && QFileInfo(exeDir).isWritable()) return exeDir;
  return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}
