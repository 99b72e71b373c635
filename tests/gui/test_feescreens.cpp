/*
 * Drives the fee item, tier price and meter screens, answering each modal dialog with a
 * TDialogDriver step registered through Then, in the order the dialogs open. A button that opens a
 * further dialog is pressed through Later, so the current step returns and the driver can take the
 * next dialog. FeeGuiTest seeds three fee items, two tiers for item 2 and one room meter; each
 * test checks what the dialogs show and the rows left in the database, and Done reports whether
 * every step ran. FeeShots takes pictures of the same screens over the demo estate.
 */
#include <gtest/gtest.h>
#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

#include "data/tdatabase.h"
#include "forms/tfareitemeditfrm.h"
#include "forms/tfareiteminfofrm.h"
#include "forms/tmetereditfrm.h"
#include "forms/tmeterlistfrm.h"
#include "framework/tyledit.h"
#include "guitools.h"
#include "objs/tfarepriceset.h"
#include "registergui.h"
#include "uis/tcombobox.h"
#include "uis/tdbgrid.h"
#include "uis/tdbgridcx.h"
#include "uis/tfareitemlist.h"
#include "uis/tlistbox.h"
#include "uis/tlistpane.h"
#include "uis/tmeterlist.h"
#include "uis/tpickerfrm.h"
#include "uis/tpickers.h"
#include "uis/ttreeview.h"

namespace {

// Clicks the row at the column under viewport x 5, the leftmost visible column, after scrolling
// the cell into view; Qt::ControlModifier adds the row to the selection instead of replacing it.
void ClickRow(TylCustomGrid* grid, int row, Qt::KeyboardModifiers keys = Qt::NoModifier) {
  const QModelIndex index = grid->model()->index(row, grid->horizontalHeader()->logicalIndexAt(5));
  grid->scrollTo(index);
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, keys, grid->visualRect(index).center());
}

// Clicks the button (or triggers the action) once the current step has returned, so that the
// next step can answer the dialog it opens.
void Later(QAbstractButton* button) {
  // A direct click would open the next modal dialog while the current step is still running; the
  // queued call runs only after it has returned to the event loop.
  QMetaObject::invokeMethod(button, &QAbstractButton::click, Qt::QueuedConnection);
}
void Later(QAction* action) {
  QMetaObject::invokeMethod(action, &QAction::trigger, Qt::QueuedConnection);
}

// Chooses the combo item whose text is text, as a user does.
void Choose(QComboBox* combo, const QString& text) {
  const int i = combo->findText(text);
  // ASSERT_GE stops only this helper, so a missing text fails the test without stopping the step
  // that called it.
  ASSERT_GE(i, 0) << text.toStdString();
  combo->setCurrentIndex(i);
  // setCurrentIndex does not emit activated, which Qt sends only for user choices, so it is
  // emitted by hand to reach handlers that listen for a user's choice.
  emit combo->activated(i);
}

// The register's small estate with fee items and one room meter:
//   items 1 "物业管理费" (method 3), 2 "水费" (metered, tiers 5 [0,10] and 6 [10,20]), 3 "电费"
//   (metered, cycle 24 months); meter 40 "S1" of water in room 10.
class FeeGuiTest : public RegisterGuiTest {
 protected:
  void SetUp() override {
    RegisterGuiTest::SetUp();
    TDatabase& db = TheDatabase();
    db.Execute(
        "insert into fareitems(Id, Name, KindId, Price, Periods, FineRate)values(1, '物业管理费', 3, 1.2, "
        "1, 0.001)");
    db.Execute("insert into fareitems(Id, Name, KindId, Price, Periods)values(2, '水费', 2, 3.2, 1)");
    db.Execute("insert into fareitems(Id, Name, KindId, Price, Periods)values(3, '电费', 2, 0.6, 24)");
    // Tier keys 5 and 6 are the highest, so NewItemWithTwoTiersAddedInOneVisit expects its new
    // tiers at 7 and 8.
    db.Execute("insert into fareprices(Id, ItemId, PosA, PosB, Price)values(5, 2, 0, 10, 2.8)");
    db.Execute("insert into fareprices(Id, ItemId, PosA, PosB, Price)values(6, 2, 10, 20, 3.5)");
    // Meter 40 is the only meter, so a meter added through the screen is expected at Id 41.
    db.Execute(
        "insert into meters(Id, Code, ItemId, RoomId, HouseId, CommunityId)values(40, 'S1', 2, 10, 3, 1)");
  }
};

