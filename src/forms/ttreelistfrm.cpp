/*
 * Sets up the tree-and-list window on TListFrm, taking TreeView1 from Pane1, and supplies the
 * buttons for lists of rooms.
 */
#include "forms/ttreelistfrm.h"

TTreeListFrm::TTreeListFrm(const QString& name, const QString& caption, QWidget* parent)
    : TListFrm(true, parent), TreeView1(Pane1->TreeView1) {
  setObjectName(name);
  setWindowTitle(caption);
  resize(1100, 660);
}

TListButtons TTreeListFrm::RoomLineButtons() {
  TListButtons buttons;
  buttons.add = false;
  buttons.closeCaption = QStringLiteral("  退出  ");
  return buttons;
}
