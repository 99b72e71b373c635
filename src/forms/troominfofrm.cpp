/*
 * Builds one of three list windows over the estate register, chosen at construction by TView:
 * rooms filtered by the register tree, buildings filtered by a community combo, or communities.
 * Each Build step takes the panel and grid area from Pane1, creates that view's list object and
 * grid, hands both with its button settings to SetList, and opens the list. Only the chosen view's
 * fields are set; the other views' fields stay null. The base class receives true only for the
 * rooms view. Each static opener creates a fresh window on every call.
 */
#include "forms/troominfofrm.h"

#include <QBoxLayout>
#include <QLabel>

#include "framework/screenkeys.h"
#include "framework/tmall.h"
#include "framework/tyltoolbar.h"
#include "uis/tcombobox.h"
#include "uis/tcommunitylist.h"
#include "uis/tdbgrid.h"
#include "uis/tdbgridcx.h"
#include "uis/thouselist.h"
#include "uis/tlistpane.h"
#include "uis/troomlist.h"
#include "uis/ttreeview.h"

TRoomInfoFrm* TRoomInfoFrm::OpenRooms(QWidget* parent) {
  return ShowNew<TRoomInfoFrm>(TView::Rooms, parent);
}

TRoomInfoFrm* TRoomInfoFrm::OpenHouses(QWidget* parent) {
  return ShowNew<TRoomInfoFrm>(TView::Houses, parent);
}

TRoomInfoFrm* TRoomInfoFrm::OpenCommunities(QWidget* parent) {
  return ShowNew<TRoomInfoFrm>(TView::Communities, parent);
}

// Only the rooms view is reachable as a mall command; the other two are opened from the rooms
// view's toolbar.
void TRoomInfoFrm::Register(Tmall& mall) {
  mall.Register(TMallCommand::RoomInfo, [] { OpenRooms(); });
}

TRoomInfoFrm::TRoomInfoFrm(TView view, QWidget* parent)
    : TListFrm(view == TView::Rooms, parent), m_view(view) {
  setObjectName(QStringLiteral("RoomInfoFrm"));
  // The switch covers every TView value, so exactly one Build runs, and m_view keeps the choice
  // for View().
  switch (view) {
    case TView::Rooms:
      BuildRooms();
      break;
    case TView::Houses:
      BuildHouses();
      break;
    case TView::Communities:
      BuildCommunities();
      break;
  }
}

void TRoomInfoFrm::BuildRooms() {
  setWindowTitle(QStringLiteral("房屋设置"));
  resize(1100, 660);
  // Only the rooms view keeps the pane's tree, taken from Pane1 here.
  pnlRoom1 = Pane1->Panel();
  pnlRoom1->setObjectName(QStringLiteral("pnlRoom1"));
  TreeView1 = Pane1->TreeView1;
  RoomList = new TRoomList(this);
  DBGrid3 = new TDBGrid(this, GridLayout::Rooms, RoomList, Pane1->GridPanel());
  DBGrid3->setObjectName(QStringLiteral("DBGrid3"));

  // These actions open new, separate windows for communities and buildings rather than switching
  // this one.
  actCommunities1 = ToolBar1->AddButton(QStringLiteral("actCommunities1"), QStringLiteral("小区"),
                                        QStringLiteral("community"), [] { OpenCommunities(); });
  actHouses1 = ToolBar1->AddButton(QStringLiteral("actHouses1"), QStringLiteral("楼宇"),
                                   QStringLiteral("house"), [] { OpenHouses(); });
  ToolBar1->addSeparator();
  TListButtons buttons;
  buttons.refreshCaption = QStringLiteral("  刷新  ");
  // Refresh rebuilds the tree before reloading, so nodes added elsewhere appear; see RefreshRooms.
  buttons.refresh = [this] { RefreshRooms(); };
  buttons.reportGroup = ReportGroup::Rooms;
  SetList(*RoomList, DBGrid3, buttons);

  TRoomList* rooms = RoomList;
  // FollowTree ties the list's Where filter to the tree selection and reopens the rooms on each
  // change; the explicit Open below loads the list once at start.
  Pane1->FollowTree(RoomList->Where(), [rooms] { rooms->Open(); });
  RoomList->Open();
  setTabOrder(TreeView1, DBGrid3);
  DBGrid3->setFocus();
}