TEST_F(FeeGuiTest, NewItemWithTwoTiersAddedInOneVisit) {
  TFareitemInfoFrm frm;
  frm.show();
  // The three seeded items.
  EXPECT_EQ(frm.FareitemList->RecordCount(), 3);
  TDialogDriver driver;
  driver
      .Then<TFareitemEditFrm>([](TFareitemEditFrm* f) {
        EXPECT_EQ(f->edtPrice1->text(), "1");
        EXPECT_TRUE(f->edtFineRate1->text().isEmpty()) << "no late-fee rate";
        EXPECT_EQ(f->edtPeriod1->currentText(), "1");
        EXPECT_FALSE(f->btnMultiPrice1->isEnabled()) << "no method chosen";
        f->edtName1->setText(QStringLiteral("热水费"));
        // Choosing the metered method enables the tier button and fills the method note.
        Choose(f->edtKind1, QStringLiteral("计量收费"));
        EXPECT_TRUE(f->btnMultiPrice1->isEnabled());
        EXPECT_FALSE(f->txtFarekindNote1->text().isEmpty());
        Later(f->btnMultiPrice1);
      })
      .Then<TFarePriceListFrm>([](TFarePriceListFrm* f) {
        EXPECT_EQ(f->windowTitle(), QStringLiteral("阶梯价格"));
        Later(f->actAdd1);
      })
      .Then<TFarePriceEditFrm>([](TFarePriceEditFrm* f) {
        // First tier: PosB 5 at price 10.
        EXPECT_TRUE(f->edtPosB1->text().isEmpty()) << "0 shows empty";
        f->edtPosB1->setText("5");
        f->edtPosPrice1->setText("10");
        f->OkBtn1->click();
      })
      .Then<TFarePriceListFrm>([](TFarePriceListFrm* f) { Later(f->actAdd1); })
      .Then<TFarePriceEditFrm>([](TFarePriceEditFrm* f) {
        f->edtPosA1->setText("5");
        // The refusal message is checked after the driver finishes, as the first message shown.
        f->edtPosB1->setText("1x");  // not a number: refused, the dialog stays
        f->edtPosPrice1->setText("15");
        f->OkBtn1->click();
        EXPECT_TRUE(f->isVisible());
        f->edtPosB1->setText("99");
        f->OkBtn1->click();
      })
      .Then<TFarePriceListFrm>([](TFarePriceListFrm* f) {
        EXPECT_EQ(f->Prices1->RecordCount(), 2) << "two new tiers, two rows";
        f->OkBtn1->click();
      })
      .Then<TFareitemEditFrm>([](TFareitemEditFrm* f) {
        // The tiers are held by the item dialog until its OK, which stores the item as Id 4
        // together with tiers 7 and 8.
        EXPECT_EQ(f->Prices().size(), 2);
        f->OkBtn1->click();
      });
  frm.Pane1->actAdd1->trigger();
  ASSERT_TRUE(driver.Done());
  ASSERT_FALSE(Msgs().Shown().isEmpty());
  EXPECT_TRUE(Msgs().Shown().first().Text.contains(QStringLiteral("\"1x\" 不是有效的数字.")))
      << Msgs().Shown().first().Text.toStdString();
  EXPECT_EQ(frm.FareitemList->RecordCount(), 4);
  EXPECT_EQ(frm.FareitemList->NameFld().AsString(), QStringLiteral("热水费"));
  EXPECT_EQ(Value("select count(0) from fareprices where ItemId=4 and Id in (7, 8)").toInt(), 2)
      << "consecutive new keys";
  // Id 8 is the second tier, saved with the price 15 typed before the refused attempt.
  EXPECT_EQ(Value("select Price from fareprices where Id=8").toDouble(), 15);
  // The fine rate was left empty and is stored as null, not 0.
  EXPECT_TRUE(Value("select FineRate from fareitems where Id=4").isNull());
}

