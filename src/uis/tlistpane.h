#pragma once

#include <QString>
#include <QWidget>
#include <functional>

class IViewList;
class QAction;
class QBoxLayout;
class TCustomWhere;
class TTreeView;
class TylCustomGrid;
class TylToolBar;

// The buttons a list window offers, always in this order: "添加", "修改", delete, refresh,
// "打印", "导出", close. Only the captions and what is left out differ between windows.
struct TListButtons {
  bool add = true;
  QString deleteCaption = QStringLiteral("删除");
  // No refresh button while refresh is empty.
  QString refreshCaption;
  std::function<void()> refresh;
  // A report group prints the list's rows under that group; 0 leaves printing to the list.
  int reportGroup = 0;
  QString closeCaption = QStringLiteral("退出");
};

// The buttons of a list once they are made (the window's and the pane's).
struct TListActions {
  QAction* actAdd1 = nullptr;
  QAction* actEdit1 = nullptr;
  QAction* actDelete1 = nullptr;
  QAction* actRefresh1 = nullptr;
  QAction* actPrint1 = nullptr;
  QAction* actExport1 = nullptr;
  QAction* actClose1 = nullptr;
};

// The body of a list window: the toolbar on top and below it the panel, which holds the grid
// and, for a window over the register, the register tree on its left. The window creates its
// grid on GridPanel() and hands it with its list to SetList.
class TListPane : public QWidget, public TListActions {
  Q_OBJECT

 public:
  // window: the screen the pane fills; the list's dialogs open over it and close ends it.
  TListPane(QWidget* window, bool withTree);

  TylToolBar* ToolBar1 = nullptr;
  TTreeView* TreeView1 = nullptr;

  // Below the toolbar: the tree's splitter, or the grid with anything put above it.
  QWidget* Panel() const { return m_panel; }
  QBoxLayout* PanelLayout() const;
  // Where the grid goes.
  QWidget* GridPanel() const { return m_gridPanel; }

  // Adds the list's buttons to the toolbar (after any the window added first) and makes a
  // double click on the grid edit.
  void SetList(IViewList& list, TylCustomGrid* grid, const TListButtons& buttons);
  // Builds the tree; from then on choosing a node resets the filter object, sets its
  // CommunityId and HouseId from the node and calls open.
  void FollowTree(TCustomWhere* where, const std::function<void()>& open);

 private:
  QWidget* m_window;
  QWidget* m_panel;
  QWidget* m_gridPanel;
};