void TRoomInfoFrm::RefreshRooms() {
  // The selected node's data is saved before Build recreates the nodes, so the same node can be
  // selected again; only then does the list reload under it.
  const RTreeData data = TreeView1->GetData();
  TreeView1->Build();
  TreeView1->SelectData(data);
  RoomList->Refresh();
}

void TRoomInfoFrm::BuildHouses() {
  setWindowTitle(QStringLiteral("楼宇设置"));
  resize(680, 480);
  pnlHouse1 = Pane1->Panel();
  pnlHouse1->setObjectName(QStringLiteral("pnlHouse1"));
  QBoxLayout* panelLayout = Pane1->PanelLayout();
  panelLayout->setContentsMargins(4, 4, 4, 4);
  auto* filter = new QHBoxLayout;
  auto* label = new QLabel(QStringLiteral("所在小区"), pnlHouse1);
  edtCommunity21 = new TComboBox(pnlHouse1);
  edtCommunity21->setObjectName(QStringLiteral("edtCommunity21"));
  edtCommunity21->setMinimumWidth(220);
  label->setBuddy(edtCommunity21);
  filter->addWidget(label);
  filter->addWidget(edtCommunity21);
  filter->addStretch(1);
  panelLayout->addLayout(filter);
  HouseList = new THouseList(this);
  DBGrid2 = new TDBGrid(this, GridLayout::Houses, HouseList, Pane1->GridPanel());
  DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
  // Stretch 1 gives the grid the spare height and leaves the filter row at its natural size.
  panelLayout->setStretchFactor(DBGrid2, 1);

  TListButtons buttons;
  buttons.deleteCaption = QStringLiteral("  删除  ");
  buttons.refreshCaption = QStringLiteral("刷新");
  // Refresh goes through the filter, so a reload keeps the chosen community.
  buttons.refresh = [this] { ApplyHouseFilter(); };
  buttons.reportGroup = ReportGroup::Houses;
  SetList(*HouseList, DBGrid2, buttons);

  // The combo is filled before the Changed connection is made, so filling it triggers no filter;
  // the first Open runs without a CommunityId value set here.
  edtCommunity21->FillCommunity();
  HouseList->Open();
  connect(edtCommunity21, &TComboBox::Changed, this, [this] { ApplyHouseFilter(); });
  DBGrid2->setFocus();
}

void TRoomInfoFrm::ApplyHouseFilter() {
  // Each change writes the combo's CommunityId into the list's Where under CommunityId and reopens
  // the list.
  HouseList->Where()->SetValue(QStringLiteral("CommunityId"), edtCommunity21->CommunityId());
  HouseList->Open();
}

void TRoomInfoFrm::BuildCommunities() {
  setWindowTitle(QStringLiteral("房产设置"));
  resize(680, 420);
  pnlCommunity1 = Pane1->Panel();
  pnlCommunity1->setObjectName(QStringLiteral("pnlCommunity1"));
  CommunityList = new TCommunityList(this);
  // This view uses TDBGridcx instead of TDBGrid and gives its buttons no refresh callback or
  // refresh caption.
  Gridcx1 = new TDBGridcx(this, GridLayout::Communities, CommunityList, Pane1->GridPanel());
  Gridcx1->setObjectName(QStringLiteral("Gridcx1"));

  TListButtons buttons;
  buttons.deleteCaption = QStringLiteral("  删除  ");
  buttons.reportGroup = ReportGroup::Communities;
  SetList(*CommunityList, Gridcx1, buttons);

  CommunityList->Open();
  Gridcx1->setFocus();
}
