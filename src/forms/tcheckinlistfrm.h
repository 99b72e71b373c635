#pragma once

#include "app/twinfrm.h"

class QAction;
class TCheckinList;
class TTreeView;
class TDBGrid;
class TylToolBar;

// The residents window "住户信息": the register tree on the left, the rooms of the chosen node with
// their residents on the right (empty until a node is chosen).
class TCheckinListFrm : public TWinFrm {
  Q_OBJECT

 public:
  static constexpr int Layout = 1025;
  static constexpr int Report = 1002;

  explicit TCheckinListFrm(QWidget* parent = nullptr);
  // Creates and shows a new window (freed when it closes).
  static TCheckinListFrm* Open(QWidget* parent = nullptr);

  TylToolBar* ToolBar1;
  QAction* actEdit1;
  QAction* actDelete1;
  QAction* actPrint1;
  QAction* actExport1;
  QAction* actClose1;
  TTreeView* TreeView1;
  TDBGrid* DBGrid1;
  TCheckinList* CheckinList;

 private:
  void TreeChanged();
};
