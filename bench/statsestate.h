// The large estate the statistics benchmarks share: the program's scale generator at
// YLFMS_BENCH_SCALE (default 50: about 20,000 rooms and 1,000,000 charges, billed for the twelve
// months before 2024-06, the business clock in May 2024), kept between runs in YLFMS_BENCH_CACHE
// (default the temporary folder): a file for SQLite, a schema for PostgreSQL.
#pragma once

#include <benchmark/benchmark.h>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <functional>

#include "benchengines.h"
#include "data/tclock.h"
#include "data/tdatabase.h"
#include "data/trecordset.h"
#include "data/tschema.h"
#include "maint/tdemoscale.h"

namespace {

const QDate GeneratedOn(2024, 6, 15);
const QDateTime ComputedAt(QDate(2024, 5, 20), QTime(10, 0));

int Scale() {
  const int s = qEnvironmentVariableIntValue("YLFMS_BENCH_SCALE");
  return s > 0 ? s : 50;
}

int Rooms() {
  TRecordSet rs;
  return rs.Open("select count(*) from rooms") == 1 ? rs.Fields(0).AsInteger() : -1;
}

void Generate() {
  QElapsedTimer t;
  t.start();
  TDemoScale::TOptions o;
  o.Scale = Scale();
  o.Today = GeneratedOn;
  TDemoScale::TSummary s;
  QString message;
  if (!TDemoScale::Fill(message, o, &s)) qFatal("%s", qPrintable(message));
  TheDatabase().Execute("analyze");
  fprintf(stderr, "generated %d rooms, %lld charges (%lld paid) in %.0f s\n", s.Rooms, s.Charges(),
          s.ReceiptLines, t.elapsed() / 1000.0);
}

// Opens the engine's cached estate, generating it when it is missing or incomplete.
bool OpenEstate(const TEngineRun& run) {
  TDatabase& db = TheDatabase();
  if (run.Name == "SQLite") {
    const QString file = db.ConnectionValue(run.Connection, "Data Source");
    if (!QFile::exists(file)) {
      if (!db.Connect(run.Connection)) return false;
      TSchema::Create(db);
      Generate();
      return true;
    }
    if (!db.Connect(run.Connection)) return false;
    if (Rooms() > 0) return true;
    // A run that stopped while generating left an empty schema (everything is one transaction).
    db.SetConnected(false);
    for (const char* suffix : {"", "-wal", "-shm"}) QFile::remove(file + suffix);
    return OpenEstate(run);
  }
  if (!db.Connect(run.Connection)) return false;
  const QString schema = QStringLiteral("ylbench_stats_%1").arg(Scale());
  db.Execute(QStringLiteral("create schema if not exists %1").arg(schema));
  db.Execute(QStringLiteral("set search_path to %1").arg(schema));
  if (TSchema::Exists(db) && Rooms() > 0) return true;
  db.Execute(QStringLiteral("drop schema %1 cascade").arg(schema));
  db.Execute(QStringLiteral("create schema %1").arg(schema));
  db.Execute(QStringLiteral("set search_path to %1").arg(schema));
  TSchema::Create(db);
  Generate();
  return true;
}

// The engines with their cached estates, opened (or generated) once before any benchmark runs.
QList<TEngineRun> StatsEstateRuns() {
  const QString cache = qEnvironmentVariableIsEmpty("YLFMS_BENCH_CACHE")
                            ? QDir::tempPath()
                            : qEnvironmentVariable("YLFMS_BENCH_CACHE");
  QDir().mkpath(cache);
  const QList<TEngineRun> runs =
      BenchEngines(QDir(cache).filePath(QStringLiteral("ylfms-bench-stats-s%1.db").arg(Scale())));
  for (const TEngineRun& run : runs)
    if (!OpenEstate(run)) qFatal("the estate of %s could not be opened", qPrintable(run.Name));
  return runs;
}

using TEstateBody = std::function<void(benchmark::State&)>;

// Registers each body once per engine, as "<engine>/<name>": five single computations each.
void RegisterOnEstates(const QList<TEngineRun>& runs,
                       const QList<std::pair<const char*, TEstateBody>>& bodies) {
  for (const TEngineRun& run : runs) {
    for (const auto& [name, body] : bodies) {
      const TEngineRun r = run;
      const TEstateBody b = body;
      benchmark::RegisterBenchmark((run.Name + "/" + name).toStdString().c_str(),
                                   [r, b](benchmark::State& state) {
                                     if (TheDatabase().ConnectionString() != r.Connection && !OpenEstate(r)) {
                                       state.SkipWithError("no connection");
                                       return;
                                     }
                                     b(state);
                                   })
          ->Unit(benchmark::kMillisecond)
          ->Iterations(1)
          ->Repetitions(5)
          ->ReportAggregatesOnly(true);
    }
  }
}

}  // namespace
