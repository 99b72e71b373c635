/*
 * Builds a statistics screen from a toolbar, a two-row filter panel and a stack that holds
 * DBGrid1, DBGrid2 and the chart page. The view list drives the screen. Choosing an entry shows
 * its view, and the first time a view is shown its table is made through TView::Create and bound
 * to its grid. FollowView then sets whether "图表" is enabled and whether the grid or the chart is
 * in front. "查找" resets the table's StatWhere, fills it with the shared filters and then the
 * derived screen's FillWhere, and computes under a progress dialog. Derived constructors call
 * PlaceFilter before SetViews, because SetViews moves the view list to just after the filters
 * already placed.
 */
#include "forms/ttotalfrm.h"

#include <QAction>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "data/messageservice.h"
#include "data/tclock.h"
#include "forms/tbackupprogress.h"
#include "forms/tstatchartview.h"
#include "framework/commandguard.h"
#include "framework/printreport.h"
#include "framework/tshellopen.h"
#include "framework/tylcombobox.h"
#include "framework/tyldatetimepicker.h"
#include "framework/tyldbgrid.h"
#include "framework/tyltoolbar.h"
#include "maint/tsavefolder.h"
#include "office/tgridlayout.h"
#include "office/toperator.h"
#include "tots/tstatset.h"
#include "uis/tcombobox.h"

namespace {

// The picker's day at 00:00, or null when its box is unchecked.
QVariant DayOf(const TylDateTimePicker* picker) {
  // An unchecked box gives a null value. A checked one gives midnight of the chosen day.
  return picker->Checked() ? QVariant(QDateTime(picker->AsDate(), QTime(0, 0))) : QVariant();
}

// Whole rows are selected, so a click marks one line of the statistics.
TylDBGrid* NewGrid(QWidget* parent, const QString& name) {
  auto* grid = new TylDBGrid(parent);
  grid->setObjectName(name);
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  return grid;
}

}  // namespace

QString TTotalFrm::NotDoneText() {
  return QStringLiteral("统计没有完成, 表格已清空. 请检查条件后重新查找.");
}

