#include "maint/tdbbackup.h"

#include <sqlite3.h>

#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDriver>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QThread>
#include <QUrl>
#include <atomic>
#include <cstdio>
#include <memory>

#include "data/messageservice.h"
#include "data/tclock.h"
#include "data/tconfiger.h"
#include "data/tdatabase.h"
#include "data/terrorlog.h"
#include "data/trecordset.h"
#include "data/tschema.h"
#include "data/tschemaupgrade.h"
#include "maint/tbackupsettings.h"

bool TBackupMonitor::Report(qint64, qint64) {
  return true;
}

void TBackupMonitor::Stage(const QString&, bool) {}

void TBackupMonitor::Run(const std::function<void()>& work) {
  work();
}

namespace {

// Pages copied per step of the SQLite backup: small enough for a live progress bar, large
// enough that the steps cost nothing measurable.
constexpr int PagesPerStep = 128;
// How often a copy that waits for a lock looks again (and asks whether to go on).
constexpr int LockPollMs = 50;
// A lock of a temporary file taken on another host cannot be checked for a running process; it
// counts as left over once it is older than this (no backup takes a day).
constexpr int ForeignLockStaleMs = 24 * 60 * 60 * 1000;

std::atomic<int> g_lockWaitMs{30000};
std::atomic<int> g_stepPauseMs{0};

const QString BackupFailText =
    QStringLiteral("备份时,复制文件失败,请检查备份路径是否正确,或者目标文件已存在.");
const QString RestoreFailText = QStringLiteral("恢复时,复制文件失败,请检查数据文件是否正在使用.");
const QString UnchangedText = QStringLiteral("数据未作任何改变.");
const QString BackupCancelledText = QStringLiteral("备份已取消,没有写入备份文件.");
const QString RestoreCancelledText = QStringLiteral("恢复已取消,数据未作任何改变.");
const QString WaitingText = QStringLiteral("另一个程序正在使用数据文件,正在等待它结束...");

bool IsPg() {
  return TheDatabase().Engine() == TSqlEngine::PostgreSQL;
}

QString Native(const QString& file) {
  return QDir::toNativeSeparators(file);
}

// A monitor that passes progress on but cannot be cancelled: for the step that puts the data
// kept before a restore back.
class TUncancellable : public TBackupMonitor {
 public:
  explicit TUncancellable(TBackupMonitor& inner) : m_inner(inner) {}
  bool Report(qint64 done, qint64 total) override {
    m_inner.Report(done, total);
    return true;
  }
  void Stage(const QString& text, bool) override { m_inner.Stage(text, false); }
  void Run(const std::function<void()>& work) override { m_inner.Run(work); }

 private:
  TBackupMonitor& m_inner;
};

class TProgressMonitor : public TBackupMonitor {
 public:
  explicit TProgressMonitor(const TDbBackup::TProgress& progress) : m_progress(progress) {}
  bool Report(qint64 done, qint64 total) override { return !m_progress || m_progress(done, total); }

 private:
  const TDbBackup::TProgress& m_progress;
};

// Everything the work needs of the open connection, read on the thread that owns it, so that the
// long parts can run anywhere without touching TDatabase.
struct TLive {
  bool Pg = false;
  QString File;  // the local database file
  QString Schema;
  QProcessEnvironment Env;
  QString DbConnInfo;
};

// ---- temporary files --------------------------------------------------------------------------

const QRegularExpression& TempNamePattern() {
  static const QRegularExpression re(QStringLiteral("\\.ylfms-[0-9a-f]{8}\\.tmp$"));
  return re;
}

// A temporary file beside a target, created with its lock held, removed (unless kept) before the
// lock is let go.
class TTempFile {
 public:
  explicit TTempFile(const QString& target) {
    for (int attempt = 0; attempt < 20; ++attempt) {
      const QString name = QStringLiteral("%1.ylfms-%2.tmp")
                               .arg(target)
                               .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
      auto lock = std::make_unique<QLockFile>(name + QStringLiteral(".lock"));
      if (!lock->tryLock(0)) continue;
      if (!TDatabase::CreateOwnerOnlyFile(name)) continue;
      m_name = name;
      m_lock = std::move(lock);
      return;
    }
  }
  ~TTempFile() {
    if (!m_name.isEmpty() && !m_kept) QFile::remove(m_name);
    m_lock.reset();
  }
  TTempFile(const TTempFile&) = delete;
  TTempFile& operator=(const TTempFile&) = delete;

