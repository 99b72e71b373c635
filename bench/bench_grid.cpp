// Speed of the data grids and exports on a generated 100,000-row list, offscreen.
//   QT_QPA_PLATFORM=offscreen build/bench/bench_grid [--benchmark_filter=...]
// Goals: a quick-search keystroke and a sort by one column each under 150 ms, an .xlsx export
// under 3 s.
#include <benchmark/benchmark.h>
#include <QApplication>
#include <QHeaderView>
#include <QTemporaryDir>

#include "data/tdatatable.h"
#include "framework/tylgridcx.h"
#include "office/tdataexport.h"
#include "office/txlsxexport.h"

namespace {

constexpr int Rows = 100000;

// A list filled the way a record set fills it from SQLite: texts, numbers and date texts.
class TRoomList : public TDataTable {
 public:
  TRoomList() {
    const std::pair<const char*, TFieldKind> fields[] = {{"Id", TFieldKind::Integer},
                                                         {"RoomNo", TFieldKind::WideText},
                                                         {"UnitNo", TFieldKind::WideText},
                                                         {"HouseName", TFieldKind::WideText},
                                                         {"CommunityName", TFieldKind::WideText},
                                                         {"OwnerName", TFieldKind::WideText},
                                                         {"Roomtype", TFieldKind::WideText},
                                                         {"BuildArea", TFieldKind::Float},
                                                         {"UseArea", TFieldKind::Float},
                                                         {"Fund", TFieldKind::Float},
                                                         {"Indate", TFieldKind::DateTime},
                                                         {"Notes", TFieldKind::WideText}};
    const char* captions[] = {"编号", "门牌编号",      "单元",          "楼宇",     "小区",     "业主",
                              "户型", "面积|建筑面积", "面积|使用面积", "应收金额", "入住日期", "备注"};
    for (int i = 0; i < 12; ++i) {
      TFieldDef def;
      def.Name = QString::fromLatin1(fields[i].first);
      def.Kind = fields[i].second;
      def.Caption = QString::fromUtf8(captions[i]);
      // Only Id, field 0, is hidden; the export below still writes it, because AllColumns takes
      // every field whatever its Visible.
      def.Visible = i != 0;
      AddFieldDef(def);
    }
    // Both strings hold 20 characters; an owner's name is the surname at r % 20 and two given
    // characters at (r / 7) % 20 and (r / 131) % 20, so names repeat but spread over the alphabet
    // of the sort.
    const QString surnames = QStringLiteral("王李张刘陈杨赵黄周吴徐孙胡朱高林何郭马罗");
    const QString given = QStringLiteral("伟芳娜敏静丽强磊军洋勇艳杰娟涛明超秀霞平");
    QVector<QVector<QVariant>> rows;
    rows.reserve(Rows);
    for (int r = 1; r <= Rows; ++r) {
      // Rows are numbered from 1 and 200 rows make a house, so row 201 starts house 2; every 50
      // houses make a community, which gives 500 houses in 10 communities.
      const int house = (r - 1) / 200 + 1;
      // The areas parse as 80 + (r % 50) * 0.5, and Fund is the build area times 1.2; for r = 7
      // that gives 83.5, Fund 100.2 and the date text 2012-08-08. Notes are filled only on every
      // tenth row and left null elsewhere.
      rows.append({qlonglong(r), QString::number(100 + (r * 7919) % 2000), QString::number(r % 2 + 1),
                   QStringLiteral("%1号楼").arg(house), QStringLiteral("小区%1").arg((house - 1) / 50 + 1),
                   QString(surnames.at(r % surnames.size())) + given.at((r / 7) % given.size()) +
                       given.at((r / 131) % given.size()),
                   QStringLiteral("三室两厅"), 80 + r % 50 * 0.5, 60 + r % 40 * 0.5,
                   (80 + r % 50 * 0.5) * 1.2,
                   QStringLiteral("2012-%1-%2 00:00:00")
                       .arg(r % 12 + 1, 2, 10, QLatin1Char('0'))
                       .arg(r % 28 + 1, 2, 10, QLatin1Char('0')),
                   r % 10 == 0 ? QVariant(QStringLiteral("朝南,有车位")) : QVariant()});
    }
    // The rows are moved in, so the local vector is not copied after the 100,000 appends.
    SetRows(std::move(rows));
  }
};

// Built once, on the first call; main calls this before registering anything, so building the rows
// is not timed inside the first benchmark.
TRoomList& List() {
  static TRoomList list;
  return list;
}

// One shown grid, never deleted, serves the keystroke and sort benchmarks; each of them puts the
// list back as it found it when it ends.
TylGridcx& ShownGrid() {
  static TylGridcx* grid = [] {
    auto* g = new TylGridcx;
    g->SetDataSet(&List());
    g->AddFooterSum("Fund");
    g->resize(1200, 800);
    g->show();
    return g;
  }();
  return *grid;
}

void GridBuildAndFirstPaint(benchmark::State& state) {
  // A fresh grid per round measures building and painting; the filter and sort are cleared first
  // so a benchmark run before this one does not leave the list narrowed or reordered.
  List().SetFilter({});
  List().SetSort({});
  for (auto _ : state) {
    TylGridcx grid;
    grid.SetDataSet(&List());
    grid.AddFooterSum("Fund");
    grid.resize(1200, 800);
    // grab renders the widget into a pixmap, which forces a full paint without showing a window.
    const QPixmap shot = grid.grab();
    benchmark::DoNotOptimize(shot.cacheKey());
  }
}

// One keystroke in the picker: the filter runs over every row, the grid resets and repaints.
void QuickSearchKeystroke(benchmark::State& state) {
  TylGridcx& grid = ShownGrid();
  const QString texts[] = {QStringLiteral("张"), QStringLiteral("12"), QStringLiteral("王伟")};
  int i = 0;
  // The three texts are cycled so each keystroke changes the filter and is not a repeat of the
  // last one.
  for (auto _ : state) {
    grid.QuickSearch(texts[i++ % 3]);
    // repaint paints at once, where update would only queue it, so the paint falls inside the
    // timed round.
    grid.viewport()->repaint();
    benchmark::DoNotOptimize(grid.RowCount());
  }
  state.counters["rows_shown"] = grid.RowCount();
  // An empty search gives back every row for the benchmarks that follow.
  grid.QuickSearch(QString());
}

void SortBy(benchmark::State& state, const char* field) {
  TylGridcx& grid = ShownGrid();
  bool descending = false;
  for (auto _ : state) {
    // The order flips every round, ascending then descending, so each sort really moves the rows.
    List().SetSortText(QString::fromLatin1(field) + (descending ? QStringLiteral(" DESC") : QString()));
    grid.viewport()->repaint();
    descending = !descending;
  }
  List().SetSortText(QString());
}

void SortByText(benchmark::State& state) {
  SortBy(state, "OwnerName");
}
void SortByNumber(benchmark::State& state) {
  SortBy(state, "BuildArea");
}
void SortByDate(benchmark::State& state) {
  SortBy(state, "Indate");
}

QVector<TExportColumn> AllColumns() {
  QVector<TExportColumn> columns;
  for (int f = 0; f < List().FieldCount(); ++f) columns.append({f, List().FieldDef(f).Caption});
  return columns;
}

void ExportCsv(benchmark::State& state) {
  QTemporaryDir dir;
  // The column list is rebuilt inside the timed loop, and the file is overwritten each round in a
  // directory removed when the benchmark ends.
  for (auto _ : state) TDataExport::WriteSeparated(List(), AllColumns(), u',', dir.filePath("rooms.csv"));
}

void ExportXlsx(benchmark::State& state) {
  QTemporaryDir dir;
  for (auto _ : state) TXlsxExport::Write(List(), AllColumns(), dir.filePath("rooms.xlsx"));
}

}  // namespace

int main(int argc, char** argv) {
  // The platform must be chosen before QApplication is built; a value already in the environment
  // is kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  List();
  const std::pair<const char*, void (*)(benchmark::State&)> bodies[] = {
      {"Grid100k/BuildAndFirstPaint", GridBuildAndFirstPaint},
      {"Grid100k/QuickSearchKeystroke", QuickSearchKeystroke},
      {"Grid100k/SortByText", SortByText},
      {"Grid100k/SortByNumber", SortByNumber},
      {"Grid100k/SortByDate", SortByDate},
      {"Export100k/Csv", ExportCsv},
      {"Export100k/Xlsx", ExportXlsx},
  };
  // Every benchmark runs six rounds and reports milliseconds.
  for (const auto& [name, body] : bodies)
    benchmark::RegisterBenchmark(name, body)->Unit(benchmark::kMillisecond)->Iterations(6);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