// Builds the widgets only. Until SetViews runs, the view list is empty, so CurrentView is -1 and
// Find, Print and Export do nothing.
TTotalFrm::TTotalFrm(const QString& objectName, const QString& caption, const QString& houseLabel,
                     const QString& viewLabel, QWidget* parent)
    : TWinFrm(parent) {
  setObjectName(objectName);
  setWindowTitle(caption);
  resize(1100, 680);
  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(0, 0, 0, 0);
  root->setSpacing(0);

  ToolBar1 = new TylToolBar(this);
  ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
  ToolButton3 = ToolBar1->AddButton(QStringLiteral("ToolButton3"), QStringLiteral("打印"),
                                    QStringLiteral("print"), [this] { Print(); });
  ToolButton2 = ToolBar1->AddButton(QStringLiteral("ToolButton2"), QStringLiteral("导出"),
                                    QStringLiteral("export"), [this] { Export(); });
  // The chart button has no click command. Because it is checkable, its toggled signal drives
  // ShowChart, which lets FollowView uncheck it with signals blocked.
  actChart1 =
      ToolBar1->AddButton(QStringLiteral("actChart1"), QStringLiteral("图表"), QStringLiteral("chart"), {});
  actChart1->setCheckable(true);
  connect(actChart1, &QAction::toggled, this, [this](bool on) { ShowChart(on); });
  actSaveChart1 = ToolBar1->AddButton(QStringLiteral("actSaveChart1"), QStringLiteral("保存图表"),
                                      QStringLiteral("save"), [this] { SaveChart(); });
  ToolBar1->addSeparator();
  ToolButton4 = ToolBar1->AddButton(QStringLiteral("ToolButton4"), QStringLiteral("  退出  "),
                                    QStringLiteral("close"), [this] { close(); });
  root->addWidget(ToolBar1);

  auto* panel = new QWidget(this);
  panel->setObjectName(QStringLiteral("pnlFilter1"));
  // Row 0 holds the four shared filters as label/input pairs in columns 0 to 7, with "查找" in
  // column 8. Row 1 holds the derived screen's filters from column 0, then the view list, with
  // "重置" in column 8.
  m_filters = new QGridLayout(panel);
  m_filters->setContentsMargins(8, 6, 8, 6);
  edtBizdate1 = new TylDateTimePicker(panel);
  edtBizdate1->setObjectName(QStringLiteral("edtBizdate1"));
  edtBizdate2 = new TylDateTimePicker(panel);
  edtBizdate2->setObjectName(QStringLiteral("edtBizdate2"));
  edtCommunity1 = new TComboBox(panel);
  edtCommunity1->setObjectName(QStringLiteral("edtCommunity1"));
  edtHouse1 = new TComboBox(panel);
  edtHouse1->setObjectName(QStringLiteral("edtHouse1"));
  m_viewList = new TylComboBox(panel);
  Button1 = new QPushButton(QStringLiteral("查找"), panel);
  Button1->setObjectName(QStringLiteral("Button1"));
  btnReset1 = new QPushButton(QStringLiteral("重置"), panel);
  btnReset1->setObjectName(QStringLiteral("btnReset1"));
  const std::pair<QString, QWidget*> first[] = {{QStringLiteral("费用日期"), edtBizdate1},
                                                {QStringLiteral("截止日期"), edtBizdate2},
                                                {QStringLiteral("所在小区"), edtCommunity1},
                                                {houseLabel, edtHouse1}};
  // Pair c puts its label in column 2c and its input in 2c+1; for example, the community label
  // goes in column 4 and its list in column 5.
  for (int c = 0; c < 4; ++c) {
    auto* label = new QLabel(first[c].first, panel);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setBuddy(first[c].second);
    m_filters->addWidget(label, 0, c * 2);
    m_filters->addWidget(first[c].second, 0, c * 2 + 1);
  }
  auto* viewLabel1 = new QLabel(viewLabel, panel);
  viewLabel1->setObjectName(QStringLiteral("lblView1"));
  viewLabel1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  viewLabel1->setBuddy(m_viewList);
  m_filters->addWidget(viewLabel1, 1, 2);  // moved after the screen's own filters by SetViews
  m_filters->addWidget(m_viewList, 1, 3);
  m_filters->addWidget(Button1, 0, 8);
  m_filters->addWidget(btnReset1, 1, 8);
  // Each input column is at least 150 wide. Column 9, past the buttons, takes the spare width, so
  // the filters stay packed to the left.
  for (int c : {1, 3, 5, 7}) m_filters->setColumnMinimumWidth(c, 150);
  m_filters->setColumnStretch(9, 1);
  root->addWidget(panel);

  Stack1 = new QStackedWidget(this);
  DBGrid1 = NewGrid(Stack1, QStringLiteral("DBGrid1"));
  DBGrid2 = NewGrid(Stack1, QStringLiteral("DBGrid2"));
  Chart1 = new TStatChartView(Stack1);
  Chart1->setObjectName(QStringLiteral("Chart1"));
  Stack1->addWidget(DBGrid1);
  Stack1->addWidget(DBGrid2);
  Stack1->addWidget(Chart1);
  root->addWidget(Stack1, 1);

  // Communities are filled once here. The building list is filled only when it drops down.
  edtCommunity1->FillCommunity();
  // The building list follows the community chosen at the moment it drops down; a building
  // chosen before stays chosen while the new list holds it.
  connect(edtHouse1, &TComboBox::DropDown, this, [this] {
    const QVariant chosen = edtHouse1->HouseId();
    edtHouse1->FillHouse(edtCommunity1->CommunityId());
    if (chosen.isValid()) edtHouse1->SelectHouseId(chosen);
  });
  // An entry shows its view. An index of -1, as after clearing the list, only brings the chart
  // buttons in line with having no view. Guarded turns an error raised while making a table into a
  // message.
  connect(m_viewList, &QComboBox::currentIndexChanged, this, Guarded([this] {
            if (CurrentView() >= 0)
              ShowView(CurrentView());
            else
              FollowView();
          }));
  connect(Button1, &QPushButton::clicked, this, Guarded([this] { Find(); }));
  connect(btnReset1, &QPushButton::clicked, this, [this] { Reset(); });
}

// Each call takes the next pair of row 1: the first gets columns 0 and 1, the second 2 and 3, and
// so on. The label gets the same parent as the input.
void TTotalFrm::PlaceFilter(const QString& label, QWidget* input) {
  auto* l = new QLabel(label, input->parentWidget());
  l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  l->setBuddy(input);
  m_filters->addWidget(l, 1, m_extraFilters * 2);
  m_filters->addWidget(input, 1, m_extraFilters * 2 + 1);
  ++m_extraFilters;
}

// The label is taken from row 1, column 2, where the constructor put it, and moved with the list
// to the first free pair.
void TTotalFrm::SetViews(const QVector<TView>& views) {
  // The view list sits after the screen's own filters.
  QWidget* label = m_filters->itemAtPosition(1, 2)->widget();
  m_filters->removeWidget(label);
  m_filters->removeWidget(m_viewList);
  m_filters->addWidget(label, 1, m_extraFilters * 2);
  m_filters->addWidget(m_viewList, 1, m_extraFilters * 2 + 1);

  // Only the first two views are kept, since only two grids exist; three views give a list of two
  // entries. The tables start null and are made by ShowView on first use.
  m_views = views.mid(0, 2);
  m_tables = QVector<TStatSet*>(m_views.size(), nullptr);
  m_fitColumns = QVector<bool>(m_views.size(), false);
  {
    // The list is filled with its signals blocked and left at -1. SelectView(0) is then a real
    // change of index, and the signal shows view 0.
    const QSignalBlocker quiet(m_viewList);
    m_viewList->clear();
    for (const TView& v : m_views) m_viewList->addItem(v.Caption);
    m_viewList->setCurrentIndex(-1);
  }
  if (!m_views.isEmpty()) SelectView(0);
  // Reset calls the pure virtual ResetFilters. That is why SetViews belongs in a derived
  // constructor and cannot be called from this base constructor.
  Reset();
}

