#include "maint/tdbbackup.h"

#include <sqlite3.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QUrl>
#include <cstdio>
#include <memory>

#include "data/eylerror.h"
#include "data/tclock.h"
#include "data/tdatabase.h"
#include "data/terrorlog.h"
#include "data/trecordset.h"
#include "data/tschema.h"
#include "data/tschemaupgrade.h"
#include "maint/tbackupsettings.h"

namespace {

// Pages copied per step of the SQLite backup: small enough for a live progress bar, large
// enough that the steps cost nothing measurable.
constexpr int PagesPerStep = 128;

const QString BackupFailText =
    QStringLiteral("备份时,复制文件失败,请检查备份路径是否正确,或者目标文件已存在.");
const QString RestoreFailText = QStringLiteral("恢复时,复制文件失败,请检查数据文件是否正在使用.");
const QString UnchangedText = QStringLiteral("数据未作任何改变.");

bool IsPg() {
  return TheDatabase().Engine() == TSqlEngine::PostgreSQL;
}

// ---- SQLite -----------------------------------------------------------------------------------

sqlite3* LiveHandle() {
  const QVariant v = TheDatabase().Connection().driver()->handle();
  if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0) return nullptr;
  return *static_cast<sqlite3* const*>(v.constData());
}

struct TSqliteCloser {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using TSqlitePtr = std::unique_ptr<sqlite3, TSqliteCloser>;

// Opens a file strictly for reading: immutable, so no journal or WAL file is created or read
// next to it and the chosen file is never changed.
TSqlitePtr OpenReadOnly(const QString& fileName) {
  const QByteArray uri = QUrl::fromLocalFile(QFileInfo(fileName).absoluteFilePath()).toEncoded() +
                         QByteArrayLiteral("?mode=ro&immutable=1");
  sqlite3* db = nullptr;
  const int rc = sqlite3_open_v2(uri.constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
  TSqlitePtr out(db);
  if (rc != SQLITE_OK) return nullptr;
  return out;
}

// The first column of every row of a statement; false when it fails.
bool Column(sqlite3* db, const char* sql, QStringList* out) {
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) return false;
  int rc;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW)
    out->append(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))));
  sqlite3_finalize(st);
  return rc == SQLITE_DONE;
}

QString MissingTables(const QStringList& present) {
  QStringList lower;
  for (const QString& t : present) lower.append(t.toLower());
  QStringList missing;
  for (const QString& t : TSchema::TableNames())
    if (!lower.contains(t.toLower())) missing.append(t);
  return missing.join(QStringLiteral(", "));
}

QString NotOurs(const QString& fileName) {
  return QStringLiteral("文件 %1 不是本系统的备份文件.").arg(QDir::toNativeSeparators(fileName));
}

QString CheckSqliteFile(const QString& fileName) {
  TSqlitePtr db = OpenReadOnly(fileName);
  if (!db) return NotOurs(fileName);
  QStringList result;
  if (!Column(db.get(), "pragma integrity_check", &result) || result.isEmpty()) return NotOurs(fileName);
  if (result.constFirst() != QLatin1String("ok"))
    return QStringLiteral("备份文件 %1 已损坏(完整性检查未通过).").arg(QDir::toNativeSeparators(fileName));
  QStringList tables;
  if (!Column(db.get(), "select name from sqlite_master where type='table'", &tables))
    return NotOurs(fileName);
  const QString missing = MissingTables(tables);
  if (!missing.isEmpty())
    return QStringLiteral("文件 %1 缺少本系统的数据表(%2),不是本系统的备份文件.")
        .arg(QDir::toNativeSeparators(fileName), missing);
  return {};
}

// Copies every page of source into dest in steps; false when it failed or was cancelled, with the
// destination's transaction rolled back.
bool CopyPages(sqlite3* dest, sqlite3* source, const TDbBackup::TProgress& progress) {
  sqlite3_backup* b = sqlite3_backup_init(dest, "main", source, "main");
  if (!b) return false;
  int rc = SQLITE_OK;
  bool cancelled = false;
  while (true) {
    rc = sqlite3_backup_step(b, PagesPerStep);
    if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
      sqlite3_sleep(20);
      continue;
    }
    if (rc != SQLITE_OK && rc != SQLITE_DONE) break;
    const int total = sqlite3_backup_pagecount(b);
    const bool goOn = !progress || progress(total - sqlite3_backup_remaining(b), total);
    if (rc == SQLITE_DONE) break;
    if (!goOn) {
      cancelled = true;
      break;
    }
  }
  const int finish = sqlite3_backup_finish(b);
  return !cancelled && rc == SQLITE_DONE && finish == SQLITE_OK;
}

