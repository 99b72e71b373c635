/*
 * Drives the register's pickers, lookup combos, tree and list windows through their widgets
 * against the fixture's data. Pickers opened through TPickers or TPickerFrm::Execute are answered
 * by queued TDialogDriver steps, and the selected rows reach the pick handlers. Combos and the
 * tree are checked on what they select, what they add and which signals they emit. The room,
 * building, community, owner and resident windows are opened, filtered through their tree or
 * combo, and worked through their toolbar actions. Windows a test opens are closed at its end;
 * then Settle, or the TListWindows destructor, runs the pending deletions so no window outlives
 * its test. Msgs().Script answers each confirmation ahead of the action that asks it.
 */
#include <gtest/gtest.h>
#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>

#include "app/registerscreens.h"
#include "forms/tcheckinlistfrm.h"
#include "forms/tcommunityeditfrm.h"
#include "forms/tlistitemeditfrm.h"
#include "forms/troomeditfrm.h"
#include "forms/troominfofrm.h"
#include "forms/tsaleeditfrm.h"
#include "forms/tsalelistfrm.h"
#include "framework/tmall.h"
#include "framework/trep.h"
#include "framework/treporterfrm.h"
#include "framework/tyledit.h"
#include "guitools.h"
#include "office/toperator.h"
#include "office/tpicklistset.h"
#include "registergui.h"
#include "uis/tcheckinlist.h"
#include "uis/tcombobox.h"
#include "uis/tcommunitylist.h"
#include "uis/tdbgrid.h"
#include "uis/tdbgridcx.h"
#include "uis/thouselist.h"
#include "uis/tpickerfrm.h"
#include "uis/tpickers.h"
#include "uis/troomlist.h"
#include "uis/tsalelist.h"
#include "uis/ttreeview.h"

namespace {

using TAnswer = IMessageService::TAnswer;

// Clicks a grid row the way a user does, with the given keys held.
void ClickRow(TylCustomGrid* grid, int row, Qt::KeyboardModifiers keys = Qt::NoModifier) {
  // The column shown at x 5 is the leftmost visible one, even when the header's logical and visual
  // orders differ.
  const QModelIndex index = grid->model()->index(row, grid->horizontalHeader()->logicalIndexAt(5));
  // Scrolling first puts the row inside the viewport, so visualRect gives a point that can be
  // clicked.
  grid->scrollTo(index);
  // A plain click selects only this row, while Ctrl adds it to the rows already selected.
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, keys, grid->visualRect(index).center());
}

// The key column of every shown row of a list.
QList<int> ShownKeys(TDataTable* t) {
  QList<int> keys;
  // The Id column is looked up once; each row is then read through Cell in the order the rows are
  // shown.
  const int c = t->FieldIndex("Id");
  for (int row = 0; row < t->RecordCount(); ++row) keys << t->Cell(row, c).toInt();
  return keys;
}

TEST_F(RegisterGuiTest, ThreeRoomsPickedInTheMultipleChoicePickerReachTheHandlerInGridOrder) {
  QList<int> picked;
  TDialogDriver driver;
  driver.Then<TPickerFrm>([](TPickerFrm* f) {
    EXPECT_EQ(f->windowTitle(), QStringLiteral("选择"));
    // Unfiltered, the picker lists all five rooms.
    EXPECT_EQ(ShownKeys(f->DBGrid1->DataSet()), QList<int>({10, 11, 12, 20, 30}));
    // Row 4 is clicked first, then rows 0 and 2 are added with Ctrl, which picks Ids 30, 10 and 12
    // in that order.
    ClickRow(f->DBGrid1, 4);
    ClickRow(f->DBGrid1, 0, Qt::ControlModifier);
    ClickRow(f->DBGrid1, 2, Qt::ControlModifier);
    f->btnOk1->click();
  });
  const bool ok = TPickers::Rooms(
      QVariant(), QVariant(),
      [&](const RRoom& r) {
        // Each picked room reaches the handler on its own, and returning true accepts it.
        picked << r.Id;
        return true;
      },
      nullptr);
  ASSERT_TRUE(driver.Done());
  EXPECT_TRUE(ok);
  // The rooms arrive in grid order (10, 12, 30), not in the order they were clicked.
  EXPECT_EQ(picked, QList<int>({10, 12, 30}));
}