int TTotalFrm::CurrentView() const {
  const int i = m_viewList->currentIndex();
  // An index beyond m_views gives -1 as well, the same as no selection.
  return i >= 0 && i < m_views.size() ? i : -1;
}

TStatSet* TTotalFrm::Table(int view) const {
  return view >= 0 && view < m_tables.size() ? m_tables.at(view) : nullptr;
}

TylDBGrid* TTotalFrm::Grid(int view) const {
  // Views past the second have no grid and get null.
  return view == 0 ? DBGrid1 : view == 1 ? DBGrid2 : nullptr;
}

bool TTotalFrm::ChartShown() const {
  return Stack1->currentWidget() == Chart1;
}

// Setting the index that is already current emits no signal, so in that case the view is shown
// directly.
void TTotalFrm::SelectView(int view) {
  if (view < 0 || view >= m_views.size()) return;
  if (m_viewList->currentIndex() == view)
    ShowView(view);
  else
    m_viewList->setCurrentIndex(view);  // shows it
}

// The view must be a valid index.
void TTotalFrm::ShowView(int view) {
  TylDBGrid* grid = Grid(view);
  if (!m_tables.at(view)) {
    const TView& v = m_views.at(view);
    m_tables[view] = v.Create(this);
    grid->SetDataSet(m_tables.at(view));
    grid->SetLayoutId(v.LayoutKey);
    // m_fitColumns is set when no saved layout exists, so the first completed query widens that
    // view's text columns.
    bool saved = false;
    TGridLayout::Load(v.LayoutKey, &saved);
    m_fitColumns[view] = !saved;
  }
  // The grid comes to the front first. FollowView then brings the chart back if the button is
  // still checked and the new view has a chart.
  Stack1->setCurrentWidget(grid);
  FollowView();
}

// A view without a chart disables the button and unchecks it with signals blocked. ShowChart then
// runs once, here, with false.
void TTotalFrm::FollowView() {
  const int view = CurrentView();
  const bool hasChart = view >= 0 && m_views.at(view).HasChart;
  actChart1->setEnabled(hasChart);
  if (!hasChart && actChart1->isChecked()) {
    const QSignalBlocker quiet(actChart1);
    actChart1->setChecked(false);
  }
  ShowChart(actChart1->isChecked());
}

// The chart comes to the front only when the button is on and the current view has a chart.
// Otherwise the current view's grid does; with no view, the stack is left as it is.
void TTotalFrm::ShowChart(bool on) {
  const int view = CurrentView();
  const bool chart = on && view >= 0 && m_views.at(view).HasChart;
  if (chart)
    Stack1->setCurrentWidget(Chart1);
  else if (TylDBGrid* grid = Grid(view))
    Stack1->setCurrentWidget(grid);
  actSaveChart1->setEnabled(chart);
}

void TTotalFrm::FillSharedWhere(TStatWhere& where) {
  where.SetValue(QStringLiteral("Bizdate1"), DayOf(edtBizdate1));
  where.SetValue(QStringLiteral("Bizdate2"), DayOf(edtBizdate2));
  where.SetValue(QStringLiteral("CommunityId"), edtCommunity1->CommunityId());
  where.SetValue(QStringLiteral("HouseId"), edtHouse1->HouseId());
}

void TTotalFrm::Find() {
  const int view = CurrentView();
  if (view < 0) return;
  QueryView(view);
}

// A view that was never shown gets its table first. Resetting the filter before filling it means
// no value from an earlier query survives.
void TTotalFrm::QueryView(int view) {
  if (!m_tables.at(view)) ShowView(view);
  TStatSet& table = *m_tables.at(view);
  TStatWhere& where = *table.StatWhere();
  where.Reset();
  FillSharedWhere(where);
  FillWhere(where);
  const bool done = Compute(table);
  // Columns are fitted only after a completed computation, so they are sized to real rows. The
  // flag is then cleared, so widths set later by the user stay.
  if (done && m_fitColumns.at(view)) {
    FitTextColumns(*Grid(view));
    m_fitColumns[view] = false;
  }
  // When the computation fails or is stopped, the chart shows an empty notice instead of the
  // previous picture.
  if (m_views.at(view).HasChart) {
    if (done)
      DrawChart(view, table);
    else
      Chart1->ShowEmpty(QStringLiteral("统计没有完成"));
  }
}

