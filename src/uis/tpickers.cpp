/*
 * Entry points for picking. Each makes a list object on the stack, sets its pick handler, opens it
 * and runs the pick dialog over it. The list is destroyed when the function returns. A failed open
 * answers false without showing the dialog.
 */
#include "uis/tpickers.h"

#include "framework/screenkeys.h"

#include "uis/tcheckinlist.h"
#include "uis/tcombobox.h"
#include "uis/tcommunitylist.h"
#include "uis/thouselist.h"
#include "uis/tpickerfrm.h"
#include "uis/troomlist.h"

bool TPickers::Community(const QVariant& current, const TPickHandler<RCommunity>& handler, QWidget* parent) {
  TCommunityList list;
  list.OnPick = handler;
  if (list.Open() < 0) return false;
  // When IntegerKey gives no valid key, no Locate is made and the list keeps the row Open left
  // current.
  const QVariant key = TComboBox::IntegerKey(current);
  if (key.isValid()) list.Locate(QStringLiteral("Id"), key);
  return TPickerFrm::Execute(list, false, GridLayout::CommunityPick, parent);
}

bool TPickers::House(const QVariant& current, const TPickHandler<RHouse>& handler, QWidget* parent) {
  THouseList list;
  list.OnPick = handler;
  if (list.Open() < 0) return false;
  const QVariant key = TComboBox::IntegerKey(current);
  if (key.isValid()) list.Locate(QStringLiteral("Id"), key);
  return TPickerFrm::Execute(list, false, GridLayout::HousePick, parent);
}

bool TPickers::Rooms(const QVariant& communityId, const QVariant& houseId, const TPickHandler<RRoom>& handler,
                     QWidget* parent) {
  TRoomList list;
  list.OnPick = handler;
  // The keys go into the filter before Open, so only that community's and building's rooms are
  // loaded.
  list.Where()->SetValue(QStringLiteral("CommunityId"), TComboBox::IntegerKey(communityId));
  list.Where()->SetValue(QStringLiteral("HouseId"), TComboBox::IntegerKey(houseId));
  if (list.Open() < 0) return false;
  // Rooms and residents start on the first row, and their dialogs allow several rows.
  list.First();
  return TPickerFrm::Execute(list, true, GridLayout::RoomPick, parent);
}

bool TPickers::Residents(const QVariant& communityId, const QVariant& houseId,
                         const TPickHandler<RCheckin>& handler, QWidget* parent) {
  TCheckinList list;
  list.OnPick = handler;
  list.Where()->SetValue(QStringLiteral("CommunityId"), TComboBox::IntegerKey(communityId));
  list.Where()->SetValue(QStringLiteral("HouseId"), TComboBox::IntegerKey(houseId));
  if (list.Open() < 0) return false;
  list.First();
  return TPickerFrm::Execute(list, true, GridLayout::ResidentPick, parent);
}