// Replaces target by file, in one step on the same file system.
bool ReplaceFile(const QString& file, const QString& target) {
  return std::rename(QFile::encodeName(file).constData(), QFile::encodeName(target).constData()) == 0;
}

void BackupSqlite(const QString& target, const TDbBackup::TProgress& progress) {
  sqlite3* live = LiveHandle();
  if (!live) throw EYlError(BackupFailText);
  QTemporaryFile temp(target + QStringLiteral(".XXXXXX.tmp"));
  if (!temp.open()) throw EYlError(BackupFailText);
  temp.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  temp.close();

  sqlite3* raw = nullptr;
  const int rc =
      sqlite3_open_v2(QFile::encodeName(temp.fileName()).constData(), &raw, SQLITE_OPEN_READWRITE, nullptr);
  TSqlitePtr dest(raw);
  if (rc != SQLITE_OK || !CopyPages(dest.get(), live, progress)) throw EYlError(BackupFailText);
  // The copy carries the live file's write-ahead-log mode; a backup is one self-contained file.
  sqlite3_exec(dest.get(), "pragma journal_mode=delete", nullptr, nullptr, nullptr);
  dest.reset();

  const QString problem = CheckSqliteFile(temp.fileName());
  if (!problem.isEmpty()) throw EYlError(BackupFailText + QStringLiteral("\r\n") + problem);
  if (!ReplaceFile(temp.fileName(), target)) throw EYlError(BackupFailText);
  temp.setAutoRemove(false);
}

void RestoreSqlite(const QString& source, const TDbBackup::TProgress& progress) {
  sqlite3* live = LiveHandle();
  TSqlitePtr from = OpenReadOnly(source);
  if (!live || !from || TheDatabase().InTransaction()) throw EYlError(RestoreFailText);
  // Prepared statements of the old data must not keep a read open on the live file.
  TheDatabase().ClearStatementCache();
  const bool copied = CopyPages(live, from.get(), progress);
  TheDatabase().ClearStatementCache();
  if (!copied) throw EYlError(RestoreFailText + QStringLiteral("\r\n") + UnchangedText);
}

// ---- PostgreSQL -------------------------------------------------------------------------------

QString Tool(const QString& name) {
  const QString path = QStandardPaths::findExecutable(name);
  if (path.isEmpty())
    throw EYlError(QStringLiteral("找不到程序 %1,无法备份或恢复服务器上的数据库.请在本机安装 PostgreSQL "
                                  "客户端程序(含 %1).")
                       .arg(name));
  return path;
}

QString CurrentSchema() {
  TRecordSet rs;
  if (rs.Open(QStringLiteral("select current_schema()")) != 1)
    throw EYlError(QStringLiteral("无法读取数据库架构名."));
  return rs.Fields(0).AsString();
}

// The server, port, user and password of the open connection go to the tools through the
// environment only: nothing of them appears on a command line.
QProcessEnvironment ToolEnvironment() {
  const QSqlDatabase db = TheDatabase().Connection();
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  for (const char* v : {"PGSERVICE", "PGSERVICEFILE", "PGOPTIONS", "PGDATABASE"})
    env.remove(QString::fromLatin1(v));
  env.insert(QStringLiteral("PGHOST"), db.hostName());
  if (db.port() > 0) env.insert(QStringLiteral("PGPORT"), QString::number(db.port()));
  env.insert(QStringLiteral("PGUSER"), db.userName());
  env.insert(QStringLiteral("PGPASSWORD"), db.password());
  env.insert(QStringLiteral("PGDATABASE"), db.databaseName());
  env.insert(QStringLiteral("PGCONNECT_TIMEOUT"), QStringLiteral("30"));
  return env;
}

// A connection string naming only the database, quoted so that no character of the name can add
// another setting.
QString DbNameConnInfo() {
  QString name = TheDatabase().Connection().databaseName();
  name.replace(u'\\', QStringLiteral("\\\\")).replace(u'\'', QStringLiteral("\\'"));
  return QStringLiteral("dbname='%1'").arg(name);
}

// An exact-name pattern for pg_dump's -n.
QString ExactPattern(const QString& name) {
  QString quoted = name;
  quoted.replace(u'"', QStringLiteral("\"\""));
  return u'"' + quoted + u'"';
}

struct TToolResult {
  bool Ok = false;
  QByteArray Output;
};