TEST_F(FeeGuiTest, RemovingATierAndCancellingKeepTheRightRows) {
  TFareitemInfoFrm frm;
  frm.show();
  // Item 2, which owns tiers 5 and 6.
  frm.FareitemList->Locate("Id", 2);
  TDialogDriver driver;
  driver.Then<TFareitemEditFrm>([](TFareitemEditFrm* f) { Later(f->btnMultiPrice1); })
      .Then<TFarePriceListFrm>([](TFarePriceListFrm* f) {
        ASSERT_EQ(f->Prices1->RecordCount(), 2);
        // The first tier (5) is deleted and the list accepted, so the item dialog keeps one tier.
        f->Prices1->First();
        f->actDelete1->trigger();
        f->OkBtn1->click();
      })
      .Then<TFareitemEditFrm>([](TFareitemEditFrm* f) {
        EXPECT_EQ(f->Prices().size(), 1);
        Later(f->btnMultiPrice1);
      })
      .Then<TFarePriceListFrm>([](TFarePriceListFrm* f) {
        // The remaining tier is deleted but the list is cancelled, so tier 6 comes back.
        f->actDelete1->trigger();
        EXPECT_EQ(f->Prices1->RecordCount(), 0);
        f->CancelBtn1->click();
      })
      .Then<TFareitemEditFrm>([](TFareitemEditFrm* f) {
        ASSERT_EQ(f->Prices().size(), 1) << "a cancelled tier list changes nothing";
        EXPECT_EQ(f->Prices().first().Id, 6);
        f->OkBtn1->click();
      });
  frm.Pane1->actEdit1->trigger();
  ASSERT_TRUE(driver.Done());
  // After the item's OK only tier 6 is left in the table: the accepted removal of 5 was written,
  // the cancelled removal of 6 was not.
  EXPECT_EQ(Value("select count(0) from fareprices").toInt(), 1);
  EXPECT_EQ(Value("select Id from fareprices").toInt(), 6);
}

// The rate is typed as the percentage its caption names and stored as the daily fraction.
TEST_F(FeeGuiTest, ItemDialogTakesTheRateAsAPercentageAndKeepsAnUnlistedCycle) {
  TFareitemInfoFrm frm;
  frm.show();
  frm.FareitemList->Locate("Id", 3);
  TDialogDriver driver;
  driver.Then<TFareitemEditFrm>([](TFareitemEditFrm* f) {
    EXPECT_EQ(f->edtPeriod1->currentIndex(), -1) << "24 months is not in the list";
    f->edtFineRate1->setText("150");
    f->OkBtn1->click();
    EXPECT_TRUE(f->isVisible()) << "refused, still open";
    f->edtFineRate1->setText("0.05");
    f->OkBtn1->click();
  });
  frm.Pane1->actEdit1->trigger();
  ASSERT_TRUE(driver.Done());
  ASSERT_FALSE(Msgs().Shown().isEmpty());
  EXPECT_TRUE(Msgs().Shown().first().Text.contains(QStringLiteral("0到100")))
      << Msgs().Shown().first().Text.toStdString();
  EXPECT_EQ(Value("select Periods from fareitems where Id=3").toInt(), 24) << "the stored cycle is kept";
  // 0.05 typed is stored divided by 100: 0.05 / 100 = 0.0005.
  EXPECT_DOUBLE_EQ(Value("select FineRate from fareitems where Id=3").toDouble(), 0.0005);
  ASSERT_TRUE(frm.FareitemList->Locate("Id", 3));
  const int rate = frm.FareitemList->FieldByName("FineRate").Index();
  // The list converts the stored fraction back: 0.0005 shows as 0.05.
  EXPECT_EQ(frm.FareitemList->data(frm.FareitemList->index(frm.FareitemList->RecNo(), rate)).toString(),
            QStringLiteral("0.05"))
      << "the list shows the percentage under its (%) caption too";

  // Opened again, the stored fraction shows as the percentage typed.
  TDialogDriver again;
  again.Then<TFareitemEditFrm>([](TFareitemEditFrm* f) {
    EXPECT_EQ(f->edtFineRate1->text(), QStringLiteral("0.05"));
    f->CancelBtn1->click();
  });
  frm.FareitemList->Locate("Id", 3);
  frm.Pane1->actEdit1->trigger();
  ASSERT_TRUE(again.Done());
}

// The meter window opens with every meter, then shows the chosen node's.
TEST_F(FeeGuiTest, MeterListOpensWithEveryMeter) {
  // Meter 41 is in community 2, outside the node chosen below.
  TheDatabase().Execute(
      "insert into meters(Id, Code, ItemId, RoomId, HouseId, CommunityId)values(41, 'S2', 2, 30, 5, 2)");
  TMeterListFrm* frm = TMeterListFrm::Open();
  EXPECT_EQ(frm->MeterList->RecordCount(), 2) << "every meter until a tree node is chosen";
  // The first community under the root; its child(1) is a building node.
  QTreeWidgetItem* community = frm->TreeView1->topLevelItem(0)->child(0);
  frm->TreeView1->setCurrentItem(community->child(1));  // B楼
  // Only meter 40 lies under that building, as the single meter of the next test shows.
  EXPECT_EQ(frm->MeterList->RecordCount(), 1);
  frm->close();
}

