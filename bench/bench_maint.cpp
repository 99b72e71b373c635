// Backup, restore and data initialisation against the bare tools and statements, on SQLite and
// (when YLFMS_TEST_PG holds a connection string) on PostgreSQL, in a schema of its own.
//   build/bench/bench_maint [--benchmark_filter=...]
// Backup and restore run on a 20,000-room estate with a year of bill lines and readings; the
// clearing of the wide scope on the estate with 1,000,000 charges.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "data/eylerror.h"
#include "data/tdatabase.h"
#include "data/tschema.h"
#include "maint/tdataclearer.h"
#include "maint/tdbbackup.h"

namespace {

// Each room gets one meter, one sale and one check-in, and main asks for Rooms * Months = 240,000
// bill lines and 240,000 readings but only Rooms (20,000) shares.
constexpr int Rooms = 20000;
constexpr int Months = 12;

// Points at the QTemporaryDir owned by main, so it is valid only while main runs; every backup and
// restore file goes there.
QTemporaryDir* g_dir = nullptr;
QString g_sqliteConn;
QString g_pgConn;
QString g_schema;

// Reads the engine of whatever connection is current, so Series and Fill depend on Connect having
// been called first.
bool IsPg() {
  return TheDatabase().Engine() == TSqlEngine::PostgreSQL;
}

// Throws rather than returning false; the message carries the failing statement, and main catches
// it for the setup and cleanup steps.
void Plain(const QString& sql) {
  QSqlQuery q(TheDatabase().Connection());
  if (!q.exec(sql)) throw EYlError(q.lastError().text() + "\n" + sql);
}

// "select <expr> from <1..n as i>" for the engine at hand.
QString Series(int n) {
  // Both forms yield one integer column i under the alias g, so Series(3) gives the rows 1, 2, 3
  // on either engine.
  return IsPg() ? QStringLiteral("generate_series(1,%1) as g(i)").arg(n)
                : QStringLiteral(
                      "(with recursive s(i) as (select 1 union all select i+1 from s where i<%1) "
                      "select i from s) as g")
                      .arg(n);
}

// All inserts share one transaction, so a throw partway leaves the commit unreached.
void Fill(int lines, int readings, int shares) {
  QSqlDatabase c = TheDatabase().Connection();
  c.transaction();
  Plain("insert into community(Id,Name) select i, '小区'||cast(i as text) from " + Series(10));
  // Rooms / 100 = 200 houses, and (i-1)/20+1 gives 20 houses per community: houses 1..20 go to
  // community 1 and 181..200 to community 10.
  Plain(
      "insert into houses(Id,Name,CommunityId,Units,Floors) select i, cast(i as text)||'号楼', (i-1)/20+1, "
      "2, 18 "
      "from " +
      Series(Rooms / 100));
  // (i-1)/100+1 puts 100 rooms in each house: room 100 is in house 1 and room 20,000 in house 200.
  Plain(
      "insert into rooms(Id,Name,HouseId,UnitNo,FloorNo,Roomtype,Orientation,BuildArea,UseArea) select i, "
      "cast(100+i%2000 as text), (i-1)/100+1, '1', i%18+1, '三室两厅', '南北', 80+i%50*0.5, 60+i%40*0.5 "
      "from " +
      Series(Rooms));
  Plain(
      "insert into sales(Id,RoomId,ContNo,OwnerName,OwnerTel) select i, i, 'HT'||cast(i as text), '业主', "
      "'13800000000' from " +
      Series(Rooms));
  Plain("insert into checkins(Id,RoomId,Name,Linktel) select i, i, '住户', '0571-88880000' from " +
        Series(Rooms));
  Plain(
      "insert into fareitems(Id,Name,KindId,Price,Periods,FineRate) select i, '收费'||cast(i as text), i, "
      "1.2, 1, "
      "0.0003 from " +
      Series(3));
  Plain(
      "insert into meters(Id,Code,ItemId,RoomId,ShareStyleId) select i, 'M'||cast(i as text), 2, i, 1 from " +
      Series(Rooms));
  // One bill header per Rooms lines, plus one: 240,000 lines give 13 bills and 600,000 give 31.
  Plain(
      "insert into farebill(Id,Code,Title,FareId,Billman) select i, 'SF'||cast(2600+i as text), '物业费', 1, "
      "'sa' "
      "from " +
      Series(lines / Rooms + 1));
  Plain(QStringLiteral(
            "insert into faredls(dlId,MastId,RoomId,Price,Fund) select i, (i-1)/%1+1, (i-1)%%1+1, 1.2, "
            "100.5 from ")
            .arg(Rooms) +
        Series(lines));
  Plain(QStringLiteral("insert into meterpos(Id,MeterId,PrePos,ThePos,UsePos,Price,Fund,Readman) select i, "
                       "(i-1)%%1+1, 10, 20, 10, 3.5, 35, 'sa' from ")
            .arg(Rooms) +
        Series(readings));
  // PosId = i ties share i to reading i, so shares must not exceed readings.
  Plain(QStringLiteral(
            "insert into meterposhare(Id,PosId,RoomId,QtyShare,FundShare) select i, i, (i-1)%%1+1, 1, "
            "3.5 from ")
            .arg(Rooms) +
        Series(shares));
  c.commit();
}

// The search path is set after every connect because a fresh PostgreSQL connection does not keep
// the schema chosen on an earlier one.
void Connect(bool pg) {
  if (!TheDatabase().Connect(pg ? g_pgConn : g_sqliteConn)) throw EYlError("connect failed");
  if (pg) Plain("set search_path to " + g_schema);
}

void MakeDatabase(bool pg, int lines, int readings, int shares) {
  Connect(pg);
  if (pg) {
    // PostgreSQL starts over by dropping and recreating the schema.
    Plain("drop schema if exists " + g_schema + " cascade");
    Plain("create schema " + g_schema);
    Plain("set search_path to " + g_schema);
  } else {
    // SQLite starts over by disconnecting and deleting the file with its -wal and -shm side files;
    // the reconnect then opens an empty file.
    TheDatabase().SetConnected(false);
    for (const char* suffix : {"", "-wal", "-shm"})
      QFile::remove(TheDatabase().GetDataSource() + QString::fromLatin1(suffix));
    Connect(false);
  }
  TSchema::Create(TheDatabase());
  Fill(lines, readings, shares);
  // The truncating checkpoint moves the WAL into the main file, so the file copied by backups
  // holds all the filled rows.
  if (!pg) Plain("pragma wal_checkpoint(truncate)");
}

// Passes the current connection's details through the libpq variables, so pg_dump and pg_restore
// reach the same database without connection arguments. Starting from the system environment keeps
// PATH for finding the tools.
QProcessEnvironment PgEnv() {
  const QSqlDatabase db = TheDatabase().Connection();
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("PGHOST", db.hostName());
  env.insert("PGPORT", QString::number(db.port()));
  env.insert("PGUSER", db.userName());
  env.insert("PGPASSWORD", db.password());
  env.insert("PGDATABASE", db.databaseName());
  return env;
}

void RunBare(benchmark::State& state, const QString& program, const QStringList& args) {
  QProcess p;
  p.setProcessEnvironment(PgEnv());
  p.start(program, args);
  // The wait is capped at 600,000 ms (ten minutes). A timeout or a nonzero exit marks the
  // benchmark as skipped, with the tool's stderr as the reason.
  if (!p.waitForFinished(600000) || p.exitCode() != 0)
    state.SkipWithError(p.readAllStandardError().constData());
}

QString Target(const char* name) {
  return g_dir->filePath(QString::fromLatin1(name));
}

void Backup(benchmark::State& state, bool pg) {
  Connect(pg);
  for (auto _ : state) {
    try {
      TDbBackup::BackupDatabase(Target("ylfms.bak"));
    } catch (const EYlError& e) {
      state.SkipWithError(e.what());
    }
  }
  // Taken once after the loop from the last file written, in decimal megabytes (1e6 bytes).
  state.counters["MB"] = QFileInfo(Target("ylfms.bak")).size() / 1e6;
}

void BackupBare(benchmark::State& state, bool pg) {
  Connect(pg);
  for (auto _ : state) {
    // Deleted before each run, so every iteration writes a complete new file.
    QFile::remove(Target("bare.bak"));
    if (pg)
      RunBare(state, "pg_dump", {"-Fc", "-n", g_schema, "-f", Target("bare.bak")});
    else
      RunBare(state, "sqlite3", {TheDatabase().GetDataSource(), ".backup '" + Target("bare.bak") + "'"});
  }
}

void Restore(benchmark::State& state, bool pg) {
  Connect(pg);
  // The source backup is written once, before the timed loop, and each iteration restores that
  // same file.
  TDbBackup::BackupDatabase(Target("source.bak"));
  for (auto _ : state) {
    try {
      const QString kept = TDbBackup::RestoreDatabase(Target("source.bak"));
      // The file RestoreDatabase returns is deleted with timing paused, so the removal is not
      // measured and files do not pile up across iterations.
      state.PauseTiming();
      QFile::remove(kept);
      state.ResumeTiming();
    } catch (const EYlError& e) {
      state.SkipWithError(e.what());
    }
  }
}

void RestoreBare(benchmark::State& state, bool pg) {
  Connect(pg);
  TDbBackup::BackupDatabase(Target("source.bak"));
  for (auto _ : state) {
    if (pg) {
      // --clean --if-exists drops the objects before recreating them, and --single-transaction
      // makes each restore all or nothing.
      RunBare(state, "pg_restore",
              {"--clean", "--if-exists", "--single-transaction", "--no-owner", "-d",
               TheDatabase().Connection().databaseName(), Target("source.bak")});
    } else {
      const QString live = TheDatabase().GetDataSource();
      // Disconnects so the sqlite3 process can write over the live file; the reconnect is left out
      // of the timing.
      TheDatabase().SetConnected(false);
      RunBare(state, "sqlite3", {live, ".restore '" + Target("source.bak") + "'"});
      state.PauseTiming();
      TheDatabase().SetConnected(true);
      state.ResumeTiming();
    }
  }
}

// The wide scope: deletes of the tables in one transaction (the backup before it is measured by
// the backup figures).
void ClearWide(benchmark::State& state, bool pg, bool bare) {
  Connect(pg);
  for (auto _ : state) {
    state.PauseTiming();
    // Clearing destroys the data, so each iteration rebuilds the database untimed: 600,000 bill
    // lines, 300,000 readings and 100,000 shares, 1,000,000 rows in all.
    MakeDatabase(pg, 600000, 300000, 100000);
    state.ResumeTiming();
    if (bare) {
      QSqlDatabase c = TheDatabase().Connection();
      c.transaction();
      const QStringList tables = TDataClearer::Tables(TDataClearer::Wide);
      // On PostgreSQL every table is locked up front, inside the same transaction as the deletes.
      if (pg) Plain("lock table " + tables.join(", ") + " in access exclusive mode");
      for (const QString& t : tables) Plain("delete from " + t);
      c.commit();
    } else {
      TDataClearer::ClearTables(TDataClearer::Wide);
    }
  }
}

void Register(const QString& engine, bool pg) {
  // Builds names such as "Backup/ylfms/SQLite".
  auto name = [&](const char* what) { return (QStringLiteral("%1/%2").arg(what, engine)).toStdString(); };
  // Fixed iteration counts hold the slow runs down: 5 for backups, 3 for restores and 2 for the
  // clears, each of which rebuilds the estate.
  benchmark::RegisterBenchmark(name("Backup/ylfms").c_str(), [pg](benchmark::State& s) { Backup(s, pg); })
      ->Unit(benchmark::kMillisecond)
      ->Iterations(5);
  benchmark::RegisterBenchmark(name("Backup/bare").c_str(), [pg](benchmark::State& s) { BackupBare(s, pg); })
      ->Unit(benchmark::kMillisecond)
      ->Iterations(5);
  benchmark::RegisterBenchmark(name("Restore/ylfms").c_str(), [pg](benchmark::State& s) { Restore(s, pg); })
      ->Unit(benchmark::kMillisecond)
      ->Iterations(3);
  benchmark::RegisterBenchmark(name("Restore/bare").c_str(),
                               [pg](benchmark::State& s) { RestoreBare(s, pg); })
      ->Unit(benchmark::kMillisecond)
      ->Iterations(3);
  benchmark::RegisterBenchmark(name("ClearWide1M/ylfms").c_str(),
                               [pg](benchmark::State& s) { ClearWide(s, pg, false); })
      ->Unit(benchmark::kMillisecond)
      ->Iterations(2);
  benchmark::RegisterBenchmark(name("ClearWide1M/bare").c_str(),
                               [pg](benchmark::State& s) { ClearWide(s, pg, true); })
      ->Unit(benchmark::kMillisecond)
      ->Iterations(2);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  QTemporaryDir dir;
  g_dir = &dir;
  // YLFMS_HOME is set to the temporary directory before any database work is done.
  qputenv("YLFMS_HOME", dir.path().toLocal8Bit());
  g_sqliteConn = "Provider=SQLite;Data Source=" + dir.filePath("bench.db") + ";";
  g_pgConn = qEnvironmentVariable("YLFMS_TEST_PG");
  // The process id in the schema name keeps runs that share one PostgreSQL database apart.
  g_schema = QStringLiteral("ylb_maint_%1").arg(QCoreApplication::applicationPid());

  TDataLayer layer;
  try {
    // Both estates are built before registration. Each benchmark reconnects on its own, so the
    // engine left connected by setup does not matter.
    MakeDatabase(false, Rooms * Months, Rooms * Months, Rooms);
    Register("SQLite", false);
    if (!g_pgConn.isEmpty()) {
      MakeDatabase(true, Rooms * Months, Rooms * Months, Rooms);
      Register("PostgreSQL", true);
    }
    benchmark::RunSpecifiedBenchmarks();
    // Only the PostgreSQL schema needs dropping; the SQLite file goes with the temporary
    // directory.
    if (!g_pgConn.isEmpty()) {
      Connect(true);
      Plain("drop schema if exists " + g_schema + " cascade");
    }
  } catch (const EYlError& e) {
    // Any setup or cleanup failure ends with exit code 1, skipping benchmark::Shutdown.
    fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  benchmark::Shutdown();
  return 0;
}
