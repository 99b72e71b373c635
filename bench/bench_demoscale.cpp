// The large estate generator, on SQLite and (when YLFMS_TEST_PG holds a connection string) on
// PostgreSQL:
//  - the demo estate of "ylfms --demo-data" (about 400 rooms), its bills and receipts, timed by step;
//  - the whole estate at scale YLFMS_BENCH_SCALE (default 50: about 20,000 rooms and 1,000,000
//    charges), once per engine into a fresh schema;
//  - its write path alone: 500,000 bill lines through TBulkInsert, beside the same rows written
//    with bare QSqlQuery (the same multi-row statement prepared once, and one prepared single-row
//    insert per row), each in one transaction.
//   build/bench/bench_demoscale [--benchmark_filter=...]
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "benchengines.h"
#include "data/sqldialect.h"
#include "data/tbulkinsert.h"
#include "data/tclock.h"
#include "data/tdatabase.h"
#include "data/tschema.h"
#include "maint/tdemobills.h"
#include "maint/tdemoestate.h"
#include "maint/tdemoreceipts.h"
#include "maint/tdemoscale.h"

namespace {

constexpr int Lines = 500000;
const QStringList Columns{"dlId", "MastId", "RoomId", "Price", "Fund", "Posdate1", "Posdate2", "Payline"};

void FreshSchema() {
  TDatabase& db = TheDatabase();
  if (db.Engine() == TSqlEngine::PostgreSQL) {
    db.Execute("drop schema if exists ylbench_scale cascade");
    db.Execute("create schema ylbench_scale");
    db.Execute("set search_path to ylbench_scale");
    TSchema::Create(db);
    return;
  }
  // A new file: the old one is removed with its write-ahead log.
  const QString connection = db.ConnectionString();
  const QString file = db.GetDataSource();
  db.SetConnected(false);
  for (const char* suffix : {"", "-wal", "-shm"}) QFile::remove(file + suffix);
  if (!db.Connect(connection)) qFatal("cannot reopen %s", qPrintable(file));
  TSchema::Create(db);
}

// The values of bill line i, as the data layer binds them (dates as text).
void LineValues(int i, QVector<QVariant>& out) {
  static const QString from = QDateTime(QDate(2012, 3, 1), QTime(0, 0)).toString("yyyy-MM-dd HH:mm:ss");
  static const QString to = QDateTime(QDate(2012, 3, 31), QTime(0, 0)).toString("yyyy-MM-dd HH:mm:ss");
  static const QString due = QDateTime(QDate(2012, 4, 30), QTime(0, 0)).toString("yyyy-MM-dd HH:mm:ss");
  out = {i, 1 + i / 20000, 1 + i % 20000, 1.2, 100.0 + i % 97 * 0.35, from, to, due};
}

void EmptyLines() {
  TheDatabase().Execute("delete from faredls");
}

// Lines from..Lines, one prepared single-row insert each.
void InsertOneByOne(int from, benchmark::State& state) {
  QVector<QVariant> v;
  QSqlQuery one(TheDatabase().Connection());
  one.prepare("insert into faredls(" + Columns.join(',') + ")values(?,?,?,?,?,?,?,?)");
  for (int i = from; i <= Lines; ++i) {
    LineValues(i, v);
    for (int c = 0; c < v.size(); ++c) one.bindValue(c, v[c]);
    if (!one.exec()) state.SkipWithError(qPrintable(one.lastError().text()));
  }
}

// Each iteration writes all lines into an emptied table in one transaction; only the writing is
// timed.
template <class TWrite>
void TimeLines(benchmark::State& state, TWrite write) {
  for (auto _ : state) {
    state.PauseTiming();
    EmptyLines();
    state.ResumeTiming();
    TTransaction tx(TheDatabase());
    write();
    tx.Commit();
  }
  state.SetItemsProcessed(state.iterations() * Lines);
}

void Generate(benchmark::State& state) {
  const int scale = qEnvironmentVariableIntValue("YLFMS_BENCH_SCALE") > 0
                        ? qEnvironmentVariableIntValue("YLFMS_BENCH_SCALE")
                        : 50;
  for (auto _ : state) {
    state.PauseTiming();
    FreshSchema();
    state.ResumeTiming();
    TDemoScale::TOptions o;
    o.Scale = scale;
    o.Today = QDate(2013, 3, 15);
    TDemoScale::TSummary s;
    QString message;
    if (!TDemoScale::Fill(message, o, &s)) state.SkipWithError(qPrintable(message));
    state.counters["rooms"] = s.Rooms;
    state.counters["charges"] = double(s.Charges());
    state.counters["paid"] = double(s.ReceiptLines);
    state.counters["receipts"] = double(s.Receipts);
  }
}

// What "ylfms --demo-data" does, step by step: the estate, its bills, its receipts (each receipt
// through the program's own save, with its checks, one transaction each).
void DemoData(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    FreshSchema();
    const TFixedClock clock(QDateTime(QDate(2013, 3, 15), QTime(10, 0)));
    state.ResumeTiming();
    QElapsedTimer step;
    QString message;
    step.start();
    if (!TDemoEstate::Fill(message)) state.SkipWithError(qPrintable(message));
    state.counters["estate_s"] = step.restart() / 1000.0;
    if (!TDemoBills::Fill(message)) state.SkipWithError(qPrintable(message));
    state.counters["bills_s"] = step.restart() / 1000.0;
    TDemoReceipts::TSummary s;
    if (!TDemoReceipts::Fill(message, QDate(), &s)) state.SkipWithError(qPrintable(message));
    state.counters["receipts_s"] = step.restart() / 1000.0;
    state.counters["receipts"] = s.Receipts;
    state.counters["lines"] = s.Lines;
  }
}

