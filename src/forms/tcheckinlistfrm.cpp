/*
 * Registers the residents window under its facade command. It builds the window as a tree-list
 * frame that shows a child TCheckinList, with the residents grid layout and the room-line buttons.
 */
#include "forms/tcheckinlistfrm.h"

#include "framework/screenkeys.h"
#include "framework/tmall.h"
#include "uis/tcheckinlist.h"

TCheckinListFrm* TCheckinListFrm::Open(QWidget* parent) {
  return ShowNew<TCheckinListFrm>(parent);
}

void TCheckinListFrm::Register(Tmall& mall) {
  mall.Register(TMallCommand::CheckinList, [] { Open(); });
}

TCheckinListFrm::TCheckinListFrm(QWidget* parent)
    : TTreeListFrm(QStringLiteral("CheckinListFrm"), QStringLiteral("住户信息"), parent) {
  CheckinList = new TCheckinList(this);
  ShowList(CheckinList, GridLayout::Residents, RoomLineButtons());
}