TEST_F(RegisterGuiTest, PickerSearchShowsMatchingRowsAndOnlyThoseArePicked) {
  QList<int> picked;
  TDialogDriver driver;
  driver.Then<TPickerFrm>([](TPickerFrm* f) {
    EXPECT_TRUE(f->edtValue1->text().isEmpty());
    // The grid filters as the search text changes; only room 20 is in A楼.
    f->edtValue1->insert(QStringLiteral("A楼"));
    EXPECT_EQ(ShownKeys(f->DBGrid1->DataSet()), QList<int>({20}));
    ClickRow(f->DBGrid1, 0);
    f->btnOk1->click();
  });
  TPickers::Rooms(
      1, QVariant(),
      [&](const RRoom& r) {
        picked << r.Id;
        return true;
      },
      nullptr);
  ASSERT_TRUE(driver.Done());
  EXPECT_EQ(picked, QList<int>({20}));
}

TEST_F(RegisterGuiTest, SingleChoicePickerWithoutHandlerStaysOpen) {
  TCommunityList list;
  list.Open();
  TDialogDriver driver;
  driver.Then<TPickerFrm>([](TPickerFrm* f) {
    f->btnOk1->click();
    // OK with no pick handler does nothing, and the picker stays open.
    EXPECT_TRUE(f->isVisible()) << "a list without pick handler accepts nothing";
    // Closes the picker without a pick, so Execute returns false.
    f->Button2->click();
  });
  EXPECT_FALSE(TPickerFrm::Execute(list, false, 1005));
  EXPECT_TRUE(driver.Done());
}

TEST_F(RegisterGuiTest, PickerMenuAndNewButtonDriveTheList) {
  TCommunityList list;
  list.Open();
  TDialogDriver driver;
  driver.Then<TPickerFrm>([](TPickerFrm* f) {
    const QList<QAction*> actions = f->DBGrid1->PopupMenuYl()->actions();
    // The popup menu starts with add and edit, then a separator, and ends with a separator and
    // delete.
    ASSERT_GE(actions.size(), 5);
    EXPECT_EQ(actions.at(0)->text(), QStringLiteral("添加"));
    EXPECT_EQ(actions.at(1)->text(), QStringLiteral("修改"));
    EXPECT_TRUE(actions.at(2)->isSeparator());
    EXPECT_TRUE(actions.at(actions.size() - 2)->isSeparator());
    EXPECT_EQ(actions.last()->text(), QStringLiteral("删除"));
    // Clicked after this step returns, so that the next step can answer the community dialog.
    QMetaObject::invokeMethod(f->btnNew1, &QPushButton::click, Qt::QueuedConnection);
  });
  driver.Then<TCommunityEditFrm>([](TCommunityEditFrm* e) {
    e->edtName1->insert(QStringLiteral("银杏公寓"));
    e->OkBtn1->click();
  });
  // Runs once the community dialog has closed and the picker is shown again.
  driver.Then<TPickerFrm>([](TPickerFrm* f) {
    // The two stored communities plus the one just added make 3.
    EXPECT_EQ(f->DBGrid1->DataSet()->RecordCount(), 3) << "the new community is listed at once";
    f->Button2->click();
  });
  TPickerFrm::Execute(list, false, 1005);
  EXPECT_TRUE(driver.Done());
  EXPECT_EQ(Count("community"), 3);
}

TEST_F(RegisterGuiTest, CommunityPickStartsOnTheChosenCommunityAndChangesTheCombo) {
  TComboBox combo;
  combo.FillCommunity();
  // Preselects community 2, which the picker should open on.
  combo.SelectCommunityId(2);
  QSignalSpy changed(&combo, &TComboBox::Changed);
  TDialogDriver driver;
  driver.Then<TPickerFrm>([](TPickerFrm* f) {
    TDataTable* data = f->DBGrid1->DataSet();
    EXPECT_EQ(data->FieldByName("Id").AsInteger(), 2) << "the combo's community is the current row";
    // Moves to the first row (community 1); OK picks the current row.
    data->First();
    f->btnOk1->click();
  });
  combo.PickCommunity();
  ASSERT_TRUE(driver.Done());
  EXPECT_EQ(combo.CommunityId(), QVariant(1));
  EXPECT_EQ(combo.currentText(), QStringLiteral("翠湖花园"));
  // The pick changes the combo once and emits Changed once.
  EXPECT_EQ(changed.count(), 1);
}