TEST_F(FeeGuiTest, PublicMeterWithPickedShareRoomsAndARoomMeterNeedsItsRoom) {
  TMeterListFrm* frm = TMeterListFrm::Open();
  QTreeWidgetItem* community = frm->TreeView1->topLevelItem(0)->child(0);
  frm->TreeView1->setCurrentItem(community->child(1));  // B楼 (after A楼 by name)
  EXPECT_EQ(frm->MeterList->RecordCount(), 1);
  TDialogDriver driver;
  driver
      .Then<TMeterEditFrm>([](TMeterEditFrm* f) {
        EXPECT_EQ(f->windowTitle(), QStringLiteral("新建仪表"));
        // A new meter starts as a room meter, with adding share rooms disabled.
        EXPECT_TRUE(f->RadioButton1->isChecked()) << "a new meter starts as a room meter";
        EXPECT_FALSE(f->btnAdd1->isEnabled());
        f->edtCode1->setText("G1");
        // Only the metered items 2 and 3 are offered.
        EXPECT_EQ(f->edtFareItem1->count(), 2) << "metered items only";
        Choose(f->edtFareItem1, QStringLiteral("电费"));
        Choose(f->edtCommunity1, QStringLiteral("翠湖花园"));
        f->OkBtn1->click();
        EXPECT_TRUE(f->isVisible()) << "a room meter without room is refused";
        // Making it public enables picking share rooms and disables the room field.
        f->RadioButton2->click();
        EXPECT_TRUE(f->btnAdd1->isEnabled());
        EXPECT_FALSE(f->edtRoom1->isEnabled());
        Later(f->btnAdd1);
      })
      .Then<TPickerFrm>([](TPickerFrm* f) {
        EXPECT_EQ(f->DBGrid1->DataSet()->RecordCount(), 4) << "the rooms of the community";
        // Control-clicks add rows 1 and 2 to row 0, so three rooms are handed back.
        ClickRow(f->DBGrid1, 0);
        ClickRow(f->DBGrid1, 1, Qt::ControlModifier);
        ClickRow(f->DBGrid1, 2, Qt::ControlModifier);
        f->btnOk1->click();
      })
      .Then<TMeterEditFrm>([](TMeterEditFrm* f) {
        EXPECT_EQ(f->ListBox1->count(), 3);
        Later(f->btnAdd1);
      })
      .Then<TPickerFrm>([](TPickerFrm* f) {
        // Row 1 is picked again and must not be listed twice.
        ClickRow(f->DBGrid1, 1);
        f->btnOk1->click();
      })
      .Then<TMeterEditFrm>([](TMeterEditFrm* f) {
        ASSERT_EQ(f->ListBox1->count(), 3) << "a room already listed is not added again";
        EXPECT_EQ(f->ListBox1->item(0)->text(), QStringLiteral("翠湖花园B楼1单元101"));
        Choose(f->edtShareStyle1, QStringLiteral("按建筑面积分摊"));
        f->OkBtn1->click();
      });
  frm->actAdd1->trigger();
  ASSERT_TRUE(driver.Done());
  EXPECT_EQ(Msgs().Shown().first().Text, QStringLiteral("\r\n私表必须选择所属房间.\t"));
  // The new meter gets Id 41 with three share rows and no room of its own, since it is public.
  EXPECT_EQ(Value("select count(0) from metershares where MeterId=41").toInt(), 3);
  EXPECT_EQ(Value("select ShareStyleId from meters where Id=41 and RoomId is null").toInt(), 2);

  // Editing: removing the middle line keeps that position selected and deletes exactly its row.
  TDialogDriver editing;
  editing.Then<TMeterEditFrm>([](TMeterEditFrm* f) {
    EXPECT_EQ(f->windowTitle(), QStringLiteral("修改仪表"));
    EXPECT_TRUE(f->RadioButton2->isChecked());
    // Removing row 1 of three leaves rooms 10 and 12, with the current row staying at position 1.
    f->ListBox1->setCurrentRow(1);
    f->btnDel1->click();
    EXPECT_EQ(f->ListBox1->currentRow(), 1);
    EXPECT_EQ(f->ListBox1->count(), 2);
    f->OkBtn1->click();
  });
  ASSERT_TRUE(frm->MeterList->Locate("Id", 41));
  frm->actEdit1->trigger();
  ASSERT_TRUE(editing.Done());
  EXPECT_EQ(Value("select count(0) from metershares where MeterId=41 and RoomId in (10, 12)").toInt(), 2);
  frm->close();
}

