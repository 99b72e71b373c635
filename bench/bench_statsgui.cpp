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

#include "data/tclock.h"
#include "data/tdatabase.h"
#include "data/trecordset.h"
#include "data/tschema.h"
#include "forms/tfaretotalfrm.h"
#include "forms/trectotalfrm.h"
#include "forms/tstatchartview.h"
#include "framework/tyldbgrid.h"
#include "maint/tdemoscale.h"
#include "statsestate.h"
#include "tots/thousesum.h"
#include "tots/titemrecset.h"
#include "tots/troomrecset.h"
#include "tots/troomsum.h"

namespace {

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
  TDataLayer layer;
  const QList<TEngineRun> runs = StatsEstateRuns();

  RegisterOnEstates(
      runs,
      {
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
          {"CollectionPerItem/ScreenWithChart",
           [](benchmark::State& s) { Screen<TRecTotalFrm>(s, 1, true); }},
      });
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
