/*
 * Tests the backup plan settings and TDbBackup's backup, file check and restore, on local SQLite
 * files and on PostgreSQL through pg_dump. BackupTest builds on the maintenance fixture, so every
 * test gets its own home folder, where automatic backups, kept copies and temporary files are
 * written. YL_ENGINE_SUITE registers the parameterised tests, and IsPg chooses the engine-specific
 * branches. Most tests fill data, take a Fingerprint, back up, change the data, restore and
 * compare fingerprints. Failure paths are driven by progress callbacks or monitors that return
 * false, by a second connection holding a write lock, and by a child process of this same binary
 * that is killed in the middle of a backup.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QThread>

#include "data/eylerror.h"
#include "data/tclock.h"
#include "data/tconfiger.h"
#include "data/tdatabase.h"
#include "data/trecordset.h"
#include "maint/tbackupsettings.h"
#include "maint/tdbbackup.h"
#include "maintfixture.h"

namespace {

class BackupTest : public MaintFixture {
 protected:
  QString File(const QString& name) const { return QDir(Home()).filePath(name); }
  // Saves a plan with the given type and the home folder as the backup folder, so AutoBackup
  // writes into Home.
  void UsePlan(int typeId) {
    TBackupSettings s;
    s.TypeId = typeId;
    s.BackDir = TBackupSettings::NormalizedDir(Home());
    s.Save();
  }
  static QByteArray Bytes(const QString& file) {
    QFile f(file);
    // A missing or unreadable file gives an empty array, which never equals the bytes of a real
    // backup.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  static void Write(const QString& file, const QByteArray& bytes) {
    QFile f(file);
    // ASSERT_TRUE in a void helper returns only from the helper, so the calling test goes on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  // The backup files of the home folder (the error log lives there too).
  QStringList BackupFiles() const {
    // Sorted by name so that comparisons with literal lists do not depend on directory order.
    // *.tmp is included so leftover temporary files show up.
    return QDir(Home()).entryList({QStringLiteral("*.bak"), QStringLiteral("*.tmp")}, QDir::Files,
                                  QDir::Name);
  }
  // Runs pg_dump of another schema with this connection's server and user.
  void DumpSchema(const QString& schema, const QString& file) {
    const QSqlDatabase db = Db().Connection();
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The password goes through PGPASSWORD so that pg_dump does not ask for it.
    env.insert("PGPASSWORD", db.password());
    p.setProcessEnvironment(env);
    // -Fc writes pg_dump's custom archive format, and -n limits the dump to the given schema.
    p.start("pg_dump", {"-Fc", "-h", db.hostName(), "-p", QString::number(db.port()), "-U", db.userName(),
                        "-n", schema, "-f", file, db.databaseName()});
    // The test waits up to 60 s for pg_dump; a non-zero exit shows its error output.
    ASSERT_TRUE(p.waitForFinished(60000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  }
  QString OtherSchema(const char* suffix) const {
    // The process id keeps the schemas of concurrent test runs apart; for example, pid 4242 with
    // suffix "f" gives "ylt_4242_f".
    return QStringLiteral("ylt_%1_%2")
        .arg(QCoreApplication::applicationPid())
        .arg(QString::fromLatin1(suffix));
  }
};
YL_ENGINE_SUITE(BackupTest);

TEST(BackupPlan, DueDays) {
  const QDate monday(2026, 12, 14);
  const QDate tuesday(2026, 12, 15);
  const QDate first(2026, 12, 1);  // a Tuesday
  struct TCase {
    int Plan;
    QDate Day;
    bool Due;
  };
  // In these cases, plan 0 is not due, plan 1 is due on a Tuesday, plan 2 only on the Monday, and
  // plan 3 only on the first. Plan 7 is due on none of the days tried.
  const TCase cases[] = {
      {0, monday, false}, {1, tuesday, true}, {2, monday, true},  {2, tuesday, false},
      {2, first, false},  {3, first, true},   {3, monday, false}, {7, first, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.Plan) + " " + c.Day.toString().toStdString());
    EXPECT_EQ(TBackupSettings::PlanDue(c.Plan, c.Day), c.Due);
  }
}

TEST(BackupPlan, FolderAndFileNames) {
  THomeFolder home;
  const QString sep = QDir::separator();
  // A folder without a trailing separator gets one, one that already has it stays unchanged, and a
  // blank folder becomes empty.
  EXPECT_EQ(TBackupSettings::NormalizedDir("/srv/bak"), "/srv/bak" + sep);
  EXPECT_EQ(TBackupSettings::NormalizedDir("/srv/bak/"), QStringLiteral("/srv/bak/"));
  EXPECT_EQ(TBackupSettings::NormalizedDir("  "), QString());

  TBackupSettings s;
  s.BackDir = "/srv/bak";
  EXPECT_EQ(s.AutoFileName(QDate(2026, 3, 1)), "/srv/bak" + sep + "bak20260301.bak");
  s.BackDir.clear();
  EXPECT_EQ(QFileInfo(s.AutoFileName(QDate(2026, 3, 1))).absoluteFilePath(),
            QDir(home.Path()).filePath("bak20260301.bak"))
      << "an empty folder means the home folder";
}

TEST_P(BackupTest, SettingsAreStoredAlsoWhenTheTableIsEmpty) {
  // With no settings row, Load returns false and leaves the defaults. The two Saves must then
  // update one row instead of adding a second.
  Db().Execute("delete from [backup]");
  TBackupSettings s;
  EXPECT_FALSE(s.Load());
  EXPECT_EQ(s.TypeId, 0);
  EXPECT_TRUE(s.BackDir.isEmpty());
  s.TypeId = 2;
  s.BackDir = "/srv/bak/";
  s.Save();
  s.TypeId = 3;
  s.Save();
  EXPECT_EQ(Count("[backup]"), 1);
  TBackupSettings back;
  EXPECT_TRUE(back.Load());
  EXPECT_EQ(back.TypeId, 3);
  EXPECT_EQ(back.BackDir, QStringLiteral("/srv/bak/"));
}

TEST_P(BackupTest, WeeklyPlanBacksUpOnMondaysOnly) {
  UsePlan(TBackupSettings::Mondays);
  {
    // The Tuesday clock lives only inside this block, so the Monday clock below replaces it.
    TFixedClock tuesday(QDateTime(QDate(2026, 12, 15), QTime(18, 30)));
    EXPECT_TRUE(AutoBackup().isEmpty());
  }
  EXPECT_TRUE(BackupFiles().isEmpty());
  TFixedClock monday(QDateTime(QDate(2026, 12, 14), QTime(18, 30)));
  const QString file = AutoBackup();
  EXPECT_EQ(QFileInfo(file).fileName(), QStringLiteral("bak20261214.bak"));
  EXPECT_EQ(BackupFiles(), QStringList{"bak20261214.bak"});
  EXPECT_EQ(TDbBackup::CheckFile(file), QString());
  // A successful automatic backup shows no message.
  EXPECT_TRUE(Msgs().Shown().isEmpty());
}

TEST_P(BackupTest, ClosingTwiceOnTheFirstKeepsTheLaterData) {
  UsePlan(TBackupSettings::FirstOfMonth);
  TFixedClock first(QDateTime(QDate(2026, 12, 1), QTime(17, 0)));
  const QString file = AutoBackup();
  ASSERT_FALSE(file.isEmpty()) << Msgs().LastText().toStdString();
  // A row added between the two backups of the same day shows which file survived the second
  // backup.
  Db().Execute("insert into community(Id,Name)values(7,'第二次')");
  EXPECT_EQ(AutoBackup(), file);
  EXPECT_EQ(BackupFiles(), QStringList{"bak20261201.bak"}) << "one file of the day, no temporary files left";

  Db().Execute("delete from community");
  TDbBackup::RestoreDatabase(file);
  EXPECT_EQ(Count("community"), 1) << "the second backup replaced the first";
}

TEST_P(BackupTest, RoundTripRestoresIdenticalData) {
  FillEveryTable();
  const QString before = Fingerprint();
  const QString file = File("手工备份.bak");
  TDbBackup::BackupDatabase(file);
  EXPECT_EQ(TDbBackup::CheckFile(file), QString());
  if (!IsPg()) {
    // Checked only for the local file: the backup must not be readable by group or others.
    EXPECT_EQ(QFileInfo(file).permissions() & (QFile::ReadOther | QFile::ReadGroup), 0);
  }

  // A delete, an update and an insert, so the restore has to undo each kind of change.
  Db().Execute("delete from rooms");
  Db().Execute("update operator set Name='改过' where LoginId='li'");
  Db().Execute("insert into community(Id,Name)values(2,'新小区')");
  const QString changed = Fingerprint();
  ASSERT_NE(changed, before);

  // RestoreDatabase returns the path where the data it replaced was kept. Restoring that file
  // below must bring back the changed state.
  const QString kept = TDbBackup::RestoreDatabase(file);
  EXPECT_EQ(Fingerprint(), before);
  // The connection goes on working on the restored data.
  Db().Execute("insert into community(Id,Name)values(3,'恢复后')");
  EXPECT_EQ(Count("community"), 2);

  // The data replaced by the restore was kept under a name of its own.
  ASSERT_TRUE(QFileInfo::exists(kept)) << kept.toStdString();
  EXPECT_TRUE(QFileInfo(kept).fileName().contains(QLatin1String("_restore")));
  TDbBackup::RestoreDatabase(kept);
  EXPECT_EQ(Fingerprint(), changed);
}

TEST_P(BackupTest, ForeignAndDamagedFilesAreRefusedWithTheDataIntact) {
  FillEveryTable();
  const QString good = File("good.bak");
  TDbBackup::BackupDatabase(good);
  const QByteArray bytes = Bytes(good);
  // Being over 1000 bytes ensures that half the file is a real truncation and not an almost empty
  // file.
  ASSERT_GT(bytes.size(), 1000);

  // Four files to refuse: bytes that are no backup, half of a good backup, a valid database of
  // unrelated data, and a file that does not exist.
  Write(File("garbage.bak"), QByteArray(5000, 'x'));
  Write(File("truncated.bak"), bytes.left(bytes.size() / 2));
  if (IsPg()) {
    const QString other = OtherSchema("f");
    Db().Execute(QStringLiteral("create schema %1").arg(other));
    Db().Execute(QStringLiteral("create table %1.accounts (id integer primary key, name text)").arg(other));
    DumpSchema(other, File("foreign.bak"));
    Db().Execute(QStringLiteral("drop schema %1 cascade").arg(other));
  } else {
    // For SQLite, the foreign file is a real database with an unrelated table, so only a check of
    // its content can refuse it.
    QSqlDatabase foreign = QSqlDatabase::addDatabase("QSQLITE", "foreign");
    foreign.setDatabaseName(File("foreign.bak"));
    ASSERT_TRUE(foreign.open());
    QSqlQuery(foreign).exec("create table accounts (id integer primary key, name text)");
    QSqlQuery(foreign).exec("insert into accounts values (1, 'x')");
    foreign.close();
    // The handle is dropped before removeDatabase, because Qt warns when a connection is removed
    // while still in use.
    foreign = QSqlDatabase();
    QSqlDatabase::removeDatabase("foreign");
  }
  const QString before = Fingerprint();
  const QStringList filesBefore = BackupFiles();
  for (const char* name : {"garbage.bak", "truncated.bak", "foreign.bak", "missing.bak"}) {
    SCOPED_TRACE(name);
    const QString file = File(QString::fromLatin1(name));
    EXPECT_NE(TDbBackup::CheckFile(file), QString());
    try {
      TDbBackup::RestoreDatabase(file);
      ADD_FAILURE() << "restored from a file that is no backup";
    } catch (const EYlError& e) {
      // The error must say that the data was not changed and must name the refused file.
      EXPECT_TRUE(e.Message().contains(QStringLiteral("数据未作任何改变"))) << e.Message().toStdString();
      EXPECT_TRUE(e.Message().contains(QString::fromLatin1(name))) << e.Message().toStdString();
    }
    EXPECT_EQ(Fingerprint(), before);
  }
  EXPECT_EQ(BackupFiles(), filesBefore) << "a refused file is checked before any copy is made";
}

TEST_P(BackupTest, RestoreFailingMidwayLeavesTheDataUnchanged) {
  FillEveryTable();
  // The large row makes the local copy take several progress steps, so it can be stopped partway
  // through.
  AddLargeRow();
  const QString file = File("full.bak");
  TDbBackup::BackupDatabase(file);
  // These deletes come after the backup, so a restore that went through would show in the
  // fingerprint.
  Db().Execute("delete from report");
  Db().Execute("delete from rooms");
  const QString before = Fingerprint();

  if (IsPg()) {
    // A view of another schema depends on a table the restore has to replace: the server refuses
    // in the middle of the restore.
    const QString other = OtherSchema("dep");
    Db().Execute(QStringLiteral("create schema %1").arg(other));
    Db().Execute(QStringLiteral("create view %1.roomnames as select Name from rooms").arg(other));
    EXPECT_THROW(TDbBackup::RestoreDatabase(file), EYlError);
    Db().Execute(QStringLiteral("drop schema %1 cascade").arg(other));
  } else {
    // The copy into the open file stops after its first steps; the copy of the current data
    // made before it goes through.
    bool currentKept = false;
    int steps = 0;
    // The callback first sees checks (done < 0), then the copy of the current data until done ==
    // total. After that come the steps of the copy into the open file: step 1 returns true and
    // step 2 returns false, so steps ends at 2.
    const auto stopMidway = [&](qint64 done, qint64 total) {
      if (done < 0) return true;  // a file being checked
      if (!currentKept) {
        currentKept = done == total;
        return true;
      }
      ++steps;
      return steps < 2;
    };
    EXPECT_THROW(TDbBackup::RestoreDatabase(file, stopMidway), EYlError);
    EXPECT_EQ(steps, 2) << "the copy had begun and was stopped before its end";
  }
  // On either engine, both the data and the connection's ability to write must survive the failed
  // restore.
  EXPECT_EQ(Fingerprint(), before);
  Db().Execute("insert into community(Id,Name)values(5,'仍可写')");
  EXPECT_EQ(Count("community"), 2);
}

TEST_P(BackupTest, FailingSecondBackupOfTheDayLeavesTheFirstFile) {
  AddLargeRow();
  UsePlan(TBackupSettings::EveryExit);
  TFixedClock today(QDateTime(QDate(2026, 12, 12), QTime(9, 0)));
  const QString file = AutoBackup();
  ASSERT_FALSE(file.isEmpty());
  const QByteArray first = Bytes(file);
  Db().Execute("insert into community(Id,Name)values(8,'晚些时候')");
  // A callback that refuses at the first step makes the second backup fail. The earlier file of
  // the same name must keep its bytes, and no temporary file may remain.
  EXPECT_THROW(TDbBackup::BackupDatabase(file, [](qint64, qint64) { return false; }), EYlError);
  EXPECT_EQ(Bytes(file), first);
  EXPECT_EQ(BackupFiles(), QStringList{"bak20261212.bak"});
}

TEST_P(BackupTest, OpenDatabaseFileIsNeitherSourceNorTarget) {
  if (IsPg()) GTEST_SKIP() << "a server database has no local file";
  // GetDataSource gives the path of the open local file.
  const QString live = Db().GetDataSource();
  const QString before = Fingerprint();
  EXPECT_THROW(TDbBackup::BackupDatabase(live), EYlError);
  const QFileInfo info(live);
  // The same file reached through a path containing ".." must also be recognised as the open file.
  EXPECT_THROW(TDbBackup::BackupDatabase(info.absolutePath() + "/../" + info.dir().dirName() + "/test.db"),
               EYlError)
      << live.toStdString();
  EXPECT_THROW(TDbBackup::RestoreDatabase(live), EYlError);
  EXPECT_EQ(Fingerprint(), before);
}

TEST_P(BackupTest, UniqueNamesNeverReplaceAFile) {
  const QString a = TDbBackup::UniqueFileName(Home(), "bak20261212_clear");
  Write(a, "1");
  const QString b = TDbBackup::UniqueFileName(Home(), "bak20261212_clear");
  EXPECT_NE(a, b);
  // The second name gets "_2" before the extension because the first name is taken.
  EXPECT_TRUE(b.endsWith(QLatin1String("bak20261212_clear_2.bak")));
}

// Another program's connection to the open local file (SQLite only).
class TOtherConnection {
 public:
  explicit TOtherConnection(const QString& file) {
    // The connection is registered under its own name so it stays separate from the program's
    // connection. The 5000 ms busy timeout lets it wait for locks.
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    m_db.setDatabaseName(file);
    m_db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    m_ok = m_db.open();
  }
  ~TOtherConnection() {
    // The connection is closed, then the handle dropped, then removeDatabase called, so no copy of
    // the connection is still in use when it is removed.
    m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_name);
  }
  bool Ok() const { return m_ok; }
  bool Exec(const QString& sql) {
    QSqlQuery q(m_db);
    return q.exec(sql);
  }

 private:
  QString m_name = QStringLiteral("other-program");
  QSqlDatabase m_db;
  bool m_ok = false;
};

class TLockWait {
 public:
  // SetLockWait returns the previous wait, which the destructor puts back when the scope ends.
  explicit TLockWait(int ms) : m_old(TDbBackup::SetLockWait(ms)) {}
  ~TLockWait() { TDbBackup::SetLockWait(m_old); }

 private:
  int m_old;
};

TEST_P(BackupTest, RestoreGivesUpOnAnotherProgramsWriteLockAndCanBeCancelledWhileWaiting) {
  if (IsPg()) GTEST_SKIP() << "a write lock on the local file";
  FillEveryTable();
  const QString file = File("lock.bak");
  TDbBackup::BackupDatabase(file);
  Db().Execute("delete from rooms");
  const QString before = Fingerprint();

  TOtherConnection other(Db().GetDataSource());
  ASSERT_TRUE(other.Ok());
  // "begin immediate" takes SQLite's write lock at once, and the open transaction holds it until
  // commit.
  ASSERT_TRUE(other.Exec("begin immediate"));
  ASSERT_TRUE(other.Exec("insert into community(Id,Name)values(50,'另一个程序')"));
  {
    // With a 400 ms wait, the restore must give up with an ordinary error, not a cancel, well
    // within 5 s.
    TLockWait wait(400);
    QElapsedTimer clock;
    clock.start();
    try {
      TDbBackup::RestoreDatabase(file);
      ADD_FAILURE() << "restored over a write lock";
    } catch (const EBackupCancelled&) {
      ADD_FAILURE() << "nobody cancelled";
    } catch (const EYlError& e) {
      EXPECT_TRUE(e.Message().contains(QStringLiteral("另一个程序正在使用数据文件")))
          << e.Message().toStdString();
      EXPECT_TRUE(e.Message().contains(QStringLiteral("数据未作任何改变"))) << e.Message().toStdString();
    }
    EXPECT_LT(clock.elapsed(), 5000);
  }
  EXPECT_EQ(Fingerprint(), before);

  // Waiting reports, so a cancel is honoured long before the wait runs out.
  {
    // The 60 s wait is cut short by the monitor, so the restore must end with EBackupCancelled
    // within 10 s.
    TLockWait wait(60000);
    QElapsedTimer clock;
    clock.start();
    // Cancels on the third report while the restore waits for the lock.
    class TCancelWhileWaiting : public TBackupMonitor {
     public:
      // Stage remembers the current stage text. Report counts only reports made while that text
      // mentions waiting, and returns false on the third.
      void Stage(const QString& text, bool) override { m_stage = text; }
      bool Report(qint64, qint64) override {
        if (m_stage.contains(QStringLiteral("等待"))) ++Waits;
        return Waits < 3;
      }
      int Waits = 0;

     private:
      QString m_stage;
    } monitor;
    const QStringList filesBefore = BackupFiles();
    EXPECT_THROW(TDbBackup::RestoreDatabase(file, monitor), EBackupCancelled);
    EXPECT_EQ(monitor.Waits, 3);
    EXPECT_LT(clock.elapsed(), 10000);
    EXPECT_EQ(BackupFiles(), filesBefore) << "a cancelled restore keeps no copy and no temporary file";
  }
  EXPECT_EQ(Fingerprint(), before);

  // Once the other program commits, the restore goes through.
  ASSERT_TRUE(other.Exec("commit"));
  // After the commit releases the lock, the same restore goes through.
  TDbBackup::RestoreDatabase(file);
  EXPECT_EQ(Count("community"), 1) << "the other program's row went with the data it replaced";
  EXPECT_GT(Count("rooms"), 0);
}

TEST_P(BackupTest, BackupFinishesWhileAnotherWorkstationKeepsSaving) {
  AddLargeRow();
  const int communities = Count("community");
  TDatabase peer;
  ASSERT_TRUE(ConnectPeer(peer));
  int reports = 0;
  int id = 100;
  // Every step of the copy sees another save by the other workstation.
  const auto saveBetweenSteps = [&](qint64, qint64) {
    peer.Execute(QStringLiteral("insert into community(Id,Name)values(:Id,'并发')"), {MakeParam("Id", ++id)});
    // Returning false at report 2000 would cancel the backup, so staying below that shows the copy
    // did not keep restarting.
    return ++reports < 2000;
  };
  const QString file = File("busy.bak");
  TDbBackup::BackupDatabase(file, saveBetweenSteps);
  EXPECT_LT(reports, 2000) << "the copy had to start again";
  EXPECT_GT(id, 100) << "the other workstation saved while the copy ran";
  EXPECT_EQ(TDbBackup::CheckFile(file), QString());

  // The backup holds the data of one moment: the saves before it, in order, none missing. The
  // local copy's moment is its start; pg_dump's is when it has connected.
  peer.SetConnected(false);
  TDbBackup::RestoreDatabase(file);
  const int saved = Count("community") - communities;
  if (!IsPg()) {
    // On SQLite, the copy's moment comes before the first callback insert, so none of the peer's
    // rows are in the backup.
    EXPECT_EQ(saved, 0);
  }
  EXPECT_LE(saved, id - 100);
  TRecordSet rs;
  rs.Open("select coalesce(max(Id), 100) from community where Id > 100");
  // The peer's Ids are 101 and up, and the backup holds saved of them. The highest Id equals 100 +
  // saved only if there is no gap; for example, 3 saved rows must be 101, 102 and 103.
  EXPECT_EQ(rs.Fields(0).AsInteger(), 100 + saved) << "a gap: the copy mixed two moments";
}

TEST_P(BackupTest, BackupWithAnotherPageSizeIsRestored) {
  if (IsPg()) GTEST_SKIP() << "page sizes are a property of the local file";
  FillEveryTable();
  AddLargeRow();
  const QString before = Fingerprint();
  const QString file = File("pages.bak");
  TDbBackup::BackupDatabase(file);
  // Runs the statements, split on ";", on a separate connection and returns the first value of the
  // last statement.
  const auto pragma = [](const QString& name, const QString& sql) {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("pages"));
    db.setDatabaseName(name);
    QVariant v;
    if (db.open()) {
      QSqlQuery q(db);
      for (const QString& s : sql.split(u';', Qt::SkipEmptyParts)) q.exec(s);
      if (q.next()) v = q.value(0);
    }
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("pages"));
    return v;
  };
  // As another installation with larger pages would have written it.
  EXPECT_EQ(pragma(file, "pragma page_size=8192;vacuum;pragma page_size").toInt(), 8192);
  EXPECT_EQ(TDbBackup::CheckFile(file), QString());
  QSqlQuery live(Db().Connection());
  ASSERT_TRUE(live.exec("pragma page_size") && live.next());
  const int livePageSize = live.value(0).toInt();
  live.finish();
  // The live page size must differ from 8192; otherwise the restore would need no conversion and
  // the test would show nothing.
  ASSERT_NE(livePageSize, 8192);

  Db().Execute("delete from rooms");
  Db().Execute("delete from report");
  TDbBackup::RestoreDatabase(file);
  EXPECT_EQ(Fingerprint(), before);
  ASSERT_TRUE(live.exec("pragma page_size") && live.next());
  // The restore must keep the live page size and the WAL journal mode.
  EXPECT_EQ(live.value(0).toInt(), livePageSize);
  live.finish();
  ASSERT_TRUE(live.exec("pragma journal_mode") && live.next());
  EXPECT_EQ(live.value(0).toString(), QStringLiteral("wal"));
  live.finish();
  EXPECT_EQ(QDir(QFileInfo(Db().GetDataSource()).absolutePath()).entryList({"*.tmp", "*.lock"}),
            QStringList())
      << "the converted copy is gone";
}

// Runs only as the second process of the test below: starts a backup of the file named in
// YLFMS_CHILD_DB to YLFMS_CHILD_TARGET and stays in its first step until it is killed.
TEST(BackupChild, StaysInTheMiddleOfABackup) {
  const QString db = qEnvironmentVariable("YLFMS_CHILD_DB");
  if (db.isEmpty()) GTEST_SKIP() << "the second process of TemporaryFilesOfKilledBackupsAreRemoved";
  TScriptedResponder msgs;
  TDataLayer layer;
  // The child gets its own responder, data layer and connection to the parent's database file.
  ASSERT_TRUE(TheDatabase().Connect(TConfiger::DefaultFileConnectionString(db)));
  TDbBackup::BackupDatabase(qEnvironmentVariable("YLFMS_CHILD_TARGET"), [](qint64, qint64) {
    // The callback sleeps at the first step, so the backup keeps its temporary file and lock until
    // the parent kills it.
    QThread::sleep(120);
    return false;
  });
}

TEST_P(BackupTest, TemporaryFilesOfKilledBackupsAreRemovedButNotThoseOfRunningOnes) {
  if (IsPg()) GTEST_SKIP() << "the temporary files are the same on both engines; one run suffices";
  AddLargeRow();
  const QString target = File("child.bak");
  QProcess child;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("YLFMS_CHILD_DB", Db().GetDataSource());
  env.insert("YLFMS_CHILD_TARGET", target);
  child.setProcessEnvironment(env);
  // Starts this same test binary filtered to the child test, which finds the database and target
  // through the environment.
  child.start(QCoreApplication::applicationFilePath(),
              {"--gtest_filter=BackupChild.StaysInTheMiddleOfABackup"});
  ASSERT_TRUE(child.waitForStarted());
  const QDir home(Home());
  const QStringList pattern{"child.bak.ylfms-*.tmp"};
  QElapsedTimer clock;
  clock.start();
  while (home.entryList(pattern).isEmpty() && clock.elapsed() < 30000) QThread::msleep(20);
  const QStringList temps = home.entryList(pattern);
  ASSERT_EQ(temps.size(), 1) << child.readAllStandardOutput().toStdString();
  const QString temp = home.filePath(temps.constFirst());
  // The running backup keeps a .lock file next to its temporary file.
  ASSERT_TRUE(QFileInfo::exists(temp + ".lock"));

  // Files that only look alike are someone else's.
  const QStringList others{"child.bak.ylfms-1234.tmp", "notes.tmp", "x.bak.a1b2c3.tmp",
                           "y.ylfms-0123abcd.tmp.txt", "z.ylfms-0123ABCD.tmp"};
  for (const QString& name : others) Write(home.filePath(name), "someone else's");

  // While the child holds its lock, the cleanup removes nothing.
  EXPECT_EQ(TDbBackup::RemoveStaleTemporaryFiles(Home()), QStringList())
      << "the running backup holds its lock";
  EXPECT_TRUE(QFileInfo::exists(temp));

  child.kill();
  ASSERT_TRUE(child.waitForFinished());
  EXPECT_TRUE(QFileInfo::exists(temp)) << "a killed backup leaves its temporary file";

  // The next backup clears it away, and nothing else.
  TDbBackup::BackupDatabase(File("next.bak"));
  EXPECT_FALSE(QFileInfo::exists(temp));
  EXPECT_FALSE(QFileInfo::exists(temp + ".lock"));
  EXPECT_FALSE(QFileInfo::exists(target)) << "the killed backup wrote no target";
  for (const QString& name : others)
    EXPECT_TRUE(QFileInfo::exists(home.filePath(name))) << name.toStdString();
  EXPECT_EQ(TDbBackup::CheckFile(File("next.bak")), QString());
}

}  // namespace
