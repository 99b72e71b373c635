/*
 * Reads and writes the single row of table [backup]. It decides from the plan whether a day calls
 * for a backup and derives the target folder and file name. AutoBackup ties these together: it
 * loads the settings, checks the plan against the business day, then backs up to that day's file.
 */
#include "maint/tbackupsettings.h"

#include <QDir>

#include "data/eylerror.h"
#include "data/messageservice.h"
#include "data/tclock.h"
#include "data/tconfiger.h"
#include "data/tdatabase.h"
#include "data/trecordset.h"
#include "maint/tdbbackup.h"

bool TBackupSettings::Load() {
  // Reset first so that an empty table or a failed query leaves NoBackup and an empty folder
  // rather than earlier values.
  TypeId = NoBackup;
  BackDir.clear();
  TRecordSet rs;
  // A result of zero or less covers both an empty table and a failed open.
  if (rs.Open(QStringLiteral("select * from [backup]")) <= 0) return false;
  rs.First();
  TypeId = rs.FieldByName(QStringLiteral("TypeId")).AsInteger();
  BackDir = rs.FieldByName(QStringLiteral("BackDir")).AsString();
  return true;
}

void TBackupSettings::Save() {
  const TDBParameters params{MakeParam(QStringLiteral("TypeId"), TypeId),
                             MakeParam(QStringLiteral("BackDir"), BackDir)};
  // The table holds one row without a key: every row is updated, or the row is inserted.
  TTransaction tx(TheDatabase());
  // The same named parameters bind both the update and the insert.
  if (TheDatabase().ExecuteCount(QStringLiteral("update [backup] set TypeId=:TypeId, BackDir=:BackDir"),
                                 params) == 0)
    TheDatabase().Execute(QStringLiteral("insert into [backup](TypeId, BackDir)values(:TypeId, :BackDir)"),
                          params);
  tx.Commit();
}

bool TBackupSettings::PlanDue(int typeId, const QDate& day) {
  switch (typeId) {
    case EveryExit:
      return true;
    case Mondays:
      return day.dayOfWeek() == Qt::Monday;
    case FirstOfMonth:
      return day.day() == 1;
    // NoBackup and any unknown plan number never back up.
    default:
      return false;
  }
}

QString TBackupSettings::NormalizedDir(const QString& typed) {
  const QString dir = typed.trimmed();
  // Both the native separator and '/' count as an ending. E.g. "D:\bak" gains a separator,
  // "D:/bak/" is kept as typed, and a blank text stays empty.
  if (dir.isEmpty() || dir.endsWith(QDir::separator()) || dir.endsWith(u'/')) return dir;
  return dir + QDir::separator();
}

QString TBackupSettings::Folder() const {
  // A blank BackDir falls back to the home folder with '/' added before converting to native
  // separators, so both branches end in a separator.
  return BackDir.trimmed().isEmpty() ? QDir::toNativeSeparators(HomeFolder() + u'/') : NormalizedDir(BackDir);
}

QString TBackupSettings::AutoFileName(const QDate& day) const {
  // The date in yyyyMMdd form makes one name per day and folder, so a second automatic backup on
  // the same day aims at the same file.
  return Folder() + QStringLiteral("bak%1.bak").arg(day.toString(QStringLiteral("yyyyMMdd")));
}

QString AutoBackup(TBackupMonitor* monitor) {
  // The day is taken once, so the plan check and the file name always use the same day.
  const QDate today = BusinessToday();
  try {
    TBackupSettings settings;
    if (!settings.Load() || !TBackupSettings::PlanDue(settings.TypeId, today)) return {};
    const QString file = settings.AutoFileName(today);
    // Without a caller's monitor, a plain TBackupMonitor is used: it reports nothing and never
    // cancels.
    TBackupMonitor inPlace;
    TDbBackup::BackupDatabase(file, monitor ? *monitor : inPlace);
    return file;
  } catch (const EYlError& e) {
    ShowInfo(e.Message());
    return {};
  }
}
