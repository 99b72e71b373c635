/*
 * Builds the meter window from the list frame. The tree pane sits on the left and a meter grid on
 * the right, bound to a meter list object, and SetList sets up the list buttons. Register hooks
 * Open into the mall's meter-list command.
 */
#include "forms/tmeterlistfrm.h"

#include "framework/screenkeys.h"
#include "framework/tmall.h"
#include "uis/tdbgridcx.h"
#include "uis/tmeterlist.h"
#include "uis/ttreeview.h"

TMeterListFrm* TMeterListFrm::Open(QWidget* parent) {
  return ShowNew<TMeterListFrm>(parent);
}

void TMeterListFrm::Register(Tmall& mall) {
  mall.Register(TMallCommand::MeterList, [] { Open(); });
}

TMeterListFrm::TMeterListFrm(QWidget* parent) : TListFrm(true, parent) {
  setObjectName(QStringLiteral("MeterListFrm"));
  setWindowTitle(QStringLiteral("仪表设置"));
  resize(1100, 640);
  TreeView1 = Pane1->TreeView1;
  MeterList = new TMeterList(this);
  DBGrid1 = new TDBGridcx(this, GridLayout::Meters, MeterList, Pane1->GridPanel());
  DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
  TListButtons buttons;
  buttons.deleteCaption = QStringLiteral(" 删除 ");
  buttons.reportGroup = ReportGroup::Meters;
  buttons.closeCaption = QStringLiteral("  退出  ");
  SetList(*MeterList, DBGrid1, buttons);
  TMeterList* list = MeterList;
  // The pane gets the list's filter object and a callback that reopens the list. The lambda
  // captures the list pointer rather than this, so the callback calls the list directly.
  Pane1->FollowTree(MeterList->Where(), [list] { list->Open(); });
  // Every meter until a node of the tree narrows the list, so the window never opens empty.
  MeterList->Where()->Reset();
  MeterList->Open();
  setTabOrder(TreeView1, DBGrid1);
  TreeView1->setFocus();
}