TEST_F(RegisterGuiTest, LookupComboSelectsByKeyAndAddsWhatItLacks) {
  TComboBox combo;
  combo.FillCommunity();
  // One item for each stored community, and no item is current yet.
  ASSERT_EQ(combo.count(), 2);
  EXPECT_FALSE(combo.CommunityId().isValid()) << "nothing chosen";
  EXPECT_EQ(combo.Community(), RCommunity());
  combo.SelectCommunityId(2);
  EXPECT_EQ(combo.Community().Name, QStringLiteral("金桂苑"));
  // The string "2" does not select, because only an integer key matches.
  combo.SelectCommunityId(QStringLiteral("2"));
  EXPECT_EQ(combo.currentIndex(), -1) << "only an integer selects";
  combo.SelectCommunityId(99);
  EXPECT_EQ(combo.currentIndex(), -1);
  // A key missing from the list is added with the given name and then selected, so the count grows
  // from 2 to 3.
  combo.SetCommunity(99, QStringLiteral("旧小区"));
  EXPECT_EQ(combo.count(), 3);
  EXPECT_EQ(combo.CommunityId(), QVariant(99));
  // A null key clears the selection.
  combo.SetCommunity(QVariant(), QString());
  EXPECT_EQ(combo.currentIndex(), -1);

  // Refilling drops the old items, which leaves the two buildings of community 1.
  combo.FillHouse(1);
  EXPECT_EQ(combo.count(), 2) << "refilling frees the old items";
  // A null community lists every building, 3 in all.
  combo.FillHouse(QVariant());
  EXPECT_EQ(combo.count(), 3);
  // The three rooms of building 3, with 201 being room 12.
  combo.FillRoom(3);
  EXPECT_EQ(combo.count(), 3);
  combo.SelectRoomId(12);
  EXPECT_EQ(combo.currentText(), "201");
  EXPECT_EQ(combo.Room().HouseName, QStringLiteral("B楼"));
  // Building 5 has one unit.
  combo.FillUnitNo(5);
  EXPECT_EQ(combo.count(), 1);
  EXPECT_EQ(combo.itemText(0), QStringLiteral("2单元"));
  // A null building key leaves the list as it was.
  combo.FillUnitNo(QVariant());
  EXPECT_EQ(combo.count(), 1) << "no building key: nothing happens";
}

TEST_F(RegisterGuiTest, FixedListsReadTheirChoice) {
  TComboBox months;
  months.FillMonths();
  ASSERT_EQ(months.count(), 12);
  // Month reads 0 before any month is set.
  EXPECT_EQ(months.Month(), 0);
  months.SetMonth(3);
  EXPECT_EQ(months.Month(), 3);
  // Only 1 to 12 are accepted; any other value leaves the current month as it was.
  for (int outside : {0, 13, -1}) {
    months.SetMonth(outside);
    EXPECT_EQ(months.Month(), 3) << outside << " changes nothing";
  }
  months.SetMonth(12);
  EXPECT_EQ(months.currentText(), "12");

  TComboBox paid;
  paid.FillPaidFilter();
  const struct {
    int Index;
    QVariant Value;
  } cases[] = {{0, true}, {1, false}, {2, QVariant()}, {-1, QVariant()}};
  for (const auto& c : cases) {
    paid.setCurrentIndex(c.Index);
    EXPECT_EQ(paid.PaidFilter(), c.Value) << c.Index;
  }

  // The second argument makes the combo editable, which setEditText needs.
  TComboBox counts(nullptr, true);
  counts.FillCounts();
  counts.FillCounts();
  // Each FillCounts appends 60 items, and the second call does not clear the first: 60 + 60 = 120.
  EXPECT_EQ(counts.count(), 120) << "appends without clearing";
  counts.setEditText("12");
  // The edit text is read as an integer, and text that is not one gives null.
  EXPECT_EQ(counts.CountValue(), QVariant(12));
  counts.setEditText(QStringLiteral("十二"));
  EXPECT_FALSE(counts.CountValue().isValid());

  TheDatabase().Execute("insert into operator(LoginId, Name)values('li', '李')");
  TComboBox ops(nullptr, true);
  ops.FillOperators();
  EXPECT_EQ(ops.count(), 1);
  // Items show the login id, not the operator's name.
  EXPECT_EQ(ops.itemText(0), "li");
}

