#include <gtest/gtest.h>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>

#include "data/eylerror.h"
#include "data/trecordset.h"
#include "framework/tbatchupdatefrm.h"
#include "framework/tfltrdlgfrm.h"
#include "framework/tsortfrm.h"
#include "framework/txvisiblefrm.h"
#include "framework/tyldbgrid.h"
#include "framework/tylgridcx.h"
#include "framework/tylgridfooter.h"
#include "framework/tylgridheader.h"
#include "framework/tylgridindicator.h"
#include "gridfixture.h"
#include "office/tgridlayout.h"

namespace {

QStringList Names(const QVector<TLayoutColumn>& columns, bool shownOnly = false) {
  QStringList out;
  for (const TLayoutColumn& c : columns)
    if (!shownOnly || c.Visible) out << c.FieldName;
  return out;
}

void ClickTitle(TylCustomGrid& grid, const QString& field) {
  QHeaderView* header = grid.horizontalHeader();
  const int f = grid.DataSet()->FieldIndex(field);
  const QPoint at(header->sectionViewportPosition(f) + header->sectionSize(f) / 2, header->height() - 4);
  QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

// The cell editor the grid has open, if any (closed editors are hidden before they are deleted).
QLineEdit* OpenEditor(const QWidget& grid) {
  for (QLineEdit* e : grid.findChildren<QLineEdit*>())
    if (e->isVisible()) return e;
  return nullptr;
}

class Grid : public TGuiTest {};

// Columns are the visible fields in field order; two-level captions give two title levels; the
// compact grid numbers its rows.
TEST_F(Grid, BindingShowsTheVisibleFieldsWithTwoLevelTitles) {
  TGridRooms rooms;
  TylGridcx grid;
  grid.SetDataSet(&rooms);
  grid.resize(700, 300);
  grid.show();
  EXPECT_EQ(Names(grid.Columns()),
            QStringList({"RoomNo", "UnitNo", "HouseName", "BuildArea", "UseArea", "FloorNo"}));
  EXPECT_TRUE(grid.horizontalHeader()->isSectionHidden(rooms.FieldIndex("Id")));
  EXPECT_TRUE(grid.horizontalHeader()->isSectionHidden(rooms.FieldIndex("Notes")));
  EXPECT_EQ(grid.TitleHeader()->Levels(), 2);
  EXPECT_GE(grid.horizontalHeader()->height(), 2 * 20);
  EXPECT_TRUE(grid.Indicator()->Numbered());
  EXPECT_GE(grid.verticalHeader()->width(), 30);
  EXPECT_EQ(TylGridHeader::SplitCaption(QStringLiteral("面积|建筑面积")),
            std::make_pair(QStringLiteral("面积"), QStringLiteral("建筑面积")));
  EXPECT_EQ(grid.ColItems().at(3), (RColItem{3, QStringLiteral("面积|建筑面积"), true}));
  EXPECT_EQ(grid.RowCount(), 5);
}

// The grid follows the data set's current row and moves it when the user moves.
TEST_F(Grid, CurrentRowFollowsBothWays) {
  TGridRooms rooms;
  TylGridcx grid;
  grid.SetDataSet(&rooms);
  grid.show();
  rooms.SetRecNo(3);
  EXPECT_EQ(grid.currentIndex().row(), 3);
  EXPECT_EQ(grid.Indicator()->CurrentRow(), 3);
  QSignalSpy selected(&grid, &TylCustomGrid::SelectChanged);
  grid.setCurrentIndex(rooms.index(1, rooms.FieldIndex("HouseName")));
  EXPECT_EQ(rooms.RecNo(), 1);
  EXPECT_EQ(rooms.FieldByName("Id").AsInteger(), 2);
  EXPECT_EQ(grid.FocusedField(), QStringLiteral("HouseName"));
  ASSERT_EQ(selected.count(), 1);
  EXPECT_TRUE(selected.at(0).at(0).toBool());
  rooms.SetSortText("BuildArea DESC");
  EXPECT_EQ(grid.currentIndex().row(), 0) << "after a sort the grid shows the data set's row";
}

// Title clicks: two ascending; descending then ascending; three clicks on one title return to
// the former order.
TEST_F(Grid, TitleClicksSortTheDataSet) {
  TGridRooms rooms;
  TylDBGrid grid;
  grid.SetDataSet(&rooms);
  grid.resize(800, 300);
  grid.show();

  ClickTitle(grid, "UnitNo");
  ClickTitle(grid, "RoomNo");
  EXPECT_EQ(rooms.SortText(), QStringLiteral("UnitNo, RoomNo"));
  EXPECT_EQ(rooms.Ids(), QList<int>({2, 3, 5, 1, 4}));

  ClickTitle(grid, "UnitNo");
  EXPECT_EQ(rooms.SortText(), QStringLiteral("UnitNo DESC , RoomNo"));
  EXPECT_EQ(rooms.Ids(), QList<int>({1, 4, 2, 3, 5}));
  EXPECT_EQ(grid.TitleMarks().Mark("UnitNo"), TTitleSort::TMark::Descending);

  ClickTitle(grid, "UnitNo");
  ClickTitle(grid, "RoomNo");
  ClickTitle(grid, "RoomNo");
  EXPECT_EQ(rooms.SortText(), QString());
  EXPECT_EQ(rooms.Ids(), QList<int>({1, 2, 3, 4, 5}));

  for (const char* expected : {"HouseName", "HouseName DESC ", ""}) {
    ClickTitle(grid, "HouseName");
    EXPECT_EQ(rooms.SortText(), QString::fromLatin1(expected));
  }
  EXPECT_EQ(rooms.Ids(), QList<int>({1, 2, 3, 4, 5})) << "three clicks return to the former order";

  // A quick double click (press, release, double click, release) is two clicks.
  QHeaderView* header = grid.horizontalHeader();
  const int f = rooms.FieldIndex("FloorNo");
  const QPoint at(header->sectionViewportPosition(f) + 5, header->height() - 4);
  MouseDoubleClick(header->viewport(), at);
  EXPECT_EQ(rooms.SortText(), QStringLiteral("FloorNo DESC "));
}

// A sort set by a screen shows on the titles, so the next click continues from it.
TEST_F(Grid, TitlesShowASortSetElsewhere) {
  TGridRooms rooms;
  TylDBGrid grid;
  grid.SetDataSet(&rooms);
  grid.show();
  rooms.SetSortText("FloorNo DESC,RoomNo");
  EXPECT_EQ(grid.TitleMarks().Mark("FloorNo"), TTitleSort::TMark::Descending);
  EXPECT_EQ(grid.TitleMarks().Mark("RoomNo"), TTitleSort::TMark::Ascending);
  ClickTitle(grid, "RoomNo");
  EXPECT_EQ(rooms.SortText(), QStringLiteral("FloorNo DESC , RoomNo DESC "));
}

// Clicks and double clicks on cells tell the screen which field was hit; the menu button pops
// the grid's menu under it.
TEST_F(Grid, CellEventsAndThePopupButton) {
  TGridRooms rooms;
  QWidget screen;
  auto* grid = new TylGridcx(&screen, 0, &rooms, nullptr);
  auto* button = new QPushButton(QStringLiteral("设置 ▼"), &screen);
  button->move(400, 10);
  screen.resize(700, 300);
  screen.show();
  QSignalSpy clicks(grid, &TylCustomGrid::CellClick);
  QSignalSpy doubles(grid, &TylCustomGrid::CellDblClick);
  QSignalSpy plain(grid, &TylCustomGrid::DblClick);
  const QModelIndex cell = rooms.index(2, rooms.FieldIndex("HouseName"));
  const QPoint at = grid->visualRect(cell).center();
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, at);
  MouseDoubleClick(grid->viewport(), at);
  ASSERT_GE(clicks.count(), 1);
  EXPECT_EQ(clicks.at(0).at(0).toString(), QStringLiteral("HouseName"));
  ASSERT_EQ(doubles.count(), 1);
  EXPECT_EQ(doubles.at(0).at(0).toString(), QStringLiteral("HouseName"));
  EXPECT_EQ(plain.count(), 1);
  EXPECT_EQ(rooms.RecNo(), 2);

  grid->PopupButtonClick(button);
  EXPECT_TRUE(grid->PopupMenuYl()->isVisible());
  EXPECT_EQ(grid->PopupMenuYl()->pos(), button->mapToGlobal(QPoint(0, button->height())));
  grid->PopupMenuYl()->close();
}

// Pressing a title selects rows and cells only, never the whole column.
TEST_F(Grid, PressingATitleSelectsNoColumn) {
  TGridRooms rooms;
  TylDBGrid grid;
  grid.SetDataSet(&rooms);
  grid.show();
  QHeaderView* header = grid.horizontalHeader();
  const int f = rooms.FieldIndex("UnitNo");
  const QPoint at(header->sectionViewportPosition(f) + header->sectionSize(f) / 2, header->height() - 4);
  QTest::mousePress(header->viewport(), Qt::LeftButton, Qt::NoModifier, at);
  EXPECT_FALSE(grid.selectionModel()->isColumnSelected(f, QModelIndex()));
  QTest::mouseRelease(header->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

TEST_F(Grid, TitleClicksWithoutAnOpenDataSetDoNothing) {
  TGridRooms rooms;
  TylDBGrid grid;
  grid.SetDataSet(&rooms);
  grid.show();
  rooms.Close();
  ClickTitle(grid, "RoomNo");
  EXPECT_TRUE(grid.TitleMarks().Marks().isEmpty());
  EXPECT_TRUE(Msgs().Shown().isEmpty());
}

// Up and Down move the data set; Left and Right pass over hidden columns and stop at the edges.
TEST_F(Grid, ArrowKeysMoveRowsAndSkipHiddenColumns) {
  TGridRooms rooms;
  TylDBGrid grid;
  grid.SetDataSet(&rooms);
  grid.ApplyLayout("RoomNo=True60\r\nUnitNo=False40\r\nHouseName=True80\r\n");
  grid.show();
  grid.setFocus();
  QSignalSpy keys(&grid, &TylCustomGrid::KeyDown);
  grid.setCurrentIndex(rooms.index(0, rooms.FieldIndex("HouseName")));
  QTest::keyClick(&grid, Qt::Key_Left);
  EXPECT_EQ(grid.FocusedField(), QStringLiteral("RoomNo")) << "second shown column -> first";
  QTest::keyClick(&grid, Qt::Key_Left);
  EXPECT_EQ(grid.FocusedField(), QStringLiteral("RoomNo")) << "nothing happens at the edge";
  QTest::keyClick(&grid, Qt::Key_Right);
  EXPECT_EQ(grid.FocusedField(), QStringLiteral("HouseName"));
  QTest::keyClick(&grid, Qt::Key_Down);
  QTest::keyClick(&grid, Qt::Key_Down);
  EXPECT_EQ(rooms.RecNo(), 2);
  EXPECT_EQ(grid.currentIndex().row(), 2);
  QTest::keyClick(&grid, Qt::Key_Up);
  EXPECT_EQ(rooms.RecNo(), 1);
  EXPECT_EQ(keys.count(), 6);
  EXPECT_EQ(keys.at(5).at(0).toInt(), int(Qt::Key_Up));
}

// The popup holds the grid's commands; the filter dialog is offered beside sorting, so a user
// reaches it from every list.
TEST_F(Grid, PopupMenuHoldsTheCommandsInOrder) {
  TGridRooms rooms;
  TylDBGrid grid;
  grid.SetDataSet(&rooms);
  QStringList items;
  QAction* filter = nullptr;
  for (QAction* a : grid.PopupMenuYl()->actions()) {
    items << (a->isSeparator() ? QStringLiteral("-") : a->text());
    if (a->text() == QStringLiteral("过滤...")) filter = a;
  }
  EXPECT_EQ(items, QStringList({"排序", "过滤...", "-", "列选择", "保存表格样式", "-", "导出到Excel文档",
                                "导出到Html网页文件"}));
  EXPECT_EQ(grid.ActionExport()->text(), QStringLiteral("导出"));

  ASSERT_NE(filter, nullptr);
  bool shown = false;
  WhenShown<TFltrDlgFrm>([&](TFltrDlgFrm* dlg) {
    shown = true;
    EXPECT_GT(dlg->FieldList()->count(), 0);
    dlg->reject();
  });
  filter->trigger();
  EXPECT_TRUE(shown);
}

// A missing right stops the command with the rights message before anything else happens.
TEST_F(Grid, CommandsCheckTheirRights) {
  TGridRooms rooms;
  TylDBGrid grid;
  grid.SetDataSet(&rooms);
  LogInWithout();
  const struct {
    QAction* Action;
    int Right;
  } cases[] = {{grid.ActionColVisible(), 10008},
               {grid.ActionTableStyleSave(), 10006},
               {grid.ActionExport2Excel(), 10004},
               {grid.ActionExport2Html(), 10004},
               {grid.ActionExport(), 10004}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Right);
    Msgs().Clear();
    c.Action->trigger();
    EXPECT_EQ(Texts(),
              QStringList(
                  {QStringLiteral("\r\n对不起,您没有该功能的操作权限,请与管理员联系(%1).\t").arg(c.Right)}));
  }
  ASSERT_EQ(SharedRecordSet().Open("select count(*) from syscols"), 1);
  EXPECT_EQ(SharedRecordSet().Fields(0).AsInteger(), 0) << "no layout was saved";
}

struct TCheckCase {
  const char* Name;
  bool Compact;
  bool Bound;
  const char* Expected;
};

// Sorting and filtering need an open data set; the messages name the grid.
TEST_F(Grid, SortAndFilterNeedAnOpenDataSet) {
  const TCheckCase cases[] = {
      {"no data set", false, false, "系统错误: 没有为DBGrid.DataSource指定DataSet对象,请与作者联系!"},
      {"no data set", true, false, "系统错误: 没有为TylGridcx.DataSource指定DataSet对象,请与作者联系!"},
      {"closed", false, true, "系统提示: 请先打开数据再操作!"},
      {"closed", true, true, "系统提示: 请先打开数据再操作!"},
  };
  for (const TCheckCase& c : cases) {
    SCOPED_TRACE(std::string(c.Name) + (c.Compact ? " compact" : " dbgrid"));
    TGridRooms rooms;
    rooms.Close();
    std::unique_ptr<TylCustomGrid> grid;
    if (c.Compact)
      grid = std::make_unique<TylGridcx>();
    else
      grid = std::make_unique<TylDBGrid>();
    if (c.Bound) grid->SetDataSet(&rooms);
    Msgs().Clear();
    grid->SortClick();
    grid->FilterClick();
    EXPECT_EQ(Texts(), QStringList({QString::fromUtf8(c.Expected), QString::fromUtf8(c.Expected)}));
  }
}

// "保存表格样式" stores the layout; a grid bound later to the same key shows it again.
TEST_F(Grid, SavedLayoutIsRestoredWhenTheNextGridIsBound) {
  TGridRooms rooms;
  QWidget screen;
  auto* panel = new QWidget(&screen);
  auto* grid = new TylDBGrid(&screen, 1018, &rooms, panel);
  EXPECT_EQ(grid->parentWidget(), panel);
  EXPECT_EQ(grid->Tag(), 1018);
  grid->ApplyColItems({{1, QString(), false}});
  grid->horizontalHeader()->resizeSection(rooms.FieldIndex("RoomNo"), 99);
  grid->horizontalHeader()->moveSection(grid->horizontalHeader()->visualIndex(rooms.FieldIndex("FloorNo")),
                                        1);
  grid->ActionTableStyleSave()->trigger();
  EXPECT_EQ(Texts(), QStringList({"列样式保存成功."}));
  const QString saved = TGridLayout::Load(1018);
  EXPECT_TRUE(saved.startsWith("RoomNo=True99\r\nFloorNo=True"));
  EXPECT_TRUE(saved.contains("\r\nUnitNo=False"));

  QWidget other;
  TylGridcx again(&other, 1018, &rooms, nullptr);
  EXPECT_EQ(Names(again.Columns()),
            QStringList({"RoomNo", "FloorNo", "UnitNo", "HouseName", "BuildArea", "UseArea"}));
  EXPECT_EQ(again.Layout(), saved);
  EXPECT_FALSE(again.ColumnVisible("UnitNo"));
  EXPECT_EQ(again.horizontalHeader()->sectionSize(rooms.FieldIndex("RoomNo")), 99);

  // Saving again updates the same row.
  again.ApplyColItems({{2, QString(), true}});
  Msgs().Clear();
  again.SaveLayoutClick();
  EXPECT_EQ(Texts(), QStringList({"列样式保存成功."}));
  EXPECT_TRUE(TGridLayout::Load(1018).contains("UnitNo=True"));
  ASSERT_EQ(SharedRecordSet().Open("select count(*) from syscols"), 1);
  EXPECT_EQ(SharedRecordSet().Fields(0).AsInteger(), 1);
}

// The compact grid shows only the columns a stored layout lists; the other grid shows them all.
TEST_F(Grid, ColumnsMissingFromAStoredLayout) {
  TGridRooms rooms;
  ASSERT_TRUE(TGridLayout::Save(1009, "RoomNo=True70\r\nHouseName=True90\r\n"));
  TylGridcx compact(nullptr, 1009, &rooms, nullptr);
  TylDBGrid plain(nullptr, 1009, &rooms, nullptr);
  EXPECT_EQ(Names(compact.Columns(), true), QStringList({"RoomNo", "HouseName"}));
  EXPECT_EQ(Names(plain.Columns(), true),
            QStringList({"RoomNo", "HouseName", "UnitNo", "BuildArea", "UseArea", "FloorNo"}));
}

TEST_F(Grid, LayoutIdLoadsItsLayoutAndWinsOverTag) {
  TGridRooms rooms;
  ASSERT_TRUE(TGridLayout::Save(7, "UnitNo=False10\r\n"));
  TylDBGrid grid;
  grid.SetDataSet(&rooms);
  grid.SetTag(3);
  EXPECT_EQ(grid.LayoutKey(), 3);
  grid.SetLayoutId(7);
  EXPECT_EQ(grid.LayoutKey(), 7);
  EXPECT_FALSE(grid.ColumnVisible("UnitNo"));
}

// Footer sums follow the rows shown: "0" for integers, "0.##" otherwise.
TEST_F(Grid, FooterSumsFollowTheShownRows) {
  TGridRooms rooms;
  TylGridcx grid;
  grid.SetDataSet(&rooms);
  grid.AddFooterSum("BuildArea");
  grid.AddFooterSum("FloorNo");
  grid.resize(700, 300);
  grid.show();
  EXPECT_TRUE(grid.Footer()->isVisible());
  EXPECT_EQ(grid.FooterText("BuildArea"), QStringLiteral("414.75"));
  EXPECT_EQ(grid.FooterText("FloorNo"), QStringLiteral("9"));
  EXPECT_EQ(grid.FooterText("UseArea"), QString());
  grid.QuickSearch("2号楼");
  EXPECT_EQ(grid.FooterText("BuildArea"), QStringLiteral("170.25"));
  rooms.SetRecNo(0);
  rooms.Edit();
  rooms.FieldByName("BuildArea").SetValue(70);
  rooms.Post();
  EXPECT_EQ(grid.FooterText("BuildArea"), QStringLiteral("170"));
  EXPECT_GT(grid.Footer()->y(), grid.viewport()->geometry().bottom());
}

// A money column shows its values rounded to cents with two decimals and is wide enough for a
// large sum; other number columns and the stored values stay as they are.
TEST_F(Grid, MoneyColumnsShowTwoDecimals) {
  TYlClientDataSet rows;
  rows.AddField(TFieldKind::Float, "Area", true, QStringLiteral("面积"));
  rows.AddField(TFieldKind::Float, "Fund", true, QStringLiteral("金额")).Money = true;
  rows.AddField(TFieldKind::Integer, "FloorNo", true, QStringLiteral("楼层"));
  rows.CreateDataSet();
  const struct {
    QVariant Area, Fund;
    int Floor;
  } data[] = {{88.5, 70.0, 1}, {QVariant(), QVariant(), 2}, {0.125, 0.125, 3}};
  for (const auto& d : data) {
    rows.Append();
    rows.FieldByName("Area").SetValue(d.Area);
    rows.FieldByName("Fund").SetValue(d.Fund);
    rows.FieldByName("FloorNo").SetValue(d.Floor);
    rows.Post();
  }
  TylDBGrid grid;
  grid.SetDataSet(&rows);
  const struct {
    int Row;
    const char* Field;
    const char* Text;
  } cases[] = {{0, "Area", "88.5"},  {0, "Fund", "70.00"}, {1, "Fund", ""},
               {2, "Area", "0.125"}, {2, "Fund", "0.13"},  {2, "FloorNo", "3"}};
  for (const auto& c : cases)
    EXPECT_EQ(grid.CellText(c.Row, c.Field), QString::fromUtf8(c.Text)) << c.Row << c.Field;
  EXPECT_DOUBLE_EQ(rows.Cell(2, rows.FieldIndex("Fund")).toDouble(), 0.125);
  const int fund = rows.FieldIndex("Fund");
  EXPECT_GE(grid.columnWidth(fund), grid.fontMetrics().horizontalAdvance("9999999.99"));
  EXPECT_GT(grid.columnWidth(fund), grid.columnWidth(rows.FieldIndex("Area")));
}

// Charges with a tick: only ticked rows count in the sums.
class TTickedCharges : public TYlClientDataSet {
 public:
  TTickedCharges() {
    AddField(TFieldKind::Boolean, "Check", true, QStringLiteral("选择"));
    AddField(TFieldKind::Float, "Fund", true, QStringLiteral("费用金额")).Money = true;
    AddField(TFieldKind::Float, "UsePos", true, QStringLiteral("用量"));
    CreateDataSet();
    const struct {
      bool Check;
      double Fund, UsePos;
    } rows[] = {{true, 100.5, 12.25}, {false, 20, 3}, {true, 3, 0.5}};
    for (const auto& r : rows) {
      Append();
      FieldByName("Check").SetValue(r.Check);
      FieldByName("Fund").SetValue(r.Fund);
      FieldByName("UsePos").SetValue(r.UsePos);
      Post();
    }
    First();
  }
  bool Summed(int storageRow) const override { return StorageCell(storageRow, 0).toBool(); }
};

// A cell of the grid as it is painted.
QImage CellImage(TylCustomGrid& grid, int row, int column) {
  return grid.viewport()->grab(grid.visualRect(grid.model()->index(row, column))).toImage();
}

// Flag columns show a check box in the middle of the cell (no "True"/"False"); money shows two
// decimals in the cells and the footer; the footer sums the rows the data set counts.
TEST_F(Grid, FlagColumnsMoneyAndCountedRows) {
  TTickedCharges charges;
  TylGridcx grid;
  grid.SetDataSet(&charges);
  grid.AddFooterSum("Fund");
  grid.AddFooterSum("UsePos");
  grid.resize(500, 200);
  grid.show();
  grid.setColumnWidth(0, 100);
  QTest::qWait(20);

  const struct {
    int Row;
    QVariant Check;
    QString Fund;
    QString UsePos;
  } cells[] = {{0, int(Qt::Checked), "100.50", "12.25"}, {1, int(Qt::Unchecked), "20.00", "3"}};
  for (const auto& c : cells) {
    SCOPED_TRACE(c.Row);
    EXPECT_EQ(charges.index(c.Row, 0).data(Qt::CheckStateRole), c.Check);
    EXPECT_FALSE(charges.index(c.Row, 1).data(Qt::CheckStateRole).isValid());
    EXPECT_EQ(charges.index(c.Row, 1).data().toString(), c.Fund);
    EXPECT_EQ(charges.index(c.Row, 2).data().toString(), c.UsePos);
  }
  EXPECT_EQ(grid.FooterText("Fund"), QStringLiteral("103.50"));
  EXPECT_EQ(grid.FooterText("UsePos"), QStringLiteral("12.75"));
  charges.SetRecNo(1);
  charges.Edit();
  charges.FieldByName("Check").SetValue(true);
  charges.Post();
  EXPECT_EQ(grid.FooterText("Fund"), QStringLiteral("123.50"));

  // The box sits in the middle: the outer quarters of a flag cell are plain background, as they
  // would not be with a word at the left; ticked and unticked boxes look different.
  grid.setCurrentIndex(charges.index(2, 1));
  charges.SetRecNo(1);
  charges.Edit();
  charges.FieldByName("Check").SetValue(false);
  charges.Post();
  const QImage ticked = CellImage(grid, 0, 0);
  const QImage unticked = CellImage(grid, 1, 0);
  ASSERT_FALSE(ticked.isNull());
  EXPECT_NE(ticked, unticked);
  for (const QImage& cell : {ticked, unticked}) {
    const QRgb background = cell.pixel(1, cell.height() / 2);
    for (int x = 1; x < cell.width() / 4; ++x)
      for (int y = 1; y < cell.height() - 1; ++y) {
        ASSERT_EQ(cell.pixel(x, y), background) << x << "," << y;
        ASSERT_EQ(cell.pixel(cell.width() - 1 - x, y), background) << x << "," << y;
      }
  }
}

// The quick search and the filter dialog look for a quote like any other character.
TEST_F(Grid, QuickSearchAndFilterDialogTakeAQuoteAsTyped) {
  TGridRooms rooms;
  TylDBGrid grid;
  grid.SetDataSet(&rooms);
  grid.QuickSearch("o'b");
  EXPECT_EQ(rooms.Ids(), QList<int>({3})) << "hidden text fields are searched too";
  grid.QuickSearch("");
  EXPECT_EQ(rooms.RecordCount(), 5);

  WhenShown<TFltrDlgFrm>([](TFltrDlgFrm* dlg) {
    EXPECT_EQ(dlg->windowTitle(), QStringLiteral("过滤"));
    QStringList labels;
    for (int i = 0; i < dlg->FieldList()->count(); ++i) labels << dlg->FieldList()->item(i)->text();
    EXPECT_EQ(labels, QStringList({"门牌编号", "单元", "楼宇"})) << "visible text fields only";
    EXPECT_FALSE(dlg->NextButton()->isEnabled());
    dlg->FieldList()->setCurrentRow(2);
    EXPECT_TRUE(dlg->NextButton()->isEnabled());
    dlg->NextButton()->click();
    EXPECT_EQ(dlg->Page(), 1);
    dlg->TextEdit()->insert(QStringLiteral("区3'"));
    QTest::keyClick(dlg->TextEdit(), Qt::Key_Backspace);
    QTest::keyClick(dlg->TextEdit(), Qt::Key_Return);
  });
  grid.QuickSearch("102");
  grid.FilterClick();
  EXPECT_EQ(rooms.Ids(), QList<int>({5})) << "the filter replaces the quick search";
  EXPECT_TRUE(Msgs().Shown().isEmpty());
}

// The sort dialog opens on the data set's sort text and gives the edited one back.
TEST_F(Grid, SortDialogReadsAndWritesTheSortText) {
  TGridRooms rooms;
  rooms.SetSortText("UnitNo DESC");
  TylGridcx grid;
  grid.SetDataSet(&rooms);
  WhenShown<TSortFrm>([](TSortFrm* dlg) {
    QTreeWidget* list = dlg->List();
    EXPECT_EQ(list->topLevelItemCount(), 8) << "hidden fields are listed, memo and blob ones are not";
    if (list->topLevelItemCount() != 8) return dlg->reject();
    EXPECT_EQ(list->topLevelItem(0)->text(0), QStringLiteral("单元"));
    EXPECT_EQ(list->topLevelItem(0)->text(1), QStringLiteral("降序"));
    dlg->List()->setCurrentItem(list->topLevelItem(4));  // 面积|建筑面积
    dlg->CycleRow(4);
    dlg->UpButton()->click();
    dlg->UpButton()->click();
    dlg->UpButton()->click();
    dlg->UpButton()->click();
    EXPECT_FALSE(dlg->UpButton()->isEnabled());
    EXPECT_EQ(dlg->SortString(), QStringLiteral("BuildArea ASC,UnitNo DESC"));
    dlg->accept();
  });
  grid.SortClick();
  EXPECT_EQ(rooms.SortText(), QStringLiteral("BuildArea ASC,UnitNo DESC"));
  EXPECT_EQ(rooms.Ids(), QList<int>({5, 3, 1, 2, 4}));
  EXPECT_EQ(grid.TitleMarks().Mark("BuildArea"), TTitleSort::TMark::Ascending);

  WhenShown<TSortFrm>([](TSortFrm* dlg) {
    dlg->CycleRow(0);
    dlg->reject();
  });
  grid.SortClick();
  EXPECT_EQ(rooms.SortText(), QStringLiteral("BuildArea ASC,UnitNo DESC")) << "cancel leaves it";
}

// The column chooser toggles visibility only; it saves nothing.
TEST_F(Grid, ColumnChooserShowsAndHidesColumns) {
  TGridRooms rooms;
  TylDBGrid grid;
  grid.SetDataSet(&rooms);
  WhenShown<TxVisibleFrm>([](TxVisibleFrm* dlg) {
    QTreeWidget* list = dlg->List();
    EXPECT_EQ(list->topLevelItemCount(), 6);
    if (list->topLevelItemCount() != 6) return dlg->reject();
    EXPECT_EQ(list->topLevelItem(1)->text(0), QStringLiteral("单元"));
    EXPECT_EQ(list->topLevelItem(1)->text(1), QStringLiteral("√"));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                      list->visualItemRect(list->topLevelItem(1)).center());
    EXPECT_EQ(list->topLevelItem(1)->text(1), QString());
    dlg->accept();
  });
  grid.PickColumnsClick();
  EXPECT_FALSE(grid.ColumnVisible("UnitNo"));
  EXPECT_TRUE(grid.ColumnVisible("RoomNo"));

  WhenShown<TxVisibleFrm>([](TxVisibleFrm* dlg) {
    dlg->ToggleRow(1);
    dlg->ToggleRow(0);
    dlg->reject();
  });
  grid.PickColumnsClick();
  EXPECT_FALSE(grid.ColumnVisible("UnitNo"));
  EXPECT_TRUE(grid.ColumnVisible("RoomNo"));

  // A hidden column is still listed, unticked, so it can be shown again.
  WhenShown<TxVisibleFrm>([](TxVisibleFrm* dlg) {
    QTreeWidget* list = dlg->List();
    EXPECT_EQ(list->topLevelItemCount(), 6);
    if (list->topLevelItemCount() != 6) return dlg->reject();
    EXPECT_EQ(list->topLevelItem(1)->text(0), QStringLiteral("单元"));
    EXPECT_EQ(list->topLevelItem(1)->text(1), QString());
    dlg->ToggleRow(1);
    dlg->accept();
  });
  grid.PickColumnsClick();
  EXPECT_TRUE(grid.ColumnVisible("UnitNo"));
  ASSERT_EQ(SharedRecordSet().Open("select count(*) from syscols"), 1);
  EXPECT_EQ(SharedRecordSet().Fields(0).AsInteger(), 0);
}

// Batch update writes the value into every selected row, calls the update procedure on each,
// then returns to the row it started from with display updates on, also after an error.
TEST_F(Grid, BatchUpdateWritesEverySelectedRow) {
  TGridRooms rooms;
  TylDBGrid grid;
  grid.SetDataSet(&rooms);
  grid.show();
  QList<int> saved;
  grid.SetBatchProc([&] { saved << rooms.FieldByName("Id").AsInteger(); });
  rooms.SetRecNo(4);
  grid.selectionModel()->select(QItemSelection(rooms.index(1, 1), rooms.index(2, 3)),
                                QItemSelectionModel::ClearAndSelect);
  EXPECT_EQ(grid.SelectedRows(), QList<int>({1, 2}));
  WhenShown<TBatchUpdateFrm>([](TBatchUpdateFrm* dlg) {
    QStringList labels;
    for (int i = 0; i < dlg->FieldBox()->count(); ++i) labels << dlg->FieldBox()->itemText(i);
    EXPECT_EQ(labels, QStringList({"门牌编号", "单元", "楼宇", "面积|建筑面积", "面积|使用面积", "楼层"}));
    dlg->OkButton()->click();
    EXPECT_TRUE(dlg->isVisible()) << "OK needs a field";
    dlg->FieldBox()->setCurrentIndex(2);
    dlg->ValueEdit()->setText(QStringLiteral("新楼"));
    dlg->OkButton()->click();
  });
  grid.BatchUpdateClick();
  EXPECT_EQ(saved, QList<int>({2, 3}));
  EXPECT_EQ(rooms.Cell(1, 3).toString(), QStringLiteral("新楼"));
  EXPECT_EQ(rooms.Cell(2, 3).toString(), QStringLiteral("新楼"));
  EXPECT_EQ(rooms.Cell(0, 3).toString(), QStringLiteral("1号楼"));
  EXPECT_EQ(rooms.RecNo(), 4);
  EXPECT_FALSE(rooms.ControlsDisabled());

  // A failing update procedure: the error is shown, and the grid is usable again.
  grid.SetBatchProc([] { throw EYlError(QStringLiteral("保存失败")); });
  grid.selectionModel()->select(QItemSelection(rooms.index(0, 1), rooms.index(3, 1)),
                                QItemSelectionModel::ClearAndSelect);
  WhenShown<TBatchUpdateFrm>([](TBatchUpdateFrm* dlg) {
    dlg->FieldBox()->setCurrentIndex(5);
    dlg->ValueEdit()->setText("7");
    dlg->OkButton()->click();
  });
  grid.BatchUpdateClick();
  EXPECT_EQ(Texts(), QStringList({"保存失败"}));
  EXPECT_FALSE(rooms.ControlsDisabled());
  EXPECT_EQ(rooms.RecNo(), 4);
  EXPECT_EQ(grid.currentIndex().row(), 4);
  EXPECT_EQ(rooms.State(), TDataTable::TState::Browse);

  // A value the field cannot take changes nothing.
  Msgs().Clear();
  WhenShown<TBatchUpdateFrm>([](TBatchUpdateFrm* dlg) {
    dlg->FieldBox()->setCurrentIndex(5);
    dlg->ValueEdit()->setText("七");
    dlg->OkButton()->click();
  });
  grid.BatchUpdateClick();
  EXPECT_EQ(Texts(), QStringList({"\"七\" 不是有效的整数."}));
  EXPECT_EQ(rooms.Cell(3, 6).toInt(), 2);
}

TEST_F(Grid, BatchUpdateNeedsADataSetAndAProcedure) {
  TGridRooms rooms;
  TylDBGrid plain;
  plain.BatchUpdateClick();
  plain.SetDataSet(&rooms);
  plain.BatchUpdateClick();
  TylGridcx compact;
  compact.SetDataSet(&rooms);
  compact.BatchUpdateClick();
  EXPECT_EQ(Texts(),
            QStringList({"没有指定数据集DataSet, 操作被取消.", "没有指定更新过程BatchProc, 操作被取消.",
                         "没有指定BatchUpdate更新过程, 操作被取消."}));
}

// With editing allowed, a typed cell is posted at once; columns that may not take the focus
// are passed over and cannot be edited.
TEST_F(Grid, EditingAndColumnFocusing) {
  TGridRooms rooms;
  TylGridcx grid;
  grid.SetDataSet(&rooms);
  grid.show();
  const QModelIndex area = rooms.index(1, rooms.FieldIndex("BuildArea"));
  grid.setCurrentIndex(area);
  QTest::keyClick(&grid, Qt::Key_F2);
  EXPECT_EQ(OpenEditor(grid), nullptr) << "read-only by default";

  grid.SetReadOnly(false);
  grid.SetColumnFocusing("UseArea", false);
  QSignalSpy edited(&grid, &TylCustomGrid::EditValueChanged);
  QSignalSpy typing(&grid, &TylCustomGrid::EditChanged);
  QTest::keyClick(&grid, Qt::Key_F2);
  auto* editor = OpenEditor(grid);
  ASSERT_NE(editor, nullptr);
  editor->selectAll();
  QTest::keyClicks(editor, "95.5");
  QTest::keyClick(editor, Qt::Key_Return);
  QCoreApplication::processEvents();  // the view commits the editor on its next turn
  EXPECT_DOUBLE_EQ(rooms.FieldByName("BuildArea").AsFloat(), 95.5);
  ASSERT_EQ(edited.count(), 1);
  EXPECT_EQ(edited.at(0).at(0).toString(), QStringLiteral("BuildArea"));
  EXPECT_EQ(typing.count(), 4);

  grid.setCurrentIndex(rooms.index(1, rooms.FieldIndex("UseArea")));
  EXPECT_NE(grid.FocusedField(), QStringLiteral("UseArea"));
  grid.edit(rooms.index(1, rooms.FieldIndex("UseArea")));
  EXPECT_EQ(OpenEditor(grid), nullptr) << "a column without focus cannot be edited";

  // A text the column cannot take is refused with a message.
  grid.setCurrentIndex(area);
  QTest::keyClick(&grid, Qt::Key_F2);
  editor = OpenEditor(grid);
  ASSERT_NE(editor, nullptr);
  editor->setText("9x");
  QTest::keyClick(editor, Qt::Key_Return);
  QTest::qWait(20);
  EXPECT_DOUBLE_EQ(rooms.FieldByName("BuildArea").AsFloat(), 95.5);
  EXPECT_EQ(Texts(), QStringList({"\"9x\" 不是有效的数字."}));
}

}  // namespace
