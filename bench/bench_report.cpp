// Report speed: a generated list of 10,000 rooms printed with the built-in default layout to a
// PDF file (expansion, layout, pagination and drawing of every page).
//   build/bench/bench_report [--benchmark_filter=...]
#include <benchmark/benchmark.h>
#include <QGuiApplication>
#include <QTemporaryDir>

#include "data/tylclientdataset.h"
#include "framework/trepdocument.h"
#include "reports/trepdata.h"
#include "reports/treptemplate.h"

namespace {

// The columns the estate screen's room list shows.
class TRoomList : public TYlClientDataSet {
 public:
  // Declares every field before CreateDataSet, then appends the requested number of rows, each
  // numbered from 1 and posted in turn.
  explicit TRoomList(int rows) {
    AddField(TFieldKind::Integer, "Id", false, "Id");
    AddField(TFieldKind::WideText, "CommunityName", true, "小区");
    AddField(TFieldKind::WideText, "HouseName", true, "楼宇");
    AddField(TFieldKind::WideText, "Name", true, "房号");
    AddField(TFieldKind::WideText, "UnitNo", true, "单元");
    AddField(TFieldKind::Integer, "FloorNo", true, "楼层");
    AddField(TFieldKind::WideText, "Roomtype", true, "户型");
    AddField(TFieldKind::Float, "BuildArea", true, "建筑面积");
    AddField(TFieldKind::Float, "UseArea", true, "使用面积");
    CreateDataSet();
    TControlsLock lock(*this);
    for (int r = 1; r <= rows; ++r) {
      Append();
      FieldByName("Id").SetValue(r);
      FieldByName("CommunityName").SetValue(QStringLiteral("阳光花园%1期").arg(r % 3 + 1));
      // Puts 200 rooms in each building: r = 1 to 200 gives building 1, r = 201 gives building 2.
      FieldByName("HouseName").SetValue(QStringLiteral("%1号楼").arg((r - 1) / 200 + 1));
      FieldByName("Name").SetValue(QString::number(100 + r % 2000));
      FieldByName("UnitNo").SetValue(QString::number(r % 2 + 1));
      FieldByName("FloorNo").SetValue(r % 18 + 1);
      FieldByName("Roomtype").SetValue(QStringLiteral("三室两厅"));
      // % and * bind left to right, so this is (r % 50) * 0.5; for example, r = 49 gives 80 + 24.5
      // = 104.5.
      FieldByName("BuildArea").SetValue(80 + r % 50 * 0.5);
      FieldByName("UseArea").SetValue(60 + r % 40 * 0.5);
      Post();
    }
  }
};

void DefaultLayoutToPdf(benchmark::State& state) {
  // The row count comes from the registered argument, 1000 or 10000.
  const int rows = static_cast<int>(state.range(0));
  TRoomList rooms(rows);
  TRepData data;
  data.AddVariable(QStringLiteral("u_Company"), QStringLiteral("阳光物业管理有限公司"));
  data.AddVariable(QStringLiteral("u_Operator"), QStringLiteral("sa"));
  data.AddDataSets({&rooms});
  // The data set and layout are built once, outside the timed loop, so each iteration times only
  // the document and its export.
  const TRepTemplate layout = TRepTemplate::DefaultLayout(data, TRepTemplate::GroupTitle(1018));
  QTemporaryDir dir;
  int pages = 0;
  for (auto _ : state) {
    // Each iteration builds a new document from the same layout and data and writes over the same
    // file.
    TRepDocument doc(layout, data);
    QString error;
    if (!doc.ExportPdf(dir.filePath(QStringLiteral("rooms.pdf")), QStringLiteral("房间列表"), &error))
      state.SkipWithError(error.toStdString().c_str());
    pages = doc.PageCount();
  }
  // Reports the page count of the last iteration.
  state.counters["pages"] = pages;
  // An iteration-invariant rate multiplies rows by the iteration count and divides by the elapsed
  // time, giving rows per second.
  state.counters["rows/s"] = benchmark::Counter(rows, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(DefaultLayoutToPdf)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  // The platform is chosen when the application object is built, so this must come first; a
  // platform the caller already set is kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
