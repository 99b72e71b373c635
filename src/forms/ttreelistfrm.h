#pragma once

#include "forms/tlistfrm.h"
#include "uis/tdbgrid.h"
#include "uis/ttreeview.h"

// A work window over the register: the register tree on the left, the list of the chosen node
// in the grid on the right (empty until a node is chosen), the list's buttons above.
class TTreeListFrm : public TListFrm {
  Q_OBJECT

 public:
  TTreeView* TreeView1;
  TDBGrid* DBGrid1 = nullptr;

 protected:
  TTreeListFrm(const QString& name, const QString& caption, QWidget* parent);

  // The buttons of a list whose rows are rooms (owners, residents): nothing to add or refresh.
  static TListButtons RoomLineButtons();

  // Shows the list (a list object with a filter object Where and Open) under the grid layout key
  // and lets the tree filter it.
  template <class List>
  void ShowList(List* list, int layoutKey, const TListButtons& buttons) {
    DBGrid1 = new TDBGrid(this, layoutKey, list, Pane1->GridPanel());
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    SetList(*list, DBGrid1, buttons);
    Pane1->FollowTree(list->Where(), [list] { list->Open(); });
    setTabOrder(TreeView1, DBGrid1);
    TreeView1->setFocus();
  }
};