TEST_F(FeeGuiTest, MeterPickHandsOverTheMeterWithItsShares) {
  // A public meter (no RoomId) of item 2 with one share room, 11.
  TheDatabase().Execute(
      "insert into meters(Id, Code, ItemId, HouseId, CommunityId)values(41, 'G1', 2, 3, 1)");
  TheDatabase().Execute("insert into metershares(Id, MeterId, RoomId)values(1, 41, 11)");
  QList<RMeter> picked;
  TDialogDriver driver;
  driver.Then<TPickerFrm>([](TPickerFrm* f) {
    EXPECT_EQ(f->DBGrid1->DataSet()->RecordCount(), 1) << "public meters of water only";
    f->btnOk1->click();
  });
  // The callback collects each meter handed over and returns true; the call itself is expected to
  // return true after OK.
  EXPECT_TRUE(TPickers::Meters(
      2, true, false,
      [&](const RMeter& m) {
        picked << m;
        return true;
      },
      nullptr));
  ASSERT_TRUE(driver.Done());
  ASSERT_EQ(picked.size(), 1);
  EXPECT_EQ(picked.first().Id, 41);
  // The meter is handed over with its shares loaded.
  ASSERT_EQ(picked.first().Shares.size(), 1);
  EXPECT_EQ(picked.first().Shares.first().RoomId, 11);
}

// Pictures of the fee item and meter screens over the demo estate.
using FeeShots = DemoShotsTest;

TEST_F(FeeShots, FeeItemAndMeterScreens) {
  TFareitemInfoFrm items;
  items.show();
  items.FareitemList->Locate("Name", QStringLiteral("水费"));
  Snap(&items, "fee-items");
  TDialogDriver driver;
  driver
      .Then<TFareitemEditFrm>([](TFareitemEditFrm* f) {
        Snap(f, "fee-item-dialog");
        Later(f->btnMultiPrice1);
      })
      .Then<TFarePriceListFrm>([](TFarePriceListFrm* f) {
        Snap(f, "fee-item-tiers");
        // The last tier is made current so the tier dialog opens on it.
        f->Prices1->Last();
        Later(f->actEdit1);
      })
      .Then<TFarePriceEditFrm>([](TFarePriceEditFrm* f) {
        Snap(f, "fee-item-tier");
        f->CancelBtn1->click();
      })
      .Then<TFarePriceListFrm>([](TFarePriceListFrm* f) { f->CancelBtn1->click(); })
      .Then<TFareitemEditFrm>([](TFareitemEditFrm* f) { f->CancelBtn1->click(); });
  items.Pane1->actEdit1->trigger();
  ASSERT_TRUE(driver.Done());

  TMeterListFrm* meters = TMeterListFrm::Open();
  QTreeWidgetItem* community = meters->TreeView1->topLevelItem(0)->child(0);
  community->setExpanded(true);
  meters->TreeView1->setCurrentItem(community->child(0));
  Snap(meters, "meter-list");
  // GD0001 and S000003 are meters of the demo estate, giving the public and the room version of
  // the meter dialog.
  ASSERT_TRUE(meters->MeterList->Locate("Code", QStringLiteral("GD0001")));
  TDialogDriver meter;
  meter.Then<TMeterEditFrm>([](TMeterEditFrm* f) {
    Snap(f, "meter-dialog-public");
    f->CancelBtn1->click();
  });
  meters->actEdit1->trigger();
  ASSERT_TRUE(meter.Done());
  ASSERT_TRUE(meters->MeterList->Locate("Code", QStringLiteral("S000003")));
  TDialogDriver room;
  room.Then<TMeterEditFrm>([](TMeterEditFrm* f) {
    Snap(f, "meter-dialog-room");
    f->CancelBtn1->click();
  });
  meters->actEdit1->trigger();
  ASSERT_TRUE(room.Done());
  meters->close();

  TDialogDriver pick;
  pick.Then<TPickerFrm>([](TPickerFrm* f) {
    Snap(f, "meter-pick");
    f->Button2->click();
  });
  TPickers::Meters(
      2, false, false, [](const RMeter&) { return true; }, nullptr);
  ASSERT_TRUE(pick.Done());
}

}  // namespace
