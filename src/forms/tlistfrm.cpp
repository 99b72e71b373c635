/*
 * A work window whose only content is a list pane, laid out edge to edge.
 */
#include "forms/tlistfrm.h"

#include <QVBoxLayout>

TListFrm::TListFrm(bool withTree, QWidget* parent) : TWinFrm(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  Pane1 = new TListPane(this, withTree);
  layout->addWidget(Pane1);
  ToolBar1 = Pane1->ToolBar1;
}

void TListFrm::SetList(IViewList& list, TylCustomGrid* grid, const TListButtons& buttons) {
  Pane1->SetList(list, grid, buttons);
  // Copies the pane's action state into this window's TListActions base once the pane has set it
  // up.
  static_cast<TListActions&>(*this) = *Pane1;
}
