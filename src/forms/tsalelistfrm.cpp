#include "forms/tsalelistfrm.h"

#include <QHBoxLayout>
#include <QSplitter>
#include <QVBoxLayout>

#include "framework/printreport.h"
#include "framework/tyltoolbar.h"
#include "uis/tdbgrid.h"
#include "uis/tsalelist.h"
#include "uis/ttreeview.h"

TSaleListFrm* TSaleListFrm::Open(QWidget* parent) {
  auto* frm = new TSaleListFrm(parent);
  frm->show();
  return frm;
}

TSaleListFrm::TSaleListFrm(QWidget* parent) : TWinFrm(parent) {
  setObjectName(QStringLiteral("SaleListFrm"));
  setWindowTitle(QStringLiteral("业主信息"));
  resize(1100, 660);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  ToolBar1 = new TylToolBar(this);
  layout->addWidget(ToolBar1);
  auto* splitter = new QSplitter(Qt::Horizontal, this);
  layout->addWidget(splitter, 1);
  TreeView1 = new TTreeView(splitter);
  TreeView1->setObjectName(QStringLiteral("TreeView1"));
  auto* gridPanel = new QWidget(splitter);
  SaleList = new TSaleList(this);
  SaleList->SetDialogParent(this);
  DBGrid1 = new TDBGrid(this, Layout, SaleList, gridPanel);
  DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
  splitter->addWidget(TreeView1);
  splitter->addWidget(gridPanel);
  splitter->setStretchFactor(1, 1);
  splitter->setSizes({200, 800});

  actEdit1 = ToolBar1->AddButton(QStringLiteral("actEdit1"), QStringLiteral("修改"), QStringLiteral("edit"),
                                 [this] { SaleList->Edit(); });
  actDelete1 = ToolBar1->AddButton(QStringLiteral("actDelete1"), QStringLiteral("删除"),
                                   QStringLiteral("delete"), [this] { SaleList->Delete(); });
  actPrint1 = ToolBar1->AddButton(QStringLiteral("actPrint1"), QStringLiteral("打印"),
                                  QStringLiteral("print"), [this] {
                                    PrintReport({SaleList, SaleList->Where()}, Report, this);
                                  });
  actExport1 = ToolBar1->AddButton(QStringLiteral("actExport1"), QStringLiteral("导出"),
                                   QStringLiteral("export"), [this] { DBGrid1->ExportClick(); });
  actClose1 = ToolBar1->AddButton(QStringLiteral("actClose1"), QStringLiteral("  退出  "),
                                  QStringLiteral("close"), [this] { close(); });
  connect(DBGrid1, &TylCustomGrid::DblClick, this, [this] { actEdit1->trigger(); });

  TreeView1->Build();
  connect(TreeView1, &TTreeView::Changed, this, [this] { TreeChanged(); });
  setTabOrder(TreeView1, DBGrid1);
  TreeView1->setFocus();
}

void TSaleListFrm::TreeChanged() {
  const RTreeData data = TreeView1->GetData();
  TSaleWhere* where = SaleList->Where();
  where->Reset();
  where->SetValue(QStringLiteral("CommunityId"), data.CommunityId);
  where->SetValue(QStringLiteral("HouseId"), data.HouseId);
  SaleList->Open();
}
