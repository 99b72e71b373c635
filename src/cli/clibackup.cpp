/*
 * Provides the backup and restore commands of the command line. RunBackup first checks --keep, the
 * backup right and the target folder. It then writes a backup named by the business date through
 * TDbBackup, reporting progress through the run, and, when --keep is given, prunes older backups
 * that match BackupName. RunRestore needs --yes and the same right before
 * TDbBackup::RestoreDatabase replaces the data and answers where the earlier data was kept. Both
 * commands report their file names with run.Say and as output values with run.Set.
 */
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include "cli/clicommands.h"
#include "cli/tclirun.h"
#include "data/eylerror.h"
#include "data/tclock.h"
#include "maint/tbackupsettings.h"
#include "maint/tdbbackup.h"
#include "office/toperator.h"

namespace {

// The backups this command writes: "bak<yyyyMMdd>.bak", then "_2", "_3" ... the same day. Copies
// kept before a restore or a clearing ("_restore", "_clear") do not match and are never removed.
const QRegularExpression& BackupName() {
  // The day is captured as eight digits and the optional same-day number as a second group; the
  // static local compiles the pattern once for all calls.
  static const QRegularExpression pattern(QStringLiteral("^bak(\\d{8})(?:_(\\d+))?\\.bak$"));
  return pattern;
}

// Removes all but the newest keep backups of the folder (by day, then by number within the day).
QStringList PruneBackups(const QString& folder, int keep) {
  // One matching backup. Day is the yyyyMMdd text, so comparing it as a string orders the days.
  // Number is 1 for the unsuffixed first backup of a day.
  struct TFile {
    QString Name;
    QString Day;
    int Number;
  };
  QList<TFile> files;
  for (const QString& name : QDir(folder).entryList(QDir::Files)) {
    const QRegularExpressionMatch m = BackupName().match(name);
    if (m.hasMatch())
      files.append({name, m.captured(1), m.captured(2).isEmpty() ? 1 : m.captured(2).toInt()});
  }
  // The sort puts the newest first, e.g. bak20270102.bak, bak20270101_3.bak, bak20270101_2.bak,
  // bak20270101.bak (number 1).
  std::sort(files.begin(), files.end(), [](const TFile& a, const TFile& b) {
    return a.Day != b.Day ? a.Day > b.Day : a.Number > b.Number;
  });
  QStringList removed;
  // Every file from index keep on is older; with keep 2 and the four files above, the last two are
  // removed. A file that fails to delete is left out of the answer, so the list names only what
  // was actually removed.
  for (qsizetype i = keep; i < files.size(); ++i)
    if (QFile::remove(QDir(folder).filePath(files.at(i).Name))) removed << files.at(i).Name;
  return removed;
}

// Adapts run.Progress to TDbBackup's progress callback and always answers true. The lambda holds
// run by reference, so it must not be used after the command returns.
TDbBackup::TProgress Progress(TCliRun& run, const QString& label) {
  return [&run, label](qint64 done, qint64 total) {
    run.Progress(label, done, total);
    return true;
  };
}

int RunBackup(TCliRun& run) {
  // keep stays 0 when --keep is absent, which skips pruning below; a given value must parse as an
  // integer of 1 or more.
  int keep = 0;
  if (run.IsSet(QStringLiteral("keep"))) {
    bool ok = false;
    keep = run.Value(QStringLiteral("keep")).toInt(&ok);
    if (!ok || keep < 1) return run.Usage(QStringLiteral("--keep 需要 1 或更大的整数."));
  }
  // The backup dialog's right: its immediate backup is one of its commands.
  if (!run.HasRight(Rights::BackupSettings)) return CliExit::Refused;
  // A --to folder takes precedence over the folder in the saved backup settings.
  QString folder;
  if (run.IsSet(QStringLiteral("to"))) {
    folder = run.Value(QStringLiteral("to"));
  } else {
    TBackupSettings settings;
    settings.Load();
    folder = settings.Folder();
  }
  // A folder that is not an existing directory is refused before anything is written.
  if (!QFileInfo(folder).isDir())
    return run.Refuse(QStringLiteral("备份目录 %1 不存在.").arg(QDir::toNativeSeparators(folder)));
  // The base name is "bak" plus the business date; according to the command's description, a
  // second backup on the same day gets _2 and so on, which is what BackupName matches.
  const QString file = TDbBackup::UniqueFileName(
      folder, QStringLiteral("bak") + BusinessToday().toString(QStringLiteral("yyyyMMdd")));
  TDbBackup::BackupDatabase(file, Progress(run, QStringLiteral("正在备份数据...")));
  run.Say(QStringLiteral("备份完成: %1 (%2 字节).")
              .arg(QDir::toNativeSeparators(file))
              .arg(QFileInfo(file).size()));
  run.Set(QStringLiteral("file"), QDir::toNativeSeparators(file));
  if (keep > 0) {
    // Pruning looks in the written file's own folder, so the new backup counts among the keep
    // newest.
    const QStringList removed = PruneBackups(QFileInfo(file).absolutePath(), keep);
    for (const QString& name : removed) run.Say(QStringLiteral("删除旧备份: %1").arg(name));
    run.Set(QStringLiteral("removed"), QJsonArray::fromStringList(removed));
  }
  return CliExit::Done;
}

int RunRestore(TCliRun& run) {
  // RunCommand has already checked the positional count, so value(0) is the backup file the user
  // gave.
  const QString file = run.Parser().positionalArguments().value(0);
  // --yes is checked before the right, so a missing confirmation is a usage error even for an
  // operator without the right.
  if (!run.IsSet(QStringLiteral("yes")))
    return run.Usage(QStringLiteral("恢复会用备份替换当前的全部数据; 确定要恢复时请加 --yes."));
  if (!run.HasRight(Rights::BackupSettings)) return CliExit::Refused;
  // kept is the copy of the current data made before the replacement; it is printed and returned
  // so the earlier state can be found.
  const QString kept = TDbBackup::RestoreDatabase(file, Progress(run, QStringLiteral("正在恢复数据...")));
  run.Say(QStringLiteral("恢复完成: %1. 恢复前的数据已保存在 %2.")
              .arg(QDir::toNativeSeparators(file), QDir::toNativeSeparators(kept)));
  run.Set(QStringLiteral("file"), QDir::toNativeSeparators(file));
  run.Set(QStringLiteral("kept"), QDir::toNativeSeparators(kept));
  return CliExit::Done;
}

}  // namespace