  bool Ok() const { return !m_name.isEmpty(); }
  const QString& Name() const { return m_name; }
  // Renamed over its target: nothing is left to remove.
  void Kept() { m_kept = true; }

 private:
  QString m_name;
  std::unique_ptr<QLockFile> m_lock;
  bool m_kept = false;
};

// ---- SQLite -----------------------------------------------------------------------------------

struct TSqliteCloser {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using TSqlitePtr = std::unique_ptr<sqlite3, TSqliteCloser>;

TSqlitePtr Open(const QString& fileName, int flags) {
  sqlite3* db = nullptr;
  const int rc = sqlite3_open_v2(QFile::encodeName(fileName).constData(), &db, flags, nullptr);
  TSqlitePtr out(db);
  if (rc != SQLITE_OK) return nullptr;
  return out;
}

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

int PageSize(sqlite3* db) {
  QStringList v;
  return Column(db, "pragma page_size", &v) && !v.isEmpty() ? v.constFirst().toInt() : 0;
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
  return QStringLiteral("文件 %1 不是本系统的备份文件.").arg(Native(fileName));
}

// Lets a long statement answer a cancel.
struct TAsking {
  TBackupMonitor* Monitor = nullptr;
  bool Cancelled = false;
};

int AskToGoOn(void* asking) {
  auto* a = static_cast<TAsking*>(asking);
  if (!a->Cancelled && !a->Monitor->Report(-1, 0)) a->Cancelled = true;
  return a->Cancelled ? 1 : 0;
}

// With a monitor the check can be cancelled; it then raises EBackupCancelled with cancelText.
QString CheckSqliteFile(const QString& fileName, TBackupMonitor* monitor = nullptr,
                        const QString& cancelText = {}) {
  TSqlitePtr db = OpenReadOnly(fileName);
  if (!db) return NotOurs(fileName);
  TAsking asking{monitor};
  if (monitor) sqlite3_progress_handler(db.get(), 100000, AskToGoOn, &asking);
  QStringList result;
  const bool read = Column(db.get(), "pragma integrity_check", &result);
  if (asking.Cancelled) throw EBackupCancelled(cancelText);
  if (!read || result.isEmpty()) return NotOurs(fileName);
  if (result.constFirst() != QLatin1String("ok"))
    return QStringLiteral("备份文件 %1 已损坏(完整性检查未通过).").arg(Native(fileName));
  QStringList tables;
  if (!Column(db.get(), "select name from sqlite_master where type='table'", &tables))
    return NotOurs(fileName);
  const QString missing = MissingTables(tables);
  if (!missing.isEmpty())
    return QStringLiteral("文件 %1 缺少本系统的数据表(%2),不是本系统的备份文件.")
        .arg(Native(fileName), missing);
  return {};
}

enum class TCopy { Done, Failed, Cancelled, TimedOut };

// Waits while another program holds the lock a step needs. Answers Done to try again, else why
// to stop. `since` runs from the first refusal in a row.
TCopy AwaitLock(QElapsedTimer* since, TBackupMonitor& monitor) {
  if (!since->isValid()) {
    since->start();
    monitor.Stage(WaitingText, true);
  }
  if (since->elapsed() >= g_lockWaitMs.load()) return TCopy::TimedOut;
  if (!monitor.Report(-1, 0)) return TCopy::Cancelled;
  QThread::msleep(LockPollMs);
  return TCopy::Done;
}

// Copies every page of source into dest in steps. Anything but Done leaves the destination's
// transaction rolled back.
TCopy CopyPages(sqlite3* dest, sqlite3* source, TBackupMonitor& monitor, const QString& stage) {
  sqlite3_backup* b = sqlite3_backup_init(dest, "main", source, "main");
  if (!b) return TCopy::Failed;
  TCopy out = TCopy::Failed;
  QElapsedTimer waiting;
  while (true) {
    const int rc = sqlite3_backup_step(b, PagesPerStep);
    if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
      out = AwaitLock(&waiting, monitor);
      if (out != TCopy::Done) break;
      continue;
    }
    if (waiting.isValid()) {
      waiting.invalidate();
      monitor.Stage(stage, true);
    }
    if (rc != SQLITE_OK && rc != SQLITE_DONE) {
      out = TCopy::Failed;
      break;
    }
    const int total = sqlite3_backup_pagecount(b);
    const bool goOn = monitor.Report(total - sqlite3_backup_remaining(b), total);
    if (rc == SQLITE_DONE) {
      out = TCopy::Done;
      break;
    }
    if (!goOn) {
      out = TCopy::Cancelled;
      break;
    }
    if (const int pause = g_stepPauseMs.load(); pause > 0) QThread::msleep(pause);
  }
  const int finish = sqlite3_backup_finish(b);
  if (out == TCopy::Done && finish != SQLITE_OK) out = TCopy::Failed;
  return out;
}

// Starts a read transaction that holds one state of the file for the whole copy: pages other
// programs write meanwhile do not reach the copy, so it never has to start again.
TCopy BeginRead(sqlite3* db, TBackupMonitor& monitor) {
  if (sqlite3_exec(db, "begin", nullptr, nullptr, nullptr) != SQLITE_OK) return TCopy::Failed;
  QElapsedTimer waiting;
  while (true) {
    const int rc = sqlite3_exec(db, "select count(*) from sqlite_master", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) return TCopy::Done;
    if ((rc & 0xff) != SQLITE_BUSY && (rc & 0xff) != SQLITE_LOCKED) return TCopy::Failed;
    const TCopy w = AwaitLock(&waiting, monitor);
    if (w != TCopy::Done) return w;
  }
}

QString LockTimeoutText(bool restore) {
  const int seconds = qMax(1, (g_lockWaitMs.load() + 999) / 1000);
  return QStringLiteral(
             "另一个程序正在使用数据文件,等待 %1 秒后仍未结束,%2.\r\n"
             "请等其他程序保存完毕或关闭它们后再试.")
      .arg(seconds)
      .arg(restore ? QStringLiteral("恢复没有进行,") + UnchangedText : QStringLiteral("备份没有进行"));
}

// Turns the end of a copy into the matching error.
void RaiseUnlessDone(TCopy result, bool restore) {
  switch (result) {
    case TCopy::Done:
      return;
    case TCopy::Cancelled:
      throw EBackupCancelled(restore ? RestoreCancelledText : BackupCancelledText);
    case TCopy::TimedOut:
      throw EYlError(LockTimeoutText(restore));
    case TCopy::Failed:
      break;
  }
  throw EYlError(restore ? RestoreFailText + QStringLiteral("\r\n") + UnchangedText : BackupFailText);
}

// Replaces target by file, in one step on the same file system.
bool ReplaceFile(const QString& file, const QString& target) {
  return std::rename(QFile::encodeName(file).constData(), QFile::encodeName(target).constData()) == 0;
}

void BackupSqlite(const TLive& live, const QString& target, TBackupMonitor& monitor, const QString& stage) {
  TTempFile temp(target);
  if (!temp.Ok()) throw EYlError(BackupFailText);
  TSqlitePtr source = Open(live.File, SQLITE_OPEN_READONLY);
  TSqlitePtr dest = Open(temp.Name(), SQLITE_OPEN_READWRITE);
  if (!source || !dest) throw EYlError(BackupFailText);
  RaiseUnlessDone(BeginRead(source.get(), monitor), false);
  RaiseUnlessDone(CopyPages(dest.get(), source.get(), monitor, stage), false);
  sqlite3_exec(source.get(), "commit", nullptr, nullptr, nullptr);
  source.reset();
  // The copy carries the live file's write-ahead-log mode; a backup is one self-contained file.
  sqlite3_exec(dest.get(), "pragma journal_mode=delete", nullptr, nullptr, nullptr);
  dest.reset();

  monitor.Stage(QStringLiteral("正在检查备份文件..."), true);
  const QString problem = CheckSqliteFile(temp.Name(), &monitor, BackupCancelledText);
  if (!problem.isEmpty()) throw EYlError(BackupFailText + QStringLiteral("\r\n") + problem);
  if (!ReplaceFile(temp.Name(), target)) throw EYlError(BackupFailText);
  temp.Kept();
}

// A copy of a backup in the page size of the open file: the backup API cannot change the page
// size of a file in write-ahead-log mode. Made beside the database file.
void ConvertPageSize(const QString& liveFile, sqlite3* from, int pageSize, TTempFile* temp,
                     TBackupMonitor& monitor) {
  if (!temp->Ok()) throw EYlError(RestoreFailText + QStringLiteral("\r\n") + UnchangedText);
  TSqlitePtr copy = Open(temp->Name(), SQLITE_OPEN_READWRITE);
  if (!copy) throw EYlError(RestoreFailText + QStringLiteral("\r\n") + UnchangedText);
  monitor.Stage(QStringLiteral("正在转换备份文件的页面大小..."), true);
  RaiseUnlessDone(CopyPages(copy.get(), from, monitor, QStringLiteral("正在转换备份文件的页面大小...")),
                  true);
  TAsking asking{&monitor};
  sqlite3_progress_handler(copy.get(), 100000, AskToGoOn, &asking);
  // A pragma takes no bound value; the page size is a whole number of the open file's, not text.
  const QByteArray sql =
      QStringLiteral("pragma journal_mode=delete; pragma page_size=%1; vacuum;").arg(pageSize).toLatin1();
  const int rc = sqlite3_exec(copy.get(), sql.constData(), nullptr, nullptr, nullptr);
  if (asking.Cancelled) throw EBackupCancelled(RestoreCancelledText);
  if (rc != SQLITE_OK || PageSize(copy.get()) != pageSize) {
    LogError(QStringLiteral("备份文件页面大小转换失败: ") + Native(liveFile),
             QString::fromUtf8(sqlite3_errmsg(copy.get())));
    throw EYlError(RestoreFailText + QStringLiteral("\r\n") + UnchangedText);
  }
}

void RestoreSqlite(const TLive& live, const QString& source, TBackupMonitor& monitor, const QString& stage) {
  TSqlitePtr from = OpenReadOnly(source);
  // A connection of its own, without a busy handler: a lock another program holds is awaited
  // by the copy, which can be cancelled and gives up after the set time.
  TSqlitePtr dest = Open(live.File, SQLITE_OPEN_READWRITE);
  if (!from || !dest) throw EYlError(RestoreFailText + QStringLiteral("\r\n") + UnchangedText);
  const int livePageSize = PageSize(dest.get());
  std::unique_ptr<TTempFile> converted;
  if (livePageSize > 0 && PageSize(from.get()) != livePageSize) {
    converted = std::make_unique<TTempFile>(live.File);
    ConvertPageSize(live.File, from.get(), livePageSize, converted.get(), monitor);
    from = OpenReadOnly(converted->Name());
    if (!from) throw EYlError(RestoreFailText + QStringLiteral("\r\n") + UnchangedText);
    monitor.Stage(stage, true);
  }
  RaiseUnlessDone(CopyPages(dest.get(), from.get(), monitor, stage), true);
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
  bool Cancelled = false;
  QByteArray Output;
};

// Runs a tool to its end. While cancellable, an answer of false from the monitor stops it; a tool
// that may already have committed its work is never stopped.
TToolResult RunTool(const TLive& live, const QString& program, const QStringList& args,
                    TBackupMonitor* monitor, bool cancellable) {
  QProcess p;
  p.setProcessEnvironment(live.Env);
  p.setProgram(program);
  p.setArguments(args);
  p.start(QIODevice::ReadOnly);
  TToolResult r;
  if (!p.waitForStarted(30000)) return r;
  p.closeWriteChannel();
  const auto goOn = [&] { return !monitor || monitor->Report(-1, 0) || !cancellable; };
  bool going = goOn();
  while (going && !p.waitForFinished(100)) {
    if (p.state() == QProcess::NotRunning) break;
    going = goOn();
  }
  if (!going) {
    p.kill();
    p.waitForFinished(5000);
    r.Cancelled = true;
    return r;
  }
  r.Output = p.readAllStandardOutput();
  const QByteArray err = p.readAllStandardError();
  if (!err.isEmpty()) LogError(QFileInfo(program).fileName(), QString::fromLocal8Bit(err));
  r.Ok = p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
  return r;
}

// The archive's table of contents, or "" when the file is no archive pg_restore reads.
QString ArchiveToc(const TLive& live, const QString& fileName) {
  const TToolResult r =
      RunTool(live, Tool(QStringLiteral("pg_restore")), {QStringLiteral("-l"), fileName}, nullptr, false);
  return r.Ok ? QString::fromUtf8(r.Output) : QString();
}

QString CheckPgFile(const TLive& live, const QString& fileName, QString* toc) {
  if (!QFileInfo(fileName).isFile()) return NotOurs(fileName);
  *toc = ArchiveToc(live, fileName);
  if (toc->isEmpty()) return NotOurs(fileName);
  static const QRegularExpression tableLine(QStringLiteral("^\\d+; \\d+ \\d+ TABLE (\\S+) (\\S+) "),
                                            QRegularExpression::MultilineOption);
  QStringList tables;
  QStringList schemas;
  for (auto it = tableLine.globalMatch(*toc); it.hasNext();) {
    const auto m = it.next();
    schemas.append(m.captured(1));
    if (m.captured(1) == live.Schema) tables.append(m.captured(2));
  }
  if (tables.isEmpty() && !schemas.isEmpty())
    return QStringLiteral("文件 %1 是另一个数据库架构(%2)的备份,不能恢复到当前数据库.")
        .arg(Native(fileName), schemas.constFirst());
  const QString missing = MissingTables(tables);
  if (!missing.isEmpty())
    return QStringLiteral("文件 %1 缺少本系统的数据表(%2),不是本系统的备份文件.")
        .arg(Native(fileName), missing);
  return {};
}

void BackupPg(const TLive& live, const QString& target, TBackupMonitor& monitor) {
  const QString pgDump = Tool(QStringLiteral("pg_dump"));
  TTempFile temp(target);
  if (!temp.Ok()) throw EYlError(BackupFailText);
  const TToolResult r = RunTool(
      live, pgDump,
      {QStringLiteral("--format=custom"), QStringLiteral("--no-password"),
       QStringLiteral("--schema=") + ExactPattern(live.Schema), QStringLiteral("--file=") + temp.Name()},
      &monitor, true);
  if (r.Cancelled) throw EBackupCancelled(BackupCancelledText);
  if (!r.Ok) throw EYlError(QStringLiteral("pg_dump 未能完成备份,备份文件未写入."));
  monitor.Stage(QStringLiteral("正在检查备份文件..."), true);
  QString toc;
  const QString problem = CheckPgFile(live, temp.Name(), &toc);
  if (!problem.isEmpty()) throw EYlError(BackupFailText + QStringLiteral("\r\n") + problem);
  if (!ReplaceFile(temp.Name(), target)) throw EYlError(BackupFailText);
  temp.Kept();
}

void RestorePg(const TLive& live, const QString& source, const QString& toc, TBackupMonitor& monitor) {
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
  // pg_restore commits everything at its end; stopped near that moment, it could not be told
  // whether the data had been replaced, so this step runs to its end.
  const TToolResult r = RunTool(
      live, pgRestore,
      {QStringLiteral("--clean"), QStringLiteral("--if-exists"), QStringLiteral("--single-transaction"),
       QStringLiteral("--exit-on-error"), QStringLiteral("--no-owner"), QStringLiteral("--no-privileges"),
       QStringLiteral("--no-password"), QStringLiteral("--use-list=") + list.fileName(),
       QStringLiteral("--dbname=") + live.DbConnInfo, source},
      &monitor, false);
  if (!r.Ok)
    throw EYlError(QStringLiteral("pg_restore 未能完成恢复.") + QStringLiteral("\r\n") + UnchangedText);
}

// ---- shared -----------------------------------------------------------------------------------

TLive Capture() {
  TLive live;
  live.Pg = IsPg();
  if (live.Pg) {
    live.Schema = CurrentSchema();
    live.Env = ToolEnvironment();
    live.DbConnInfo = DbNameConnInfo();
  } else {
    const QString file = TheDatabase().Connection().databaseName();
    if (file.isEmpty() || !TheDatabase().IsConnected()) throw EYlError(BackupFailText);
    live.File = QFileInfo(file).absoluteFilePath();
  }
  return live;
}

// The long part of a backup; runs through the monitor.
void Backup(const TLive& live, const QString& target, TBackupMonitor& monitor, const QString& stage) {
  monitor.Stage(stage, true);
  monitor.Run([&] {
    if (live.Pg)
      BackupPg(live, target, monitor);
    else
      BackupSqlite(live, target, monitor, stage);
  });
}

void Replace(const TLive& live, const QString& fileName, const QString& toc, TBackupMonitor& monitor) {
  const QString stage = QStringLiteral("正在恢复数据,请稍候...");
  monitor.Stage(live.Pg ? stage + QStringLiteral("(这一步不能取消)") : stage, !live.Pg);
  TheDatabase().ClearStatementCache();
  try {
    monitor.Run([&] {
      if (live.Pg)
        RestorePg(live, fileName, toc, monitor);
      else
        RestoreSqlite(live, fileName, monitor, stage);
    });
  } catch (...) {
    TheDatabase().ClearStatementCache();
    throw;
  }
  TheDatabase().ClearStatementCache();
}

bool SameFile(const QString& a, const QString& b) {
  const QFileInfo fa(a);
  const QFileInfo fb(b);
  if (fa.exists() && fb.exists()) return fa.canonicalFilePath() == fb.canonicalFilePath();
  return QDir::cleanPath(fa.absoluteFilePath()) == QDir::cleanPath(fb.absoluteFilePath());
}

QString BackupFolder() {
  TBackupSettings settings;
  settings.Load();
  return settings.Folder();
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
  TProgressMonitor monitor(progress);
  BackupDatabase(fileName, monitor);
}

void TDbBackup::BackupDatabase(const QString& fileName, TBackupMonitor& monitor) {
  if (fileName.trimmed().isEmpty()) throw EYlError(BackupFailText);
  if (IsLiveDatabaseFile(fileName))
    throw EYlError(QStringLiteral("不能备份到正在使用的数据库文件 %1.").arg(Native(fileName)));
  const QString folder = QFileInfo(fileName).absolutePath();
  if (!QFileInfo(folder).isDir()) throw EYlError(BackupFailText);
  const TLive live = Capture();
  RemoveStaleTemporaryFiles(folder);
  Backup(live, fileName, monitor, QString());
}

QString TDbBackup::CheckFile(const QString& fileName) {
  if (!QFileInfo(fileName).isFile()) return QStringLiteral("文件 %1 不存在.").arg(Native(fileName));
  if (IsPg()) {
    QString toc;
    return CheckPgFile(Capture(), fileName, &toc);
  }
  return CheckSqliteFile(fileName);
}

QString TDbBackup::RestoreDatabase(const QString& fileName, const TProgress& progress) {
  TProgressMonitor monitor(progress);
  return RestoreDatabase(fileName, monitor);
}

QString TDbBackup::RestoreDatabase(const QString& fileName, TBackupMonitor& monitor) {
  if (IsLiveDatabaseFile(fileName))
    throw EYlError(QStringLiteral("不能从正在使用的数据库文件 %1 恢复.").arg(Native(fileName)));
  if (TheDatabase().InTransaction()) throw EYlError(RestoreFailText);
  const TLive live = Capture();
  const QString folder = BackupFolder();
  RemoveStaleTemporaryFiles(folder);
  if (!live.Pg) RemoveStaleTemporaryFiles(QFileInfo(live.File).absolutePath());

  QString problem;
  QString toc;
  if (!QFileInfo(fileName).isFile()) {
    problem = QStringLiteral("文件 %1 不存在.").arg(Native(fileName));
  } else {
    monitor.Stage(QStringLiteral("正在检查备份文件..."), true);
    monitor.Run([&] {
      problem = live.Pg ? CheckPgFile(live, fileName, &toc)
                        : CheckSqliteFile(fileName, &monitor, RestoreCancelledText);
    });
  }
  if (!problem.isEmpty()) throw EYlError(problem + QStringLiteral("\r\n") + UnchangedText);

  const QString copy = UniqueFileName(
      folder, QStringLiteral("bak%1_restore").arg(BusinessToday().toString(QStringLiteral("yyyyMMdd"))));
  try {
    Backup(live, copy, monitor, QStringLiteral("正在保存当前数据,请稍候..."));
  } catch (const EBackupCancelled&) {
    throw EBackupCancelled(RestoreCancelledText);
  } catch (const EYlError& e) {
    throw EYlError(QStringLiteral("恢复前未能保存当前数据的备份,恢复已取消.\r\n") + e.Message());
  }
  try {
    Replace(live, fileName, toc, monitor);
  } catch (const EBackupCancelled&) {
    // Nothing was replaced: the copy of the unchanged data is not needed.
    QFile::remove(copy);
    throw;
  }
  // A backup of an older version is brought up to this program's schema; one this program
  // cannot use is replaced by the data kept before the restore.
  QString message;
  if (!TSchemaUpgrade::Upgrade(TheDatabase(), &message)) {
    TUncancellable undo(monitor);
    QString keptToc;
    if (live.Pg) undo.Run([&] { CheckPgFile(live, copy, &keptToc); });
    Replace(live, copy, keptToc, undo);
    throw EYlError(message + QStringLiteral("\r\n") + UnchangedText);
  }
  return copy;
}

QString TDbBackup::UniqueFileName(const QString& folder, const QString& stem) {
  const QDir dir(folder);
  QString name = dir.filePath(stem + QStringLiteral(".bak"));
  for (int n = 2; QFileInfo::exists(name); ++n)
    name = dir.filePath(QStringLiteral("%1_%2.bak").arg(stem).arg(n));
  return Native(name);
}

QString TDbBackup::SafetyCopy(const QString& purpose, const TProgress& progress) {
  TProgressMonitor monitor(progress);
  return SafetyCopy(purpose, monitor);
}

QString TDbBackup::SafetyCopy(const QString& purpose, TBackupMonitor& monitor) {
  const QString file = UniqueFileName(
      BackupFolder(),
      QStringLiteral("bak%1_%2").arg(BusinessToday().toString(QStringLiteral("yyyyMMdd")), purpose));
  BackupDatabase(file, monitor);
  return file;
}

QStringList TDbBackup::RemoveStaleTemporaryFiles(const QString& folder) {
  const QDir dir(folder);
  if (folder.isEmpty() || !dir.exists()) return {};
  // Each temporary file with its lock, also a lock whose file is gone already.
  QSet<QString> temps;
  const QString lockSuffix = QStringLiteral(".lock");
  for (const QString& name :
       dir.entryList({QStringLiteral("*.ylfms-*.tmp"), QStringLiteral("*.ylfms-*.tmp.lock")},
                     QDir::Files | QDir::Hidden)) {
    const QString temp = name.endsWith(lockSuffix) ? name.chopped(lockSuffix.size()) : name;
    if (TempNamePattern().match(temp).hasMatch()) temps.insert(dir.filePath(temp));
  }
  QStringList removed;
  for (const QString& temp : temps) {
    QLockFile lock(temp + lockSuffix);
    lock.setStaleLockTime(ForeignLockStaleMs);
    // Held by a running backup or restore (of this or another program run): left alone.
    if (!lock.tryLock(0)) continue;
    if (QFileInfo::exists(temp) && QFile::remove(temp)) removed.append(temp);
    lock.unlock();
  }
  removed.sort();
  return removed;
}

QStringList TDbBackup::RemoveStaleTemporaryFiles() {
  QStringList folders{HomeFolder()};
  if (TheDatabase().IsConnected()) {
    folders.append(BackupFolder());
    if (!IsPg()) folders.append(QFileInfo(TheDatabase().Connection().databaseName()).absolutePath());
  }
  QStringList removed;
  QSet<QString> seen;
  for (const QString& f : folders) {
    const QString path = QDir(f).canonicalPath();
    if (path.isEmpty() || seen.contains(path)) continue;
    seen.insert(path);
    removed += RemoveStaleTemporaryFiles(path);
  }
  return removed;
}

int TDbBackup::SetLockWait(int ms) {
  return g_lockWaitMs.exchange(ms);
}

int TDbBackup::SetStepPause(int ms) {
  return g_stepPauseMs.exchange(ms);
}

QString AutoBackup(TBackupMonitor* monitor) {
  const QDate today = BusinessToday();
  try {
    TBackupSettings settings;
    if (!settings.Load() || !TBackupSettings::PlanDue(settings.TypeId, today)) return {};
    const QString file = settings.AutoFileName(today);
    TBackupMonitor inPlace;
    TDbBackup::BackupDatabase(file, monitor ? *monitor : inPlace);
    return file;
  } catch (const EYlError& e) {
    ShowInfo(e.Message());
    return {};
  }
}
