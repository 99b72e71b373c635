/*
 * Takes screenshots of the register windows and their edit dialogs over the demo data. It opens
 * the rooms, houses, communities, owners and residents lists and snaps each one. For each dialog
 * it arms a TDialogDriver with a handler for the expected dialog type before triggering the action
 * that opens it. Each handler snaps the dialog and presses its cancel button, and the test asserts
 * Done afterwards, so a dialog that never appeared fails the run. The picker and the list-item
 * editor use the rooms window as parent, so that window stays open until all five windows are
 * closed at the end.
 */
#include <gtest/gtest.h>
#include <QPushButton>
#include <QTest>

#include "forms/tcheckineditfrm.h"
#include "forms/tcheckinlistfrm.h"
#include "forms/tcommunityeditfrm.h"
#include "forms/thouseeditfrm.h"
#include "forms/tlistitemeditfrm.h"
#include "forms/troomeditfrm.h"
#include "forms/troominfofrm.h"
#include "forms/tsaleeditfrm.h"
#include "forms/tsalelistfrm.h"
#include "framework/tyledit.h"
#include "guitools.h"
#include "office/tpicklistset.h"
#include "registergui.h"
#include "uis/tcheckinlist.h"
#include "uis/tcommunitylist.h"
#include "uis/tdbgrid.h"
#include "uis/thouselist.h"
#include "uis/tpickerfrm.h"
#include "uis/tpickers.h"
#include "uis/troomlist.h"
#include "uis/tsalelist.h"
#include "uis/ttreeview.h"

namespace {

using RegisterShots = DemoShotsTest;

TEST_F(RegisterShots, RegisterWindowsAndDialogs) {
  TRoomInfoFrm* rooms = TRoomInfoFrm::OpenRooms();
  // Precondition: the demo tree's first top-level item has a first child with at least one child
  // of its own. That child is expanded so its own first child can be made current.
  QTreeWidgetItem* community = rooms->TreeView1->topLevelItem(0)->child(0);
  community->setExpanded(true);
  rooms->TreeView1->setCurrentItem(community->child(0));
  // Moves the room grid to record position 2 so the shot shows a selected row rather than the
  // first one.
  rooms->RoomList->SetRecNo(2);
  Snap(rooms, "register-rooms");

  TDialogDriver driver;
  // The handler is armed before trigger is called, because trigger is what brings up the room
  // dialog.
  driver.Then<TRoomEditFrm>([](TRoomEditFrm* f) {
    Snap(f, "dialog-room");
    f->CancelBtn1->click();
  });
  rooms->actEdit1->trigger();
  ASSERT_TRUE(driver.Done());

  TDialogDriver adding;
  adding.Then<TRoomEditFrm>([](TRoomEditFrm* f) {
    Snap(f, "dialog-room-new");
    f->CancelBtn1->click();
  });
  // The same dialog type is opened by the add action, so a second driver catches it separately
  // from the edit case.
  rooms->actAdd1->trigger();
  ASSERT_TRUE(adding.Done());

  TRoomInfoFrm* houses = TRoomInfoFrm::OpenHouses();
  Snap(houses, "register-houses");
  TDialogDriver house;
  house.Then<THouseEditFrm>([](THouseEditFrm* f) {
    Snap(f, "dialog-house");
    f->CancelBtn1->click();
  });
  houses->actEdit1->trigger();
  ASSERT_TRUE(house.Done());

  TRoomInfoFrm* communities = TRoomInfoFrm::OpenCommunities();
  Snap(communities, "register-communities");
  TDialogDriver community1;
  community1.Then<TCommunityEditFrm>([](TCommunityEditFrm* f) {
    Snap(f, "dialog-community");
    f->CancelBtn1->click();
  });
  communities->actEdit1->trigger();
  ASSERT_TRUE(community1.Done());

  TSaleListFrm* owners = TSaleListFrm::Open();
  owners->TreeView1->topLevelItem(0)->child(1)->setExpanded(true);
  owners->TreeView1->setCurrentItem(owners->TreeView1->topLevelItem(0)->child(1));
  Snap(owners, "owners-list");
  TDialogDriver sale;
  sale.Then<TSaleEditFrm>([](TSaleEditFrm* f) {
    Snap(f, "dialog-owner");
    f->CancelBtn1->click();
  });
  owners->actEdit1->trigger();
  ASSERT_TRUE(sale.Done());

  TCheckinListFrm* residents = TCheckinListFrm::Open();
  residents->TreeView1->setCurrentItem(residents->TreeView1->topLevelItem(0)->child(2));
  Snap(residents, "residents-list");
  TDialogDriver checkin;
  checkin.Then<TCheckinEditFrm>([](TCheckinEditFrm* f) {
    Snap(f, "dialog-resident");
    f->CancelBtn1->click();
  });
  residents->actEdit1->trigger();
  ASSERT_TRUE(checkin.Done());

  TDialogDriver picker;
  picker.Then<TPickerFrm>([](TPickerFrm* f) {
    // Text is typed into the value box before the shot. Button2 is then pressed instead of the
    // cancel button the other handlers use.
    f->edtValue1->insert(QStringLiteral("金桂苑"));
    Snap(f, "dialog-pick-rooms");
    f->Button2->click();
  });
  // The filter lambda accepts every room, and the rooms window is passed as the parent.
  TPickers::Rooms(
      QVariant(), QVariant(), [](const RRoom&) { return true; }, rooms);
  ASSERT_TRUE(picker.Done());

  TDialogDriver editor;
  editor.Then<TListItemEditFrm>([](TListItemEditFrm* f) {
    Snap(f, "dialog-list-editor");
    f->CancelBtn1->click();
  });
  // The room-type pick list is read first and handed to the editor together with that list's
  // title.
  QStringList items = TPickListSet::ReadItems(TPickListSet::Roomtype);
  TListItemEditFrm::Execute(TPickListSet::Title(TPickListSet::Roomtype), items, rooms);
  ASSERT_TRUE(editor.Done());

  // Each window is closed through the QWidget base, and Settle then lets the pending close events
  // run before the fixture ends.
  for (QWidget* w :
       {static_cast<QWidget*>(rooms), static_cast<QWidget*>(houses), static_cast<QWidget*>(communities),
        static_cast<QWidget*>(owners), static_cast<QWidget*>(residents)})
    w->close();
  Settle();
}

}  // namespace