TEST_F(RegisterGuiTest, PickListComboFillsFromItsListAndItsEditorWritesItBack) {
  TComboBox layouts(nullptr, true);
  // Text typed before the fill survives it, while the two stored items are added.
  layouts.setEditText(QStringLiteral("自己打的"));
  layouts.FillPickList(TPickListSet::Roomtype);
  EXPECT_EQ(layouts.count(), 2);
  EXPECT_EQ(layouts.currentText(), QStringLiteral("自己打的")) << "the text stays";

  TComboBox orientation(nullptr, true);
  orientation.FillPickList(TPickListSet::Orientation);
  // The orientation list has never been stored, so it fills with nothing.
  EXPECT_EQ(orientation.count(), 0) << "never written";
  TDialogDriver driver;
  driver.Then<TListItemEditFrm>([](TListItemEditFrm* e) {
    EXPECT_EQ(e->PageControl1->tabText(0), QStringLiteral("房屋朝向"));
    EXPECT_TRUE(e->Memo1->toPlainText().isEmpty()) << "opens empty";
    e->Memo1->setPlainText(QStringLiteral("南北 通透\n东"));
    e->OkBtn1->click();
  });
  // Opens the editor over the stored list, writes it back on OK, refills the combo and returns
  // true.
  EXPECT_TRUE(orientation.EditPickList(TPickListSet::Orientation));
  ASSERT_TRUE(driver.Done());
  EXPECT_EQ(orientation.count(), 2);
  EXPECT_EQ(orientation.itemText(0), QStringLiteral("南北 通透"));
  // The options row for this list gets a label of one space.
  EXPECT_EQ(Value("select [Label] from options where [Key]=2").toString(), " ");
  // Items are stored comma separated, and the one that contains a space is quoted.
  EXPECT_EQ(Value("select [List] from options where [Key]=2").toString(), QStringLiteral("\"南北 通透\",东"));
  TComboBox reread(nullptr, true);
  reread.FillPickList(TPickListSet::Orientation);
  // Reading back strips the quotes and keeps 南北 通透 as one item.
  EXPECT_EQ(reread.itemText(0), QStringLiteral("南北 通透")) << "one item, quoted";
}

TEST_F(RegisterGuiTest, TreeSelectsNodesByTheirData) {
  TTreeView tree;
  tree.Build();
  // One root node, expanded, with the communities under it and their buildings under those.
  ASSERT_EQ(tree.topLevelItemCount(), 1);
  QTreeWidgetItem* root = tree.topLevelItem(0);
  EXPECT_EQ(root->text(0), QStringLiteral("所有楼盘"));
  EXPECT_TRUE(root->isExpanded());
  ASSERT_EQ(root->childCount(), 2);
  EXPECT_EQ(root->child(0)->child(0)->text(0), QStringLiteral("A楼"));
  EXPECT_EQ(tree.GetData(), RTreeData()) << "nothing selected";

  QSignalSpy changed(&tree, &TTreeView::Changed);
  // The first key of RTreeData picks a community and the second a building; building 3 is B楼.
  EXPECT_TRUE(tree.SelectData(RTreeData{QVariant(), 3}));
  EXPECT_EQ(changed.count(), 1);
  EXPECT_EQ(tree.currentItem()->text(0), QStringLiteral("B楼"));
  EXPECT_EQ(tree.GetData(), (RTreeData{QVariant(), 3}));
  // An unknown key selects nothing and returns false.
  EXPECT_FALSE(tree.SelectData(RTreeData{QVariant(), 99}));
  EXPECT_TRUE(tree.SelectData(RTreeData{2, QVariant()}));
  EXPECT_EQ(tree.currentItem()->text(0), QStringLiteral("金桂苑"));
  tree.Build();
  // Build starts the tree over, so nothing is selected afterwards.
  EXPECT_EQ(tree.GetData(), RTreeData()) << "rebuilding forgets the selection";
}

