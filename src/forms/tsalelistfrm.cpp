/*
 * Opens the owners window: the tree-list base supplies the window, and the constructor creates the
 * owners list and hands it to ShowList with the owners grid layout and the room-line buttons.
 */
#include "forms/tsalelistfrm.h"

#include "framework/screenkeys.h"
#include "framework/tmall.h"
#include "uis/tsalelist.h"

TSaleListFrm* TSaleListFrm::Open(QWidget* parent) {
  return ShowNew<TSaleListFrm>(parent);
}

void TSaleListFrm::Register(Tmall& mall) {
  mall.Register(TMallCommand::SaleList, [] { Open(); });
}

TSaleListFrm::TSaleListFrm(QWidget* parent)
    : TTreeListFrm(QStringLiteral("SaleListFrm"), QStringLiteral("业主信息"), parent) {
  SaleList = new TSaleList(this);
  ShowList(SaleList, GridLayout::Owners, RoomLineButtons());
}
