// The screens' long work over the large estate, offscreen, as a clerk meets it: the fee query of
// every unpaid charge, of the unpaid charges of one fee item, the spreadsheet export of the
// large grid, a one-room query after the large one, saving a bill of every room and a backup. Each reports
// its time, the longest stretch in which the event loop did not run (a 5 ms timer that notes the
// widest gap between its ticks) and the memory the process holds after the work and after the
// window has closed.
//
// The estate is the one bench_stats measures (YLFMS_BENCH_SCALE, default 50; cached in
// YLFMS_BENCH_CACHE). SQLite always, PostgreSQL when YLFMS_TEST_PG holds a connection string.
//   build/bench/bench_screens [--benchmark_filter=...]
// Five runs of each (the aggregates reported), one iteration per run.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include "bizs/tfarebill.h"
#include "bizs/tfarequery.h"
#include "data/tcustomwhere.h"
#include "data/toperator.h"
#include "data/txlsxexport.h"
#include "forms/tbackupprogress.h"
#include "forms/tfarebillfrm.h"
#include "forms/tfarequeryfrm.h"
#include "framework/texportprogress.h"
#include "framework/tyledit.h"
#include "framework/tylgridcx.h"
#include "statsestate.h"
#include "uis/tcombobox.h"

namespace {

// The widest gap between the ticks of a 5 ms timer while it lives: how long the event loop
// stood still at most.
class TStallMeter {
 public:
  TStallMeter() {
    m_timer.setInterval(5);
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
      if (m_last.isValid())
        m_worst = std::max(m_worst, m_last.restart());
      else
        m_last.start();
    });
    m_timer.start();
    m_last.start();
  }
  // The stretch still running counts too.
  qint64 WorstMs() const { return std::max(m_worst, m_last.elapsed()); }

 private:
  QTimer m_timer;
  QElapsedTimer m_last;
  qint64 m_worst = 0;
};

double ResidentMb() {
  QFile f(QStringLiteral("/proc/self/statm"));
  if (!f.open(QIODevice::ReadOnly)) return 0;
  const QList<QByteArray> parts = f.readAll().split(' ');
  return parts.size() > 1 ? parts.at(1).toDouble() * 4096 / (1024 * 1024) : 0;
}