TEST_F(RegisterGuiTest, RoomsViewFollowsTheTreeAddsIntoTheChosenBuildingAndRefreshes) {
  TRoomInfoFrm* frm = TRoomInfoFrm::OpenRooms();
  EXPECT_EQ(frm->windowTitle(), QStringLiteral("房屋设置"));
  EXPECT_EQ(frm->RoomList->RecordCount(), 5) << "all rooms on opening";
  EXPECT_EQ(frm->DBGrid3->LayoutKey(), 1007);

  // Choosing building 3 in the tree filters the list to its three rooms.
  ASSERT_TRUE(frm->TreeView1->SelectData(RTreeData{QVariant(), 3}));
  EXPECT_EQ(ShownKeys(frm->RoomList), QList<int>({10, 11, 12}));

  TDialogDriver driver;
  driver.Then<TRoomEditFrm>([](TRoomEditFrm* f) {
    EXPECT_EQ(f->edtHouse1->currentText(), QStringLiteral("B楼"));
    EXPECT_EQ(f->edtCommunity1->currentText(), QStringLiteral("翠湖花园"));
    f->CancelBtn1->click();
  });
  // Add presets the new room from the building chosen in the tree.
  frm->actAdd1->trigger();
  ASSERT_TRUE(driver.Done());

  // Choosing community 1 lists its four rooms, and a new room gets the community but no building.
  ASSERT_TRUE(frm->TreeView1->SelectData(RTreeData{1, QVariant()}));
  EXPECT_EQ(frm->RoomList->RecordCount(), 4);
  TDialogDriver second;
  second.Then<TRoomEditFrm>([](TRoomEditFrm* f) {
    EXPECT_EQ(f->edtCommunity1->currentText(), QStringLiteral("翠湖花园"));
    EXPECT_EQ(f->edtHouse1->currentIndex(), -1);
    f->CancelBtn1->click();
  });
  frm->actAdd1->trigger();
  ASSERT_TRUE(second.Done());

  // Refresh rebuilds the tree, keeps the building chosen and reloads its rooms.
  ASSERT_TRUE(frm->TreeView1->SelectData(RTreeData{QVariant(), 3}));
  // Added behind the window's back, so only Refresh can show them.
  TheDatabase().Execute("insert into houses(Id, Name, CommunityId)values(6, 'C楼', 1)");
  TheDatabase().Execute("insert into rooms(Id, Name, HouseId, UnitNo)values(13, '301', 3, '1单元')");
  frm->actRefresh1->trigger();
  EXPECT_EQ(frm->TreeView1->GetData(), (RTreeData{QVariant(), 3}));
  // Community 1 now has three buildings, C楼 being the new one.
  EXPECT_EQ(frm->TreeView1->topLevelItem(0)->child(0)->childCount(), 3) << "C楼 is in the tree";
  EXPECT_EQ(ShownKeys(frm->RoomList), QList<int>({10, 11, 12, 13}));

  // Deleting asks first.
  frm->RoomList->First();
  Msgs().Script({TAnswer::Ok});
  frm->actDelete1->trigger();
  // Confirmed, the delete removes room 10, the current first row.
  EXPECT_EQ(ShownKeys(frm->RoomList), QList<int>({11, 12, 13}));
  // Five rooms at the start, plus room 13, minus room 10: 5 + 1 - 1 = 5.
  EXPECT_EQ(Count("rooms"), 5);
  frm->close();
  // Runs pending events so the closed window is freed before the test ends.
  Settle();
}

TEST_F(RegisterGuiTest, BuildingsAndCommunitiesViewsOpenAsWindowsOfTheirOwn) {
  TRoomInfoFrm* rooms = TRoomInfoFrm::OpenRooms();
  // Each action opens a separate window; they are found among the top-level widgets by their
  // View().
  rooms->actHouses1->trigger();
  rooms->actCommunities1->trigger();
  TRoomInfoFrm* houses = nullptr;
  TRoomInfoFrm* communities = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    auto* f = qobject_cast<TRoomInfoFrm*>(w);
    if (f && f->View() == TRoomInfoFrm::TView::Houses) houses = f;
    if (f && f->View() == TRoomInfoFrm::TView::Communities) communities = f;
  }
  ASSERT_TRUE(houses && communities);
  EXPECT_EQ(houses->windowTitle(), QStringLiteral("楼宇设置"));
  EXPECT_EQ(houses->width(), 680);
  EXPECT_EQ(houses->HouseList->RecordCount(), 3);
  // Chosen by hand, with activated emitted as a user choice would, so the building list filters on
  // 金桂苑.
  houses->edtCommunity21->setCurrentIndex(houses->edtCommunity21->findText(QStringLiteral("金桂苑")));
  emit houses->edtCommunity21->activated(houses->edtCommunity21->currentIndex());
  EXPECT_EQ(ShownKeys(houses->HouseList), QList<int>({5}));
  EXPECT_EQ(houses->DBGrid2->LayoutKey(), 1004);

  EXPECT_EQ(communities->windowTitle(), QStringLiteral("房产设置"));
  EXPECT_EQ(communities->CommunityList->RecordCount(), 2);
  EXPECT_EQ(communities->Gridcx1->Tag(), 1003);
  // This view never creates the refresh action, so the pointer stays null.
  EXPECT_EQ(communities->actRefresh1, nullptr) << "the communities view has no refresh";

  // A community deleted in its view stays in the buildings view until that refreshes.
  communities->CommunityList->Locate("Id", 2);
  Msgs().Script({TAnswer::Ok});
  communities->actDelete1->trigger();
  EXPECT_EQ(communities->CommunityList->RecordCount(), 1);
  // Deleting the community leaves its buildings in the table.
  EXPECT_EQ(Count("houses"), 3);
  for (TRoomInfoFrm* f : {rooms, houses, communities}) f->close();
  Settle();
}