TToolResult RunTool(const QString& program, const QStringList& args, const TDbBackup::TProgress& progress) {
  QProcess p;
  p.setProcessEnvironment(ToolEnvironment());
  p.setProgram(program);
  p.setArguments(args);
  p.start(QIODevice::ReadOnly);
  TToolResult r;
  if (!p.waitForStarted(30000)) return r;
  p.closeWriteChannel();
  bool goOn = !progress || progress(-1, 0);
  while (goOn && !p.waitForFinished(100)) {
    if (p.state() == QProcess::NotRunning) break;
    goOn = !progress || progress(-1, 0);
  }
  if (!goOn) {
    p.kill();
    p.waitForFinished(5000);
    return r;
  }
  r.Output = p.readAllStandardOutput();
  const QByteArray err = p.readAllStandardError();
  if (!err.isEmpty()) LogError(QFileInfo(program).fileName(), QString::fromLocal8Bit(err));
  r.Ok = p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
  return r;
}

// The archive's table of contents, or "" when the file is no archive pg_restore reads.
QString ArchiveToc(const QString& fileName) {
  const TToolResult r = RunTool(Tool(QStringLiteral("pg_restore")), {QStringLiteral("-l"), fileName}, {});
  return r.Ok ? QString::fromUtf8(r.Output) : QString();
}

QString CheckPgFile(const QString& fileName, QString* toc) {
  if (!QFileInfo(fileName).isFile()) return NotOurs(fileName);
  *toc = ArchiveToc(fileName);
  if (toc->isEmpty()) return NotOurs(fileName);
  const QString schema = CurrentSchema();
  static const QRegularExpression tableLine(QStringLiteral("^\\d+; \\d+ \\d+ TABLE (\\S+) (\\S+) "),
                                            QRegularExpression::MultilineOption);
  QStringList tables;
  QStringList schemas;
  for (auto it = tableLine.globalMatch(*toc); it.hasNext();) {
    const auto m = it.next();
    schemas.append(m.captured(1));
    if (m.captured(1) == schema) tables.append(m.captured(2));
  }
  if (tables.isEmpty() && !schemas.isEmpty())
    return QStringLiteral("文件 %1 是另一个数据库架构(%2)的备份,不能恢复到当前数据库.")
        .arg(QDir::toNativeSeparators(fileName), schemas.constFirst());
  const QString missing = MissingTables(tables);
  if (!missing.isEmpty())
    return QStringLiteral("文件 %1 缺少本系统的数据表(%2),不是本系统的备份文件.")
        .arg(QDir::toNativeSeparators(fileName), missing);
  return {};
}

void BackupPg(const QString& target, const TDbBackup::TProgress& progress) {
  const QString pgDump = Tool(QStringLiteral("pg_dump"));
  QTemporaryFile temp(target + QStringLiteral(".XXXXXX.tmp"));
  if (!temp.open()) throw EYlError(BackupFailText);
  temp.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  temp.close();
  const TToolResult r = RunTool(pgDump,
                                {QStringLiteral("--format=custom"), QStringLiteral("--no-password"),
                                 QStringLiteral("--schema=") + ExactPattern(CurrentSchema()),
                                 QStringLiteral("--file=") + temp.fileName()},
                                progress);
  if (!r.Ok) throw EYlError(QStringLiteral("pg_dump 未能完成备份,备份文件未写入."));
  QString toc;
  const QString problem = CheckPgFile(temp.fileName(), &toc);
  if (!problem.isEmpty()) throw EYlError(BackupFailText + QStringLiteral("\r\n") + problem);
  if (!ReplaceFile(temp.fileName(), target)) throw EYlError(BackupFailText);
  temp.setAutoRemove(false);
}

void RestorePg(const QString& source, const QString& toc, const TDbBackup::TProgress& progress) {
  const QString pgRestore = Tool(QStringLiteral("pg_restore"));
  // Everything of the archive but its schema entry: the schema stays, its tables are replaced.
  static const QRegularExpression schemaEntry(
      QStringLiteral("^\\d+; \\d+ \\d+ (SCHEMA|COMMENT - SCHEMA|ACL - SCHEMA) "));
  QTemporaryFile list(QDir::temp().filePath(QStringLiteral("ylfms-restore.XXXXXX.list")));
  if (!list.open()) throw EYlError(RestoreFailText);
  for (const QString& line : toc.split(u'\n')) {
    if (schemaEntry.match(line).hasMatch()) continue;
    list.write(line.toUtf8() + '\n');
  }
  list.close();
  TheDatabase().ClearStatementCache();
  const TToolResult r = RunTool(
      pgRestore,
      {QStringLiteral("--clean"), QStringLiteral("--if-exists"), QStringLiteral("--single-transaction"),
       QStringLiteral("--exit-on-error"), QStringLiteral("--no-owner"), QStringLiteral("--no-privileges"),
       QStringLiteral("--no-password"), QStringLiteral("--use-list=") + list.fileName(),
       QStringLiteral("--dbname=") + DbNameConnInfo(), source},
      progress);
  TheDatabase().ClearStatementCache();
  if (!r.Ok)
    throw EYlError(QStringLiteral("pg_restore 未能完成恢复.") + QStringLiteral("\r\n") + UnchangedText);
}