void Settle() {
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

// "查找" on the fee query with the filter set by prepare, the grid shown and painted.
void FeeQuery(benchmark::State& state, const std::function<void(TFareQueryFrm*)>& prepare) {
  TFixedClock clock(ComputedAt);
  qint64 worst = 0;
  double held = 0, closed = 0;
  int rows = 0;
  for (auto _ : state) {
    auto* frm = new TFareQueryFrm(TFareQueryFrm::TMode::Query);
    frm->resize(1400, 820);
    frm->show();
    Settle();
    prepare(frm);
    {
      TStallMeter meter;
      frm->btnFind1->click();
      frm->repaint();
      worst = std::max(worst, meter.WorstMs());
    }
    rows = frm->Query()->RecordCount();
    held = ResidentMb();
    state.counters["bytes_row"] = rows ? double(frm->Query()->BytesHeld()) / rows : 0;
    frm->close();
    delete frm;
    Settle();
    closed = ResidentMb();
  }
  state.counters["rows"] = rows;
  state.counters["stall_ms"] = double(worst);
  state.counters["rss_mb"] = held;
  state.counters["rss_closed_mb"] = closed;
}

void Unpaid(TFareQueryFrm* frm) {
  frm->edtPaid1->setCurrentIndex(frm->edtPaid1->findText(QStringLiteral("未收")));
}

// The fee query window shown with every unpaid charge of the estate.
void ShowAllUnpaid(TFareQueryFrm& frm) {
  frm.resize(1400, 820);
  frm.show();
  Unpaid(&frm);
  frm.btnFind1->click();
}

// What a clerk types for exactly one room: building, unit and door, of a room no other room shares
// them with (door numbers alone repeat in every building).
QString OneRoomKey() {
  TRecordSet rooms;
  rooms.Open(
      "select top 50 h.Name, r.UnitNo, r.Name from rooms r join houses h on h.Id=r.HouseId"
      " group by h.Name, r.UnitNo, r.Name having count(0)=1 order by h.Name, r.UnitNo, r.Name");
  for (rooms.First(); !rooms.Eof(); rooms.Next()) {
    const QString unit = rooms.Fields(1).AsString();
    const QString key = rooms.Fields(0).AsString() + unit +
                        (unit.endsWith(QStringLiteral("单元")) ? QString() : QStringLiteral("单元")) +
                        rooms.Fields(2).AsString();
    if (!unit.isEmpty() && TCustomWhere::SplitRoomKey(key).Room == rooms.Fields(2).AsString()) return key;
  }
  return {};
}

// A one-room query in a window that has just shown every unpaid charge.
void OneRoomAfterLarge(benchmark::State& state) {
  TFixedClock clock(ComputedAt);
  TFareQueryFrm frm(TFareQueryFrm::TMode::Query);
  ShowAllUnpaid(frm);
  const QString name = OneRoomKey();
  qint64 worst = 0;
  for (auto _ : state) {
    state.PauseTiming();
    frm.Reset();
    Unpaid(&frm);
    frm.btnFind1->click();
    frm.edtRoomkey1->setText(name);
    state.ResumeTiming();
    TStallMeter meter;
    frm.btnFind1->click();
    frm.repaint();
    worst = std::max(worst, meter.WorstMs());
  }
  state.counters["rows"] = frm.Query()->RecordCount();
  state.counters["stall_ms"] = double(worst);
  state.counters["rss_mb"] = ResidentMb();
  if (name.isEmpty()) state.SkipWithError("no room with a building, unit and door of its own");
}

// The same one-room query in a window that has shown nothing before: what the query after a large
// one is measured against.
void OneRoomFresh(benchmark::State& state) {
  TFixedClock clock(ComputedAt);
  const QString name = OneRoomKey();
  qint64 worst = 0;
  int rows = 0;
  for (auto _ : state) {
    state.PauseTiming();
    TFareQueryFrm frm(TFareQueryFrm::TMode::Query);
    frm.resize(1400, 820);
    frm.show();
    Unpaid(&frm);
    frm.edtRoomkey1->setText(name);
    state.ResumeTiming();
    TStallMeter meter;
    frm.btnFind1->click();
    frm.repaint();
    worst = std::max(worst, meter.WorstMs());
    rows = frm.Query()->RecordCount();
  }
  state.counters["rows"] = rows;
  state.counters["stall_ms"] = double(worst);
  if (name.isEmpty()) state.SkipWithError("no room with a building, unit and door of its own");
}

// The spreadsheet export of every unpaid charge, as the grid runs it (its shown columns).
void ExportLarge(benchmark::State& state) {
  TFixedClock clock(ComputedAt);
  TFareQueryFrm frm(TFareQueryFrm::TMode::Query);
  ShowAllUnpaid(frm);
  QVector<TExportColumn> columns;
  TFareQuery* q = frm.Query();
  for (int f = 0; f < q->FieldCount(); ++f)
    if (q->FieldDef(f).Visible) columns.append({f, q->FieldDef(f).Caption});
  QTemporaryDir dir;
  const QString file = dir.filePath("dues.xlsx");
  qint64 worst = 0;
  for (auto _ : state) {
    TStallMeter meter;
    RunExport(&frm, q->RecordCount(), file,
              [&](const TDataExport::TProgress& p) { TXlsxExport::Write(*q, columns, file, p); });
    worst = std::max(worst, meter.WorstMs());
  }
  state.counters["rows"] = q->RecordCount();
  state.counters["file_mb"] = QFile(file).size() / (1024.0 * 1024.0);
  state.counters["stall_ms"] = double(worst);
  state.counters["rss_mb"] = ResidentMb();
}

// A bill of the property fee for every room, generated and saved on the bill screen, then deleted
// again so that the cached estate stays as it was.
void SaveEstateBill(benchmark::State& state) {
  TFixedClock clock(ComputedAt);
  CurrentOperator().LoginId = "sa";
  TRecordSet item;
  item.Open("select min(Id) from fareitems where KindId<>2");
  RFare header;
  header.FareId = item.Fields(0).AsInteger();
  header.Billman = "sa";
  header.BillTime = ComputedAt;
  qint64 worst = 0;
  int lines = 0;
  for (auto _ : state) {
    state.PauseTiming();
    TFareBillFrm frm;
    frm.show();
    frm.GenerateFrom(header);
    lines = frm.Bill()->Details()->RecordCount();
    state.ResumeTiming();
    {
      TStallMeter meter;
      frm.SaveClick();
      worst = std::max(worst, meter.WorstMs());
    }
    state.PauseTiming();
    frm.Bill()->Delete();
    frm.close();
    state.ResumeTiming();
  }
  state.counters["lines"] = lines;
  state.counters["stall_ms"] = double(worst);
}

// A backup as the backup screen runs it: on a worker thread behind the progress dialog.
void Backup(benchmark::State& state) {
  QTemporaryDir dir;
  const QString file = dir.filePath("estate.bak");
  qint64 worst = 0;
  for (auto _ : state) {
    TStallMeter meter;
    TBackupProgress progress(nullptr, QStringLiteral("正在备份数据,请稍候..."), QStringLiteral("取消"));
    TDbBackup::BackupDatabase(file, progress);
    worst = std::max(worst, meter.WorstMs());
  }
  state.counters["file_mb"] = double(QFileInfo(file).size()) / (1024.0 * 1024.0);
  state.counters["stall_ms"] = double(worst);
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  TDataLayer layer;
  RegisterOnEstates(StatsEstateRuns(),
                    {
                        {"FeeQueryAllUnpaid", [](benchmark::State& s) { FeeQuery(s, Unpaid); }},
                        {"FeeQueryUnpaidOneItem",
                         [](benchmark::State& s) {
                           FeeQuery(s, [](TFareQueryFrm* frm) {
                             Unpaid(frm);
                             frm->edtItem1->setCurrentIndex(0);
                           });
                         }},
                        {"ExportAllUnpaidXlsx", ExportLarge},
                        {"OneRoomAfterAllUnpaid", OneRoomAfterLarge},
                        {"OneRoomInFreshWindow", OneRoomFresh},
                        {"SaveEstateBill", SaveEstateBill},
                        {"Backup", Backup},
                    });
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