TEST_F(RegisterGuiTest, OwnersWindowStartsEmptyAndListsTheChosenNode) {
  TSaleListFrm* frm = TSaleListFrm::Open();
  EXPECT_EQ(frm->windowTitle(), QStringLiteral("业主信息"));
  EXPECT_EQ(frm->SaleList->RecordCount(), 0) << "empty until a node is chosen";
  // An empty RTreeData selects the root node.
  ASSERT_TRUE(frm->TreeView1->SelectData(RTreeData()));
  // One row for each room, whether or not it has an owner.
  EXPECT_EQ(frm->SaleList->RecordCount(), 5) << "the root lists every room";
  ASSERT_TRUE(frm->TreeView1->SelectData(RTreeData{2, QVariant()}));
  // Community 2 has one room, owned by 赵六.
  ASSERT_EQ(frm->SaleList->RecordCount(), 1);
  EXPECT_EQ(frm->SaleList->AsData().OwnerName, QStringLiteral("赵六"));

  TCheckinListFrm* residents = TCheckinListFrm::Open();
  EXPECT_EQ(residents->windowTitle(), QStringLiteral("住户信息"));
  EXPECT_EQ(residents->DBGrid1->LayoutKey(), 1025);
  ASSERT_TRUE(residents->TreeView1->SelectData(RTreeData{1, QVariant()}));
  // Community 1 lists four residents.
  EXPECT_EQ(residents->CheckinList->RecordCount(), 4);
  frm->close();
  residents->close();
  Settle();
}