void Replace(const QString& fileName, const QString& toc, const TDbBackup::TProgress& progress) {
  if (IsPg())
    RestorePg(fileName, toc, progress);
  else
    RestoreSqlite(fileName, progress);
}

bool SameFile(const QString& a, const QString& b) {
  const QFileInfo fa(a);
  const QFileInfo fb(b);
  if (fa.exists() && fb.exists()) return fa.canonicalFilePath() == fb.canonicalFilePath();
  return QDir::cleanPath(fa.absoluteFilePath()) == QDir::cleanPath(fb.absoluteFilePath());
}

}  // namespace

bool TDbBackup::IsLiveDatabaseFile(const QString& fileName) {
  if (IsPg()) return false;
  const QString live = TheDatabase().GetDataSource();
  if (live.isEmpty()) return false;
  for (const QString& suffix :
       {QString(), QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")})
    if (SameFile(fileName, live + suffix)) return true;
  return false;
}

void TDbBackup::BackupDatabase(const QString& fileName, const TProgress& progress) {
  if (fileName.trimmed().isEmpty()) throw EYlError(BackupFailText);
  if (IsLiveDatabaseFile(fileName))
    throw EYlError(
        QStringLiteral("不能备份到正在使用的数据库文件 %1.").arg(QDir::toNativeSeparators(fileName)));
  if (!QFileInfo(QFileInfo(fileName).absolutePath()).isDir()) throw EYlError(BackupFailText);
  if (IsPg())
    BackupPg(fileName, progress);
  else
    BackupSqlite(fileName, progress);
}

QString TDbBackup::CheckFile(const QString& fileName) {
  if (!QFileInfo(fileName).isFile())
    return QStringLiteral("文件 %1 不存在.").arg(QDir::toNativeSeparators(fileName));
  if (IsPg()) {
    QString toc;
    return CheckPgFile(fileName, &toc);
  }
  return CheckSqliteFile(fileName);
}

QString TDbBackup::RestoreDatabase(const QString& fileName, const TProgress& progress) {
  if (IsLiveDatabaseFile(fileName))
    throw EYlError(
        QStringLiteral("不能从正在使用的数据库文件 %1 恢复.").arg(QDir::toNativeSeparators(fileName)));
  QString problem;
  QString toc;
  if (!QFileInfo(fileName).isFile())
    problem = QStringLiteral("文件 %1 不存在.").arg(QDir::toNativeSeparators(fileName));
  else
    problem = IsPg() ? CheckPgFile(fileName, &toc) : CheckSqliteFile(fileName);
  if (!problem.isEmpty()) throw EYlError(problem + QStringLiteral("\r\n") + UnchangedText);

  QString copy;
  try {
    copy = SafetyCopy(QStringLiteral("restore"), progress);
  } catch (const EYlError& e) {
    throw EYlError(QStringLiteral("恢复前未能保存当前数据的备份,恢复已取消.\r\n") + e.Message());
  }
  Replace(fileName, toc, progress);
  // A backup of an older version is brought up to this program's schema; one this program
  // cannot use is replaced by the data kept before the restore.
  QString message;
  if (!TSchemaUpgrade::Upgrade(TheDatabase(), &message)) {
    QString keptToc;
    if (IsPg()) CheckPgFile(copy, &keptToc);
    Replace(copy, keptToc, {});
    throw EYlError(message + QStringLiteral("\r\n") + UnchangedText);
  }
  return copy;
}

QString TDbBackup::UniqueFileName(const QString& folder, const QString& stem) {
  const QDir dir(folder);
  QString name = dir.filePath(stem + QStringLiteral(".bak"));
  for (int n = 2; QFileInfo::exists(name); ++n)
    name = dir.filePath(QStringLiteral("%1_%2.bak").arg(stem).arg(n));
  return QDir::toNativeSeparators(name);
}

QString TDbBackup::SafetyCopy(const QString& purpose, const TProgress& progress) {
  TBackupSettings settings;
  settings.Load();
  const QString file = UniqueFileName(
      settings.Folder(),
      QStringLiteral("bak%1_%2").arg(BusinessToday().toString(QStringLiteral("yyyyMMdd")), purpose));
  BackupDatabase(file, progress);
  return file;
}
