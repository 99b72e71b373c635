/*
 * Drives the register's record dialogs through their widgets, the way a user would. A small probe
 * dialog checks the shared OK and save rules first; then the room, building, owner, resident and
 * list-item dialogs are driven against the fixture's data. Most tests queue a step on a
 * TDialogDriver before the call that opens a modal dialog, and that step works the dialog while it
 * is shown. After the call returns, the test asserts Done() and checks the result both in the list
 * and in the database, through Value and Count. Msgs() is cleared or scripted before any action
 * that may show or ask something.
 */
#include <gtest/gtest.h>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "forms/tcheckineditfrm.h"
#include "forms/thouseeditfrm.h"
#include "forms/tlistitemeditfrm.h"
#include "forms/troomeditfrm.h"
#include "forms/tsaleeditfrm.h"
#include "framework/trecorddlgfrm.h"
#include "framework/tyldatetimepicker.h"
#include "framework/tyledit.h"
#include "guitools.h"
#include "registergui.h"
#include "uis/tcheckinlist.h"
#include "uis/tcombobox.h"
#include "uis/thouselist.h"
#include "uis/troomlist.h"
#include "uis/tsalelist.h"

namespace {

using TAnswer = IMessageService::TAnswer;

// A record with a member no input shows, and a dialog over it with a text and a typed input.
struct RProbe {
  int Id = 0;
  QString Name;
  // A QVariant, so that an emptied typed input can come back as null rather than as zero.
  QVariant Amount;
  // Bound to no input, so it shows whether the handler gets the loaded record or a fresh one.
  QString Hidden;
};

// Builds two inputs on Body() and binds each one to a record member; Load fills the inputs from a
// record, and OK reads them back into it.
class TProbeDlgFrm : public TRecordDlgFrm<RProbe> {
 public:
  TProbeDlgFrm() {
    edtName1 = new TylEdit(Body());
    // A numeric input: a loaded 1.5 shows as "1.5", and an empty text reads back as null.
    edtAmount1 = new TylEdit(etNumber, Body());
    // Id and Hidden stay unbound, so they must pass through the save unchanged.
    Bind(edtName1, &RProbe::Name);
    Bind(edtAmount1, &RProbe::Amount);
  }
  TylEdit* edtName1;
  TylEdit* edtAmount1;
};

// OK hands the save handler the record the dialog was given, with only the bound members taken
// from the inputs; the dialog closes only when the handler stores it.
TEST(RecordDialog, HandsBackTheEditedCopyAndClosesOnlyOnASuccessfulSave) {
  // HasHandler says whether a save handler is installed, Stores is what that handler returns, and
  // Closes is the outcome the case expects.
  struct TCase {
    const char* Name;
    bool HasHandler;
    bool Stores;
    bool Closes;
  };
  const TCase cases[] = {
      {"stored", true, true, true},
      {"refused", true, false, false},
      {"no handler", false, false, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TProbeDlgFrm f;
    QList<RProbe> handed;
    // The handler keeps a copy of each record it gets; its return value alone decides whether OK
    // accepts.
    if (c.HasHandler)
      f.SetSaveHandler([&](RProbe& r) {
        handed << r;
        return c.Stores;
      });
    // Id 7 and Hidden "kept" have no input, so they must reach the handler exactly as loaded.
    f.Load(RProbe{7, "old", 1.5, "kept"});
    EXPECT_EQ(f.edtName1->text(), QStringLiteral("old"));
    EXPECT_EQ(f.edtAmount1->text(), QStringLiteral("1.5"));
    f.edtName1->setText("new");
    f.edtAmount1->clear();
    // Shown, so that isVisible tells whether OK closed the dialog.
    f.show();
    f.OkBtn1->click();
    EXPECT_EQ(f.isVisible(), !c.Closes);
    // A dialog that stays open keeps QDialog's initial result, Rejected.
    EXPECT_EQ(f.result(), c.Closes ? QDialog::Accepted : QDialog::Rejected);
    ASSERT_EQ(handed.size(), c.HasHandler ? 1 : 0);
    // With no handler nothing is handed over, so the record checks below do not apply.
    if (!c.HasHandler) continue;
    EXPECT_EQ(handed[0].Id, 7);
    EXPECT_EQ(handed[0].Name, QStringLiteral("new"));
    EXPECT_FALSE(handed[0].Amount.isValid()) << "an emptied typed input is null";
    EXPECT_EQ(handed[0].Hidden, QStringLiteral("kept"));
  }
}

// A typed input the dialog cannot read keeps it open with the message, and nothing is saved.
TEST_F(RegisterGuiTest, RecordDialogWithAnUnreadableNumberStaysOpen) {
  TProbeDlgFrm f;
  int saves = 0;
  // Counts calls and always returns true, so any save would close the dialog; a count of zero
  // proves the unreadable input stopped OK before the handler ran.
  f.SetSaveHandler([&](RProbe&) { return ++saves > 0; });
  f.Load(RProbe{});
  // Two decimal points: the numeric input cannot turn this text into a number.
  f.edtAmount1->setText("1.2.3");
  f.show();
  // Cleared just before the click, so the single message counted comes from OK.
  Msgs().Clear();
  f.OkBtn1->click();
  EXPECT_TRUE(f.isVisible());
  EXPECT_EQ(saves, 0);
  ASSERT_EQ(Msgs().Shown().size(), 1);
}

// Chooses an item the way a user does: the choice changes and the combo reports it.
void Choose(TComboBox* combo, const QString& text) {
  // ASSERT_GE in a void helper returns only from the helper; the calling test goes on, but the
  // failure is recorded.
  const int i = combo->findText(text);
  ASSERT_GE(i, 0) << text.toStdString();
  combo->setCurrentIndex(i);
  // setCurrentIndex alone does not emit activated, which Qt sends only for user choices, so it is
  // emitted here by hand for code that listens to it.
  emit combo->activated(i);
}

// The rooms of building 3 in list order: 101 (10), 102 (11), 201 (12).
class RoomDialogTest : public RegisterGuiTest {
 protected:
  void SetUp() override {
    RegisterGuiTest::SetUp();
    // Filters the list on building 3, which then presets new rooms, and the fixture's data gives
    // exactly three rows.
    rooms.Where()->SetValue("HouseId", 3);
    // A failed ASSERT in SetUp stops the test before its body runs.
    ASSERT_EQ(rooms.Open(), 3);
  }
  TRoomList rooms;
};

TEST_F(RoomDialogTest, ContinuousAddingWithCopyStartsTheNextRoomFromTheSavedOne) {
  TDialogDriver driver;
  driver.Then<TRoomEditFrm>([](TRoomEditFrm* f) {
    EXPECT_FALSE(f->chkAddMore1->isHidden());
    EXPECT_FALSE(f->chkCopy1->isHidden());
    EXPECT_TRUE(f->chkNextRow1->isHidden()) << "a new room offers no next row";
    EXPECT_FALSE(f->chkAddMore1->isChecked());
    EXPECT_FALSE(f->chkCopy1->isChecked());
    // Preset from the list's HouseId filter (3), with the building's community filled in from it.
    EXPECT_EQ(f->edtHouse1->currentText(), QStringLiteral("B楼")) << "the list's building is preset";
    EXPECT_EQ(f->edtCommunity1->currentText(), QStringLiteral("翠湖花园")) << "and brings its community";

    QTest::keyClicks(f->edtName1, "301");
    f->edtUnitNo1->insert(QStringLiteral("2单元"));
    QTest::keyClicks(f->edtFloorNo1, "3");
    Choose(f->edtRoomtype1, QStringLiteral("两室一厅"));
    f->edtOrientation1->setEditText(QStringLiteral("南北"));
    QTest::keyClicks(f->edtBuildArea1, "95.5");
    QTest::keyClicks(f->edtUseArea1, "80");
    f->edtNotes1->insert(QStringLiteral("带阁楼"));
    f->chkAddMore1->setChecked(true);
    f->chkCopy1->setChecked(true);
    // With both boxes ticked, OK saves 301 and keeps the dialog open for the next room.
    f->OkBtn1->click();

    EXPECT_TRUE(f->isVisible()) << "stays open for the next room";
    // The next record restarts from the saved one: Id goes back to 0 and the door number is
    // cleared, while building, community and the other fields are carried over.
    const RRoom next = f->Record();
    EXPECT_EQ(next.Id, 0);
    EXPECT_TRUE(next.Name.isEmpty());
    EXPECT_EQ(next.HouseId, QVariant(3));
    EXPECT_EQ(next.CommunityId, QVariant(1));
    EXPECT_EQ(next.UnitNo, QStringLiteral("2单元"));
    EXPECT_EQ(next.FloorNo, QVariant("3"));
    EXPECT_EQ(next.Roomtype, QStringLiteral("两室一厅"));
    EXPECT_EQ(next.Orientation, QStringLiteral("南北"));
    EXPECT_EQ(next.BuildArea, QVariant(95.5));
    EXPECT_EQ(next.UseArea, QVariant(80.0));
    EXPECT_EQ(next.Notes, QStringLiteral("带阁楼"));
    // Focus can only be checked while the window is active, which an offscreen run may never make
    // it.
    EXPECT_TRUE(f->edtName1->hasFocus() || !f->isActiveWindow()) << "the door number takes the focus";

    QTest::keyClicks(f->edtName1, "302");
    // Unticking add-more makes this OK save 302 and close the dialog.
    f->chkAddMore1->setChecked(false);
    f->OkBtn1->click();
  });
  rooms.Add();
  ASSERT_TRUE(driver.Done());
  // Three rooms were filtered in and two were added: 3 + 2 = 5.
  EXPECT_EQ(rooms.RecordCount(), 5) << "both rooms appended to the list";
  rooms.Last();
  EXPECT_EQ(rooms.AsData().Name, "302");
  EXPECT_EQ(rooms.AsData().HouseName, QStringLiteral("B楼"));
  // Both saved rows share the copied unit, floor and use area, so the count is 2.
  EXPECT_EQ(
      Value("select count(0) from rooms where HouseId=3 and UnitNo='2单元' and FloorNo=3 and UseArea=80"),
      QVariant(2));
}

TEST_F(RoomDialogTest, ContinuousAddingWithoutCopyStartsEmpty) {
  TDialogDriver driver;
  driver.Then<TRoomEditFrm>([](TRoomEditFrm* f) {
    QTest::keyClicks(f->edtName1, "301");
    QTest::keyClicks(f->edtBuildArea1, "70");
    f->chkAddMore1->setChecked(true);
    f->OkBtn1->click();
    EXPECT_TRUE(f->isVisible());
    const RRoom next = f->Record();
    EXPECT_EQ(next.Id, 0);
    // Without copy even the building that was preset from the list's filter is gone from the next
    // record.
    EXPECT_FALSE(next.HouseId.isValid());
    EXPECT_FALSE(next.CommunityId.isValid());
    EXPECT_FALSE(next.BuildArea.isValid());
    EXPECT_FALSE(next.FloorNo.isValid());
    EXPECT_TRUE(next.Name.isEmpty());
    f->CancelBtn1->click();
  });
  rooms.Add();
  ASSERT_TRUE(driver.Done());
  // Only 301 was saved before Cancel, so the table grows by one row.
  EXPECT_EQ(Count("rooms"), 6);
}

TEST_F(RoomDialogTest, NextRowAfterSaveWalksTheListAndClosesOnTheLastRow) {
  // Zero-based: row 1 is room 102, Id 11.
  rooms.SetRecNo(1);  // 102
  TDialogDriver driver;
  driver.Then<TRoomEditFrm>([](TRoomEditFrm* f) {
    // Editing hides the adding boxes and offers next-row instead.
    EXPECT_TRUE(f->chkAddMore1->isHidden());
    EXPECT_TRUE(f->chkCopy1->isHidden());
    EXPECT_FALSE(f->chkNextRow1->isHidden());
    EXPECT_FALSE(f->chkNextRow1->isChecked());
    EXPECT_EQ(f->edtName1->text(), "102");
    f->edtNotes1->setText(QStringLiteral("改一"));
    f->chkNextRow1->setChecked(true);
    // Saves 102 and loads the next list row, 201 (Id 12), into the same dialog.
    f->OkBtn1->click();
    EXPECT_TRUE(f->isVisible()) << "the next room is loaded";
    EXPECT_EQ(f->edtName1->text(), "201");
    EXPECT_EQ(f->Record().Id, 12);
    f->edtNotes1->setText(QStringLiteral("改二"));
    // Next-row is still ticked, but 201 is the last row, so OK saves and closes.
    f->OkBtn1->click();  // the last row: closes with OK
  });
  rooms.Edit();
  ASSERT_TRUE(driver.Done());
  EXPECT_EQ(Value("select Notes from rooms where Id=11").toString(), QStringLiteral("改一"));
  EXPECT_EQ(Value("select Notes from rooms where Id=12").toString(), QStringLiteral("改二"));
  // The list cursor has followed the dialog onto 201, which is row 2.
  EXPECT_EQ(rooms.RecNo(), 2);
}

TEST_F(RoomDialogTest, ASaveThatFailsKeepsTheDialogOpenWithoutAMessage) {
  // The row goes from the table while the list still shows it, so saving 101 cannot find it.
  TheDatabase().Execute("delete from rooms where Id=10");  // another workstation deleted it
  rooms.First();
  TDialogDriver driver;
  driver.Then<TRoomEditFrm>([](TRoomEditFrm* f) {
    // The save fails without any message, and the dialog stays open.
    f->OkBtn1->click();
    EXPECT_TRUE(f->isVisible());
    // A floor that is not a number is refused before any save, and a message names it.
    f->edtFloorNo1->setText(QStringLiteral("三楼"));
    f->OkBtn1->click();
    EXPECT_TRUE(f->isVisible()) << "a floor that is no number is refused";
    f->CancelBtn1->click();
  });
  rooms.Edit();
  ASSERT_TRUE(driver.Done());
  ASSERT_EQ(Msgs().Shown().size(), 1) << "only the refused floor says something";
  EXPECT_TRUE(Msgs().Shown().at(0).Text.contains(QStringLiteral("三楼")));
}

TEST_F(RoomDialogTest, ChoosingABuildingSetsItsCommunityAndTheListFollowsTheCommunity) {
  TRoomEditFrm f;
  f.Load(RRoom());
  // With no community chosen, every building in the data is listed.
  EXPECT_EQ(f.edtHouse1->count(), 3) << "all buildings before a community is chosen";
  // Choosing a building sets the community combo to that building's community.
  Choose(f.edtHouse1, QStringLiteral("1栋"));
  EXPECT_EQ(f.edtCommunity1->currentText(), QStringLiteral("金桂苑"));
  // The drop-down refills the building list with the buildings of the current community.
  emit f.edtHouse1->DropDown();
  EXPECT_EQ(f.edtHouse1->count(), 1) << "refilled with the buildings of 金桂苑";
  EXPECT_EQ(f.edtHouse1->currentText(), QStringLiteral("1栋"));
  Choose(f.edtCommunity1, QStringLiteral("翠湖花园"));
  emit f.edtHouse1->DropDown();
  EXPECT_EQ(f.edtHouse1->count(), 2);
  // After the refill for 翠湖花园 the current building is not among its two buildings, so nothing
  // stays selected.
  EXPECT_EQ(f.edtHouse1->currentIndex(), -1) << "1栋 is not a building of 翠湖花园";
}

TEST_F(RoomDialogTest, LoadingAStoredRoomShowsItsNamesEvenWhenTheListLacksThem) {
  TRoomEditFrm f;
  RRoom r;
  r.Id = 99;
  // Building 77 is not in the combo's list; Load adds it with the record's name so the stored
  // choice still shows.
  r.HouseId = 77;
  r.HouseName = QStringLiteral("拆除楼");
  r.CommunityId = 1;
  r.CommunityName = QStringLiteral("翠湖花园");
  r.FloorNo = 12;
  r.BuildArea = 100.25;
  f.Load(r);
  EXPECT_EQ(f.edtHouse1->currentText(), QStringLiteral("拆除楼"));
  EXPECT_EQ(f.edtHouse1->HouseId(), QVariant(77));
  EXPECT_EQ(f.edtFloorNo1->text(), "12");
  EXPECT_EQ(f.edtBuildArea1->text(), "100.25");
  EXPECT_TRUE(f.edtUseArea1->text().isEmpty()) << "null shows empty";
}

TEST_F(RegisterGuiTest, BuildingDialogStartsInTheListsCommunityAndStoresNumbersOrNull) {
  THouseList houses;
  houses.Where()->SetValue("CommunityId", 2);
  // Filtered on community 2, which has one building, and which presets the new one.
  ASSERT_EQ(houses.Open(), 1);
  TDialogDriver driver;
  driver.Then<THouseEditFrm>([](THouseEditFrm* f) {
    EXPECT_EQ(f->edtCommunity1->currentText(), QStringLiteral("金桂苑"));
    f->edtName1->insert(QStringLiteral("2栋"));
    QTest::keyClicks(f->edtUnits1, "3");
    // The numeric input rejects the minus sign, so what is stored is 18.
    QTest::keyClicks(f->edtFloors1, "-18");  // the minus sign cannot be typed
    f->edtConstructype1->setEditText(QStringLiteral("框架结构"));
    f->OkBtn1->click();
  });
  houses.Add();
  ASSERT_TRUE(driver.Done());
  // One building before, plus the one added: 1 + 1 = 2.
  ASSERT_EQ(houses.RecordCount(), 2);
  houses.Last();
  const RHouse h = houses.AsData();
  EXPECT_EQ(h.Name, QStringLiteral("2栋"));
  EXPECT_EQ(h.CommunityName, QStringLiteral("金桂苑"));
  EXPECT_EQ(Value(QStringLiteral("select Units from houses where Id=%1").arg(h.Id)), QVariant(3));
  EXPECT_EQ(Value(QStringLiteral("select Floors from houses where Id=%1").arg(h.Id)), QVariant(18));
  EXPECT_EQ(Value(QStringLiteral("select Constructype from houses where Id=%1").arg(h.Id)).toString(),
            QStringLiteral("框架结构"));
}

TEST_F(RegisterGuiTest, OwnerDialogCreatesTheOwnerOfARoomAndTheDateStaysNullUnticked) {
  TSaleList owners;
  ASSERT_EQ(owners.Open(), 5);
  // The owner list holds one row per room; this moves it to room 12.
  ASSERT_TRUE(owners.Locate("RoomId2", 12));
  TDialogDriver driver;
  driver.Then<TSaleEditFrm>([](TSaleEditFrm* f) {
    EXPECT_EQ(f->txtRoomNo1->text(), QStringLiteral("翠湖花园B楼1单元-201"));
    EXPECT_EQ(f->txtBuildArea1->text(), QStringLiteral("88.5平方米"));
    // An unticked date stands for no date.
    EXPECT_FALSE(f->edtContDate1->Checked());
    f->edtOwnerName1->insert(QStringLiteral("钱八"));
    QTest::keyClicks(f->edtContFund1, "880000");
    f->OkBtn1->click();
  });
  owners.Edit();
  ASSERT_TRUE(driver.Done());
  // Editing the room row creates a sale for room 12.
  EXPECT_EQ(Value("select RoomId from sales where OwnerName='钱八'"), QVariant(12));
  // The date was never ticked, so it is stored as null.
  EXPECT_FALSE(Value("select ContDate from sales where OwnerName='钱八'").isValid());
  EXPECT_GT(owners.AsData().Id, 0);
  // The row count stays at 5: the room's row gains an owner, and no row is added.
  EXPECT_EQ(owners.RecordCount(), 5);

  // Opened again: the unticked date shows today, unticked; a ticked date is stored.
  TDialogDriver again;
  again.Then<TSaleEditFrm>([](TSaleEditFrm* f) {
    EXPECT_FALSE(f->edtContDate1->Checked());
    // The stored null shows as today's date, left unticked.
    EXPECT_EQ(f->edtContDate1->Editor()->date(), QDate::currentDate());
    f->edtContDate1->SetChecked(true);
    f->edtContDate1->SetAsDate(QDate(2012, 5, 20));
    f->OkBtn1->click();
  });
  owners.Edit();
  ASSERT_TRUE(again.Done());
  EXPECT_EQ(Value("select ContDate from sales where OwnerName='钱八'").toDateTime(),
            QDateTime(QDate(2012, 5, 20), QTime()));

  // Answers the delete confirmation with OK before it is asked.
  Msgs().Script({TAnswer::Ok});
  owners.Delete();
  EXPECT_EQ(owners.RecordCount(), 5) << "the room stays listed";
  // The sale is gone, but the room's row stays, now with no owner or sale key.
  EXPECT_EQ(owners.AsData().Id, 0);
  EXPECT_TRUE(owners.AsData().OwnerName.isEmpty());
  // One sale remains in the table after this one is deleted.
  EXPECT_EQ(Count("sales"), 1);
}

TEST_F(RegisterGuiTest, ResidentDialogShowsTheStoredResidentAndSavesChanges) {
  TCheckinList residents;
  residents.Where()->SetValue("HouseId", 5);
  ASSERT_EQ(residents.Open(), 1);
  TDialogDriver driver;
  driver.Then<TCheckinEditFrm>([](TCheckinEditFrm* f) {
    EXPECT_EQ(f->edtName1->text(), QStringLiteral("张三"));
    EXPECT_EQ(f->txtRoomNo1->text(), QStringLiteral("金桂苑1栋2单元-301"));
    f->edtIndate1->SetChecked(true);
    f->edtIndate1->SetAsDate(QDate(2013, 1, 2));
    f->edtInkind1->setEditText(QStringLiteral("租户"));
    f->OkBtn1->click();
  });
  residents.Edit();
  ASSERT_TRUE(driver.Done());
  // Still one row, so OK updated the stored resident instead of inserting a new one.
  EXPECT_EQ(Count("checkins"), 1) << "updated, not inserted";
  EXPECT_EQ(Value("select Inkind from checkins where Id=100").toString(), QStringLiteral("租户"));
  EXPECT_EQ(residents.AsData().Indate.toDateTime().date(), QDate(2013, 1, 2));
  // With no pick handler set, Pick reports false.
  EXPECT_FALSE(residents.Pick()) << "no pick handler";
  residents.Add();  // does nothing
  EXPECT_EQ(Count("checkins"), 1);
}

TEST_F(RegisterGuiTest, ListEditorKeepsEmptyLinesAndCancelChangesNothing) {
  TListItemEditFrm f;
  // The first argument names the list; the lines are loaded as given, empty line included.
  f.Load(QStringLiteral("房屋朝向"), {"南", "", "北"});
  EXPECT_EQ(f.Lines(), QStringList({"南", "", "北"}));
  f.Memo1->setPlainText("a\nb c\n");
  // Lines are split on line breaks, and a final break does not make a trailing empty line.
  EXPECT_EQ(f.Lines(), QStringList({"a", "b c"})) << "a final line break adds no empty line";

  QStringList items{"x"};
  TDialogDriver driver;
  driver.Then<TListItemEditFrm>([](TListItemEditFrm* e) {
    e->Memo1->setPlainText("changed");
    e->CancelBtn1->click();
  });
  // Cancel makes Execute return false and leaves the passed list untouched.
  EXPECT_FALSE(TListItemEditFrm::Execute(QStringLiteral("员工"), items));
  EXPECT_EQ(items, QStringList({"x"}));
}

}  // namespace
