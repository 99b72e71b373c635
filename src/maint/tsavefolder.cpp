/*
 * Picks the first usable folder: the backup folder's parent, then the documents location, then
 * home.
 */
#include "maint/tsavefolder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "maint/tbackupsettings.h"

QString DefaultSaveFolder() {
  TBackupSettings backup;
  if (backup.Load() && !backup.BackDir.trimmed().isEmpty()) {
    // Trimming and cleanPath remove stray spaces and a trailing separator before cdUp. cdUp
    // answers false when the parent does not exist.
    QDir parent(QDir::cleanPath(QDir::fromNativeSeparators(backup.BackDir.trimmed())));
    if (parent.cdUp() && parent.exists()) return parent.absolutePath();
  }
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (!documents.isEmpty() && QFileInfo(documents).isDir()) return QDir(documents).absolutePath();
  return QDir::homePath();
}