// NeedsLogin keeps its default of true, so RunCommand connects and logs in the --operator before
// RunBackup runs.
TCliCommand BackupCommand() {
  TCliCommand c;
  c.Name = QStringLiteral("backup");
  c.Summary = QStringLiteral("备份数据库到备份目录(或 --to 指定的目录)");
  c.Syntax = QStringLiteral("backup [--to 目录] [--keep N] --operator 登录名");
  c.Description = QStringLiteral(
      "把数据库备份为 bak<日期>.bak(同一天再次备份为 _2, _3 ...), 写完并检查后才改名为该文件.\n"
      "目录默认为备份设置中的目录(未设置时为主目录). --keep N 备份后只保留最新的 N 个这样的备份;\n"
      "恢复和清除数据前自动保存的 _restore, _clear 文件不会被删除. 需要\"备份设置\"权限.");
  c.Options = {
      QCommandLineOption(QStringLiteral("to"), QStringLiteral("备份到这个目录"), QStringLiteral("目录")),
      QCommandLineOption(QStringLiteral("keep"), QStringLiteral("只保留最新的 N 个备份"),
                         QStringLiteral("N")),
  };
  c.Run = RunBackup;
  return c;
}

// Takes exactly one positional argument, the backup file, and is guarded by --yes.
TCliCommand RestoreCommand() {
  TCliCommand c;
  c.Name = QStringLiteral("restore");
  c.Summary = QStringLiteral("从备份文件恢复数据库(需要 --yes)");
  c.Syntax = QStringLiteral("restore 备份文件 --yes --operator 登录名");
  c.Description = QStringLiteral(
      "先检查备份文件, 再把当前数据保存为备份目录中的 bak<日期>_restore.bak, 然后一次替换全部数据;\n"
      "失败时数据保持原样. 需要\"备份设置\"权限.");
  c.Options = {QCommandLineOption(QStringLiteral("yes"), QStringLiteral("确认用备份替换当前的全部数据"))};
  c.Positional = {QStringLiteral("备份文件")};
  c.Run = RunRestore;
  return c;
}
