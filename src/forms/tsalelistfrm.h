#pragma once

#include "app/twinfrm.h"

class QAction;
class TSaleList;
class TTreeView;
class TDBGrid;
class TylToolBar;

// The owners window "业主信息": the register tree on the left, the rooms of the chosen node with
// their owners on the right (empty until a node is chosen).
class TSaleListFrm : public TWinFrm {
  Q_OBJECT

 public:
  static constexpr int Layout = 1024;
  static constexpr int Report = 1001;

  explicit TSaleListFrm(QWidget* parent = nullptr);
  // Creates and shows a new window (freed when it closes).
  static TSaleListFrm* Open(QWidget* parent = nullptr);

  TylToolBar* ToolBar1;
  QAction* actEdit1;
  QAction* actDelete1;
  QAction* actPrint1;
  QAction* actExport1;
  QAction* actClose1;
  TTreeView* TreeView1;
  TDBGrid* DBGrid1;
  TSaleList* SaleList;

 private:
  void TreeChanged();
};
