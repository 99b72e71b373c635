/*
 * Builds the body of a list window and wires a list object into it. The constructor stacks a
 * toolbar over a panel. With a tree, the panel holds a splitter with the register tree on the left
 * and the grid panel on the right; without one, the panel itself is the grid panel. SetList adds
 * the list's buttons, each forwarding to the IViewList. FollowTree ties choices in the tree to the
 * filter object and a reload callback, so it needs a pane built with a tree, since TreeView1 stays
 * null otherwise.
 */
#include "uis/tlistpane.h"

#include <QAction>
#include <QHBoxLayout>
#include <QSplitter>
#include <QVBoxLayout>

#include "data/tcustomwhere.h"
#include "framework/printreport.h"
#include "framework/tylcustomgrid.h"
#include "framework/tyltoolbar.h"
#include "uis/iviewlist.h"
#include "uis/ttreeview.h"

TListPane::TListPane(QWidget* window, bool withTree) : QWidget(window), m_window(window) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  ToolBar1 = new TylToolBar(this);
  ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
  layout->addWidget(ToolBar1);
  m_panel = new QWidget(this);
  // Stretch 1 gives the panel all the height the toolbar does not take.
  layout->addWidget(m_panel, 1);
  if (withTree) {
    auto* panelLayout = new QHBoxLayout(m_panel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    auto* splitter = new QSplitter(Qt::Horizontal, m_panel);
    panelLayout->addWidget(splitter);
    TreeView1 = new TTreeView(splitter);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    m_gridPanel = new QWidget(splitter);
    splitter->addWidget(TreeView1);
    splitter->addWidget(m_gridPanel);
    // Only the grid side grows when the window is resized. The starting sizes 200 and 800 split a
    // 1000-pixel width one to four.
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({200, 800});
  } else {
    auto* panelLayout = new QVBoxLayout(m_panel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    // Without a tree the grid goes straight into the panel, so Panel() and GridPanel() are the
    // same widget and PanelLayout() is this vertical layout.
    m_gridPanel = m_panel;
  }
}

QBoxLayout* TListPane::PanelLayout() const {
  // The cast holds because both branches of the constructor give m_panel a box layout: horizontal
  // with a tree, vertical without.
  return static_cast<QBoxLayout*>(m_panel->layout());
}

void TListPane::SetList(IViewList& list, TylCustomGrid* grid, const TListButtons& b) {
  list.SetDialogParent(m_window);
  // The button lambdas keep the list's address, so the list object must outlive the toolbar's
  // actions.
  IViewList* l = &list;
  if (b.add)
    actAdd1 = ToolBar1->AddButton(QStringLiteral("actAdd1"), QStringLiteral("添加"), QStringLiteral("add"),
                                  [l] { l->Add(); });
  // Edit, delete, print, export and close are always added, while add and refresh depend on the
  // buttons given, so actAdd1 and actRefresh1 may stay null.
  actEdit1 = ToolBar1->AddButton(QStringLiteral("actEdit1"), QStringLiteral("修改"), QStringLiteral("edit"),
                                 [l] { l->Edit(); });
  actDelete1 = ToolBar1->AddButton(QStringLiteral("actDelete1"), b.deleteCaption, QStringLiteral("delete"),
                                   [l] { l->Delete(); });
  if (b.refresh)
    actRefresh1 = ToolBar1->AddButton(QStringLiteral("actRefresh1"), b.refreshCaption,
                                      QStringLiteral("refresh"), b.refresh);
  // Copied into locals so the print lambda holds the window and group by value. A positive group
  // prints the list's data as that report; 0 or less calls the list's own Print.
  QWidget* window = m_window;
  const int group = b.reportGroup;
  actPrint1 = ToolBar1->AddButton(QStringLiteral("actPrint1"), QStringLiteral("打印"),
                                  QStringLiteral("print"), [l, window, group] {
                                    if (group > 0)
                                      PrintReport({l->ListData()}, group, window);
                                    else
                                      l->Print();
                                  });
  actExport1 = ToolBar1->AddButton(QStringLiteral("actExport1"), QStringLiteral("导出"),
                                   QStringLiteral("export"), [grid] { grid->ExportClick(); });
  actClose1 = ToolBar1->AddButton(QStringLiteral("actClose1"), b.closeCaption, QStringLiteral("close"),
                                  [window] { window->close(); });
  QAction* edit = actEdit1;
  // A double click triggers the edit action rather than calling Edit directly, so it does whatever
  // that action does.
  connect(grid, &TylCustomGrid::DblClick, this, [edit] { edit->trigger(); });
}

void TListPane::FollowTree(TCustomWhere* where, const std::function<void()>& open) {
  TreeView1->Build();
  TTreeView* tree = TreeView1;
  connect(TreeView1, &TTreeView::Changed, this, [tree, where, open] {
    // With no node selected GetData gives both keys null, so the filter is reset to nulls before
    // open runs.
    const RTreeData data = tree->GetData();
    where->Reset();
    where->SetValue(QStringLiteral("CommunityId"), data.CommunityId);
    where->SetValue(QStringLiteral("HouseId"), data.HouseId);
    open();
  });
}
