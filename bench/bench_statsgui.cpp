// The statistics screens over a large estate, offscreen: "查找" on each view of the fee summary and
// the collection analysis (the computation under its progress dialog, the grid bound to the new
// rows and painted, and for the chart views the chart redrawn and painted), beside the same
// table's Compute alone. The difference is what the screen adds.
//
// The estate is the one bench_stats measures (the program's scale generator at
// YLFMS_BENCH_SCALE, default 50: about 20,000 rooms and 1,000,000 charges, billed for the twelve
// months before 2024-06, the business clock in May 2024), kept between runs in YLFMS_BENCH_CACHE
// (default the temporary folder) and shared with bench_stats. SQLite always, PostgreSQL when
// YLFMS_TEST_PG holds a connection string.
//   build/bench/bench_statsgui [--benchmark_filter=...]
#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>

#include "benchengines.h"
#include "data/tclock.h"
#include "data/tdatabase.h"
#include "data/trecordset.h"
#include "data/tschema.h"
#include "forms/tfaretotalfrm.h"
#include "forms/trectotalfrm.h"
#include "forms/tstatchartview.h"
#include "framework/tyldbgrid.h"
#include "maint/tdemoscale.h"
#include "tots/thousesum.h"
#include "tots/titemrecset.h"
#include "tots/troomrecset.h"
#include "tots/troomsum.h"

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
  fprintf(stderr, "generated %d rooms, %lld charges in %.0f s\n", s.Rooms, s.Charges(), t.elapsed() / 1000.0);
}

// Opens the engine's estate (the file or schema bench_stats keeps), generating it when missing.
bool OpenEstate(const TEngineRun& run) {
  TDatabase& db = TheDatabase();
  if (run.Name == "SQLite") {
    const QString file = db.ConnectionValue(run.Connection, "Data Source");
    const bool existed = QFile::exists(file);
    if (!db.Connect(run.Connection)) return false;
    if (existed && Rooms() > 0) return true;
    if (existed) {  // a generation that stopped left an empty schema
      db.SetConnected(false);
      for (const char* suffix : {"", "-wal", "-shm"}) QFile::remove(file + suffix);
      if (!db.Connect(run.Connection)) return false;
    }
    TSchema::Create(db);
    Generate();
    return true;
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

// The table's Compute alone, bound to nothing.
template <class TSet>
void TableOnly(benchmark::State& state) {
  TFixedClock clock(ComputedAt);
  TSet set;
  for (auto _ : state)
    if (!set.Compute()) state.SkipWithError(qPrintable(set.ErrorText()));
  state.counters["rows"] = set.RecordCount();
}

// "查找" on a view of a shown screen, then the window painted as it now looks.
template <class TFrm>
void Screen(benchmark::State& state, int view, bool chart) {
  TFixedClock clock(ComputedAt);
  TFrm frm;
  frm.resize(1400, 820);
  frm.show();
  frm.SelectView(view);
  frm.actChart1->setChecked(chart);
  QApplication::processEvents();
  for (auto _ : state) {
    frm.Button1->click();
    frm.repaint();
  }
  if (!frm.Table(view) || frm.Table(view)->RecordCount() == 0) state.SkipWithError("nothing computed");
  state.counters["rows"] = frm.Table(view) ? frm.Table(view)->RecordCount() : 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  const QString cache = qEnvironmentVariableIsEmpty("YLFMS_BENCH_CACHE")
                            ? QDir::tempPath()
                            : qEnvironmentVariable("YLFMS_BENCH_CACHE");
  QDir().mkpath(cache);
  const QList<TEngineRun> runs =
      BenchEngines(QDir(cache).filePath(QStringLiteral("ylfms-bench-stats-s%1.db").arg(Scale())));
  TDataLayer layer;
  for (const TEngineRun& run : runs)
    if (!OpenEstate(run)) return 1;

  using TBody = std::function<void(benchmark::State&)>;
  const std::pair<const char*, TBody> bodies[] = {
      {"FeeSummaryPerRoom/TRoomSum", TableOnly<TRoomSum>},
      {"FeeSummaryPerRoom/Screen", [](benchmark::State& s) { Screen<TFareTotalFrm>(s, 0, false); }},
      {"FeeSummaryPerBuilding/THouseSum", TableOnly<THouseSum>},
      {"FeeSummaryPerBuilding/Screen", [](benchmark::State& s) { Screen<TFareTotalFrm>(s, 1, false); }},
      {"FeeSummaryPerBuilding/ScreenWithChart",
       [](benchmark::State& s) { Screen<TFareTotalFrm>(s, 1, true); }},
      {"CollectionPerRoom/TRoomrecSet", TableOnly<TRoomrecSet>},
      {"CollectionPerRoom/Screen", [](benchmark::State& s) { Screen<TRecTotalFrm>(s, 0, false); }},
      {"CollectionPerItem/TItemrecSet", TableOnly<TItemrecSet>},
      {"CollectionPerItem/Screen", [](benchmark::State& s) { Screen<TRecTotalFrm>(s, 1, false); }},
      {"CollectionPerItem/ScreenWithChart", [](benchmark::State& s) { Screen<TRecTotalFrm>(s, 1, true); }},
  };
  for (const TEngineRun& run : runs) {
    for (const auto& [name, body] : bodies) {
      const TEngineRun r = run;
      const TBody b = body;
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
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
