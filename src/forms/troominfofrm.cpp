#include "forms/troominfofrm.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSplitter>
#include <QVBoxLayout>

#include "framework/printreport.h"
#include "framework/tyltoolbar.h"
#include "uis/tcombobox.h"
#include "uis/tcommunitylist.h"
#include "uis/tdbgrid.h"
#include "uis/tdbgridcx.h"
#include "uis/thouselist.h"
#include "uis/troomlist.h"
#include "uis/ttreeview.h"

TRoomInfoFrm* TRoomInfoFrm::OpenRooms(QWidget* parent) {
  auto* frm = new TRoomInfoFrm(TView::Rooms, parent);
  frm->show();
  return frm;
}

TRoomInfoFrm* TRoomInfoFrm::OpenHouses(QWidget* parent) {
  auto* frm = new TRoomInfoFrm(TView::Houses, parent);
  frm->show();
  return frm;
}

TRoomInfoFrm* TRoomInfoFrm::OpenCommunities(QWidget* parent) {
  auto* frm = new TRoomInfoFrm(TView::Communities, parent);
  frm->show();
  return frm;
}

TRoomInfoFrm::TRoomInfoFrm(TView view, QWidget* parent) : TWinFrm(parent), m_view(view) {
  setObjectName(QStringLiteral("RoomInfoFrm"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  ToolBar1 = new TylToolBar(this);
  ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
  layout->addWidget(ToolBar1);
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

void TRoomInfoFrm::AddListButtons(IViewList& list, TylCustomGrid* grid, const QString& deleteCaption,
                                  const QString& refreshCaption, const std::function<void()>& refresh,
                                  int reportGroup) {
  list.SetDialogParent(this);
  actAdd1 = ToolBar1->AddButton(QStringLiteral("actAdd1"), QStringLiteral("添加"), QStringLiteral("add"),
                                [&list] { list.Add(); });
  actEdit1 = ToolBar1->AddButton(QStringLiteral("actEdit1"), QStringLiteral("修改"), QStringLiteral("edit"),
                                 [&list] { list.Edit(); });
  actDelete1 = ToolBar1->AddButton(QStringLiteral("actDelete1"), deleteCaption, QStringLiteral("delete"),
                                   [&list] { list.Delete(); });
  if (refresh)
    actRefresh1 = ToolBar1->AddButton(QStringLiteral("actRefresh1"), refreshCaption,
                                      QStringLiteral("refresh"), refresh);
  actPrint1 =
      ToolBar1->AddButton(QStringLiteral("actPrint1"), QStringLiteral("打印"), QStringLiteral("print"),
                          [this, &list, reportGroup] { PrintReport({list.ListData()}, reportGroup, this); });
  actExport1 = ToolBar1->AddButton(QStringLiteral("actExport1"), QStringLiteral("导出"),
                                   QStringLiteral("export"), [grid] { grid->ExportClick(); });
  actClose1 = ToolBar1->AddButton(QStringLiteral("actClose1"), QStringLiteral("退出"),
                                  QStringLiteral("close"), [this] { close(); });
  connect(grid, &TylCustomGrid::DblClick, this, [this] { actEdit1->trigger(); });
}

void TRoomInfoFrm::BuildRooms() {
  setWindowTitle(QStringLiteral("房屋设置"));
  resize(1100, 660);
  pnlRoom1 = new QWidget(this);
  pnlRoom1->setObjectName(QStringLiteral("pnlRoom1"));
  layout()->addWidget(pnlRoom1);
  auto* panelLayout = new QHBoxLayout(pnlRoom1);
  panelLayout->setContentsMargins(0, 0, 0, 0);
  auto* splitter = new QSplitter(Qt::Horizontal, pnlRoom1);
  panelLayout->addWidget(splitter);
  TreeView1 = new TTreeView(splitter);
  TreeView1->setObjectName(QStringLiteral("TreeView1"));
  auto* gridPanel = new QWidget(splitter);
  RoomList = new TRoomList(this);
  DBGrid3 = new TDBGrid(this, RoomLayout, RoomList, gridPanel);
  DBGrid3->setObjectName(QStringLiteral("DBGrid3"));
  splitter->addWidget(TreeView1);
  splitter->addWidget(gridPanel);
  splitter->setStretchFactor(1, 1);
  splitter->setSizes({200, 800});

  actCommunities1 = ToolBar1->AddButton(QStringLiteral("actCommunities1"), QStringLiteral("小区"),
                                        QStringLiteral("community"), [] { OpenCommunities(); });
  actHouses1 = ToolBar1->AddButton(QStringLiteral("actHouses1"), QStringLiteral("楼宇"),
                                   QStringLiteral("house"), [] { OpenHouses(); });
  ToolBar1->addSeparator();
  AddListButtons(
      *RoomList, DBGrid3, QStringLiteral("删除"), QStringLiteral("  刷新  "), [this] { RefreshRooms(); },
      RoomReport);

  TreeView1->Build();
  RoomList->Open();
  connect(TreeView1, &TTreeView::Changed, this, [this] { TreeChanged(); });
  setTabOrder(TreeView1, DBGrid3);
  DBGrid3->setFocus();
}

void TRoomInfoFrm::TreeChanged() {
  const RTreeData data = TreeView1->GetData();
  TRoomWhere* where = RoomList->Where();
  where->Reset();
  where->SetValue(QStringLiteral("CommunityId"), data.CommunityId);
  where->SetValue(QStringLiteral("HouseId"), data.HouseId);
  RoomList->Open();
}

void TRoomInfoFrm::RefreshRooms() {
  const RTreeData data = TreeView1->GetData();
  TreeView1->Build();
  TreeView1->SelectData(data);
  RoomList->Refresh();
}

void TRoomInfoFrm::BuildHouses() {
  setWindowTitle(QStringLiteral("楼宇设置"));
  resize(680, 480);
  pnlHouse1 = new QWidget(this);
  pnlHouse1->setObjectName(QStringLiteral("pnlHouse1"));
  layout()->addWidget(pnlHouse1);
  auto* panelLayout = new QVBoxLayout(pnlHouse1);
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
  auto* gridPanel = new QWidget(pnlHouse1);
  panelLayout->addWidget(gridPanel, 1);
  HouseList = new THouseList(this);
  DBGrid2 = new TDBGrid(this, HouseLayout, HouseList, gridPanel);
  DBGrid2->setObjectName(QStringLiteral("DBGrid2"));

  AddListButtons(
      *HouseList, DBGrid2, QStringLiteral("  删除  "), QStringLiteral("刷新"), [this] { ApplyHouseFilter(); },
      HouseReport);

  edtCommunity21->FillCommunity();
  HouseList->Open();
  connect(edtCommunity21, &TComboBox::Changed, this, [this] { ApplyHouseFilter(); });
  DBGrid2->setFocus();
}

void TRoomInfoFrm::ApplyHouseFilter() {
  HouseList->Where()->SetValue(QStringLiteral("CommunityId"), edtCommunity21->CommunityId());
  HouseList->Open();
}

void TRoomInfoFrm::BuildCommunities() {
  setWindowTitle(QStringLiteral("房产设置"));
  resize(680, 420);
  pnlCommunity1 = new QWidget(this);
  pnlCommunity1->setObjectName(QStringLiteral("pnlCommunity1"));
  layout()->addWidget(pnlCommunity1);
  CommunityList = new TCommunityList(this);
  Gridcx1 = new TDBGridcx(this, CommunityLayout, CommunityList, pnlCommunity1);
  Gridcx1->setObjectName(QStringLiteral("Gridcx1"));

  AddListButtons(*CommunityList, Gridcx1, QStringLiteral("  删除  "), QString(), {}, CommunityReport);

  CommunityList->Open();
  Gridcx1->setFocus();
}
