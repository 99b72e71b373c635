/*
 * Appends timestamped failure entries to a text log in the home folder. LogError finds the path
 * through ErrorLogPath, creates the folder if it is missing, and opens the file for appending.
 */
#include "data/terrorlog.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "data/homefolder.h"

QString ErrorLogPath() {
  return QDir(HomeFolder()).filePath(QStringLiteral("ylfms-error.log"));
}

void LogError(const QString& what, const QString& detail) {
  const QString path = ErrorLogPath();
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  const bool existed = f.exists();
  // When the log cannot be opened, the entry is dropped and nothing reports it.
  if (!f.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) return;
  // The detail may hold residents' data from the failed statement: owner only, from creation on.
  if (!existed) f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  const QString entry = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) +
                        QStringLiteral("  ") + what + u'\n' + detail.trimmed() + QStringLiteral("\n\n");
  f.write(entry.toUtf8());
}