void TTotalFrm::FitTextColumns(TylDBGrid& grid) {
  // Names of buildings (with their community) and telephone numbers are longer than their
  // titles; widened once, so that a width the user sets afterwards stays.
  constexpr int Widest = 320;
  const TDataTable* table = grid.DataSet();
  for (int f = 0; f < table->FieldCount(); ++f) {
    const TFieldDef& def = table->FieldDef(f);
    if (!def.Visible || (def.Kind != TFieldKind::WideText && def.Kind != TFieldKind::Text)) continue;
    const int before = grid.columnWidth(f);
    grid.resizeColumnToContents(f);
    // A column never shrinks and grows to at most 320. At width 80 with 500-wide contents it
    // becomes 320; with 60-wide contents it stays 80.
    grid.setColumnWidth(f, qMax(before, qMin(Widest, grid.columnWidth(f))));
  }
}

// The progress dialog lives in its own block, so it is gone before the warning appears. Each
// step/steps report goes to the dialog's callback, and the callback's answer is passed back to the
// computation.
bool TTotalFrm::Compute(TStatSet& table) {
  bool done = false;
  {
    TBackupProgress progress(this, QStringLiteral("正在统计, 请稍候..."), QStringLiteral("取消"));
    const auto report = progress.Callback();
    done = table.Compute([&report](int step, int steps) { return report(step, steps); });
  }
  if (!done) Messages().Ask(NotDoneText(), IMessageService::TIcon::Warning, IMessageService::TButtons::Ok);
  return done;
}

// Does nothing for a view whose table was never made. The data sets are passed table first and
// filter second.
void TTotalFrm::Print() {
  const int view = CurrentView();
  if (view < 0 || !m_tables.at(view)) return;
  PrintReport({m_tables.at(view), m_tables.at(view)->StatWhere()}, m_views.at(view).ReportGroup, this);
}

// Exports through the current view's grid.
void TTotalFrm::Export() {
  const int view = CurrentView();
  if (view < 0) return;
  Grid(view)->SaveToExcelClick();
}

// Both dates go to the business day with their boxes unchecked, so the next query gets null dates
// until a box is checked again.
void TTotalFrm::Reset() {
  for (TylDateTimePicker* picker : {edtBizdate1, edtBizdate2}) {
    picker->SetAsDate(BusinessToday());
    picker->SetChecked(false);
  }
  edtCommunity1->setCurrentIndex(-1);
  edtHouse1->setCurrentIndex(-1);
  ResetFilters();
}

void TTotalFrm::SaveChart() {
  if (!ChartShown()) return;
  // A chart takes the figures out of the program, as an export does.
  CurrentOperator().CheckRight(Rights::Export);
  // The picture names what it shows: the screen, the community (and building) and the period.
  const QString place = edtCommunity1->currentIndex() < 0 ? QStringLiteral("全部小区")
                        : edtHouse1->currentIndex() < 0
                            ? edtCommunity1->currentText()
                            : edtCommunity1->currentText() + QStringLiteral(" ") + edtHouse1->currentText();
  // The period text follows which boxes are checked: both give "day1 至 day2", only the first "day1
  // 起", only the second "至 day2", and neither "全部日期".
  const bool from = edtBizdate1->Checked();
  const bool to = edtBizdate2->Checked();
  const QString day1 = edtBizdate1->AsDate().toString(QStringLiteral("yyyy-MM-dd"));
  const QString day2 = edtBizdate2->AsDate().toString(QStringLiteral("yyyy-MM-dd"));
  const QString period = from && to ? QStringLiteral("%1 至 %2").arg(day1, day2)
                         : from     ? QStringLiteral("%1 起").arg(day1)
                         : to       ? QStringLiteral("至 %1").arg(day2)
                                    : QStringLiteral("全部日期");
  // The suggested name is the window title plus .png, in the default save folder. An empty answer
  // means the dialog was cancelled.
  const QString file = AskSaveFileName(this, QStringLiteral("PNG 图片(*.png)"), QStringLiteral("png"),
                                       QDir(DefaultSaveFolder()).filePath(windowTitle() + ".png"));
  if (file.isEmpty()) return;
  // The picture carries the window title and a line naming the place and the period. A failed
  // write is reported with the file name.
  if (!Chart1->SavePng(file, {windowTitle(), QStringLiteral("小区: %1    期间: %2").arg(place, period)}))
    Messages().Ask(QStringLiteral("图表没有保存. 请检查文件位置是否可以写入:\r\n%1").arg(file),
                   IMessageService::TIcon::Error, IMessageService::TButtons::Ok);
}