void BulkLines(benchmark::State& state) {
  TimeLines(state, [] {
    QVector<QVariant> v;
    TBulkInsert lines("faredls", Columns);
    for (int i = 1; i <= Lines; ++i) {
      LineValues(i, v);
      lines.Add({v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]});
    }
    lines.Flush();
  });
}

// The multi-row statement TBulkInsert writes, prepared once on a bare QSqlQuery; the rest row by row.
void BareMultiRowLines(benchmark::State& state) {
  const int rows = 990 / int(Columns.size());
  QString sql = "insert into faredls(" + Columns.join(',') + ")values";
  for (int r = 0; r < rows; ++r) {
    sql += r ? ",(" : "(";
    for (int c = 0; c < Columns.size(); ++c) sql += (c ? ",?" : "?");
    sql += ')';
  }
  TimeLines(state, [&] {
    QVector<QVariant> v;
    QSqlQuery q(TheDatabase().Connection());
    if (!q.prepare(sql)) state.SkipWithError(qPrintable(q.lastError().text()));
    int i = 1;
    for (; i + rows - 1 <= Lines; i += rows) {
      for (int r = 0; r < rows; ++r) {
        LineValues(i + r, v);
        for (int c = 0; c < v.size(); ++c) q.bindValue(r * int(Columns.size()) + c, v[c]);
      }
      if (!q.exec()) state.SkipWithError(qPrintable(q.lastError().text()));
    }
    InsertOneByOne(i, state);
  });
}

// One prepared single-row insert per row.
void BareRowByRowLines(benchmark::State& state) {
  TimeLines(state, [&] { InsertOneByOne(1, state); });
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  QTemporaryDir dir;
  const QList<TEngineRun> runs = BenchEngines(dir.filePath("scale.db"));
  TDataLayer layer;
  using TBody = void (*)(benchmark::State&);
  const std::pair<const char*, TBody> bodies[] = {
      {"DemoData/EstateBillsReceipts", DemoData},
      {"DemoScale/Generate", Generate},
      {"DemoScale/BulkInsert500kLines", BulkLines},
      {"DemoScale/BareMultiRow500kLines", BareMultiRowLines},
      {"DemoScale/BareRowByRow500kLines", BareRowByRowLines},
  };
  for (const TEngineRun& run : runs) {
    for (const auto& [name, body] : bodies) {
      const QString conn = run.Connection;
      benchmark::RegisterBenchmark((run.Name + "/" + name).toStdString().c_str(),
                                   [conn, body](benchmark::State& state) {
                                     if (TheDatabase().ConnectionString() != conn) {
                                       if (!TheDatabase().Connect(conn)) {
                                         state.SkipWithError("no connection");
                                         return;
                                       }
                                       FreshSchema();
                                     }
                                     body(state);
                                   })
          ->Unit(benchmark::kSecond)
          ->Iterations(1);
    }
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