// The five list windows of the register, open at once; those still open close at the end.
struct TListWindows {
  // Member initializers run in declaration order, so the five windows open in the order listed.
  TRoomInfoFrm* Rooms = TRoomInfoFrm::OpenRooms();
  TRoomInfoFrm* Houses = TRoomInfoFrm::OpenHouses();
  TRoomInfoFrm* Communities = TRoomInfoFrm::OpenCommunities();
  TSaleListFrm* Owners = TSaleListFrm::Open();
  TCheckinListFrm* Residents = TCheckinListFrm::Open();
  // Watches the windows from the start: a test may close (and so free) some of them.
  QList<QPointer<QWidget>> Watched{Rooms, Houses, Communities, Owners, Residents};
  ~TListWindows() {
    for (const QPointer<QWidget>& w : Watched)
      if (w) w->close();
    // The short wait lets the close events run; the deferred deletes are then posted, and
    // delivering them frees the closed windows.
    QTest::qWait(30);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
};

// Each window's "打印" hands its list (and the owner and resident lists their filter objects)
// to the print entry point under the window's report group.
TEST_F(RegisterGuiTest, PrintButtonsHandTheirListsToThePrintEntryPoint) {
  const TListWindows w;
  TRoomInfoFrm *rooms = w.Rooms, *houses = w.Houses, *communities = w.Communities;
  TSaleListFrm* owners = w.Owners;
  TCheckinListFrm* residents = w.Residents;
  const struct {
    const char* Name;
    QAction* Print;
    int Group;
    QList<TDataTable*> Data;
  } cases[] = {
      {"rooms", rooms->actPrint1, 1018, {rooms->RoomList}},
      {"buildings", houses->actPrint1, 1017, {houses->HouseList}},
      {"communities", communities->actPrint1, 1016, {communities->CommunityList}},
      {"owners", owners->actPrint1, 1001, {owners->SaleList, owners->SaleList->Where()}},
      {"residents", residents->actPrint1, 1002, {residents->CheckinList, residents->CheckinList->Where()}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    int group = 0;
    QList<TDataTable*> data;
    TDialogDriver driver;
    // Records the group and the data sets the report dialog was given, then rejects it so that
    // nothing prints.
    driver.Then<TReporterFrm>([&](TReporterFrm* f) {
      group = f->GroupId();
      for (int i = 0; i < f->Reper()->DataSetCount(); ++i) data << f->Reper()->DataSetAt(i);
      f->reject();
    });
    ASSERT_TRUE(c.Print->isEnabled());
    c.Print->trigger();
    ASSERT_TRUE(driver.Done());
    EXPECT_EQ(group, c.Group);
    EXPECT_EQ(data, c.Data);
  }

  // Without the right to print nothing opens.
  TheDatabase().Execute("insert into operator(LoginId, Name, Rights)values('li', '李', ',10004,')");
  CurrentOperator().Load("li");
  Msgs().Clear();
  rooms->actPrint1->trigger();
  EXPECT_TRUE(
      Msgs().LastText().contains(QStringLiteral("对不起,您没有该功能的操作权限,请与管理员联系(10002).")))
      << Msgs().LastText().toStdString();
}

TEST_F(RegisterGuiTest, TheFacadeOpensTheRegisterWindows) {
  Tmall mall;
  // Before RegisterScreens none of the three commands can be used.
  for (TMallCommand c : {TMallCommand::RoomInfo, TMallCommand::SaleList, TMallCommand::CheckinList})
    EXPECT_FALSE(mall.IsAvailable(c));
  RegisterScreens(mall);
  for (TMallCommand c : {TMallCommand::RoomInfo, TMallCommand::SaleList, TMallCommand::CheckinList})
    EXPECT_TRUE(mall.IsAvailable(c));
  // Two calls open two separate windows rather than reusing the first one.
  mall.OpenRoomInfo();
  mall.OpenRoomInfo();
  int registers = 0;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* f = qobject_cast<TRoomInfoFrm*>(w); f && f->isVisible()) {
      ++registers;
      f->close();
    }
  EXPECT_EQ(registers, 2) << "two independent windows";
  Settle();
}

// Every list window shows its buttons in the same order, with its own captions and without the
// ones it does not offer; a double click on the grid edits like "修改".
TEST_F(RegisterGuiTest, ListWindowsShowTheirButtonsInOneOrder) {
  const TListWindows w;
  TRoomInfoFrm *rooms = w.Rooms, *houses = w.Houses, *communities = w.Communities;
  TSaleListFrm* owners = w.Owners;
  TCheckinListFrm* residents = w.Residents;
  const struct {
    const char* Name;
    QWidget* Window;
    QStringList Captions;
  } cases[] = {
      {"rooms", rooms, {"小区", "楼宇", "添加", "修改", "删除", "  刷新  ", "打印", "导出", "退出"}},
      {"buildings", houses, {"添加", "修改", "  删除  ", "刷新", "打印", "导出", "退出"}},
      {"communities", communities, {"添加", "修改", "  删除  ", "打印", "导出", "退出"}},
      {"owners", owners, {"修改", "删除", "打印", "导出", "  退出  "}},
      {"residents", residents, {"修改", "删除", "打印", "导出", "  退出  "}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    auto* toolBar = c.Window->findChild<QToolBar*>();
    ASSERT_NE(toolBar, nullptr);
    QStringList captions;
    // Separators are skipped; the padding spaces are part of the captions being compared.
    for (QAction* a : toolBar->actions())
      if (!a->isSeparator()) captions << a->text();
    EXPECT_EQ(captions, c.Captions);
  }

  // A double click edits the clicked row in every window.
  owners->TreeView1->SelectData(RTreeData{2, QVariant()});
  ASSERT_EQ(owners->SaleList->RecordCount(), 1);
  TDialogDriver driver;
  QString owner;
  driver.Then<TSaleEditFrm>([&](TSaleEditFrm* f) {
    owner = f->edtOwnerName1->text();
    f->reject();
  });
  // The grid's double click opens the edit dialog on the current row, just as 修改 does.
  emit owners->DBGrid1->DblClick();
  ASSERT_TRUE(driver.Done());
  EXPECT_EQ(owner, QStringLiteral("赵六"));

  // "退出" closes the window it belongs to and no other.
  QPointer<QWidget> closing = houses;
  houses->actClose1->trigger();
  // Runs the deferred delete so that the guard can see the window is gone.
  Settle();
  EXPECT_TRUE(closing.isNull());
  EXPECT_TRUE(communities->isVisible());
}

}  // namespace
