#pragma once

#include "framework/twinfrm.h"
#include "uis/tlistpane.h"

class IViewList;
class TylCustomGrid;
class TylToolBar;

// A work window filled by a list pane: the toolbar with the list's buttons on top, the grid (and
// the register tree, when the window has one) below.
class TListFrm : public TWinFrm, public TListActions {
  Q_OBJECT

 public:
  TListPane* Pane1;
  TylToolBar* ToolBar1;

 protected:
  TListFrm(bool withTree, QWidget* parent);

  // Adds the list's buttons after any the window added first (TListPane::SetList).
  void SetList(IViewList& list, TylCustomGrid* grid, const TListButtons& buttons);
};
