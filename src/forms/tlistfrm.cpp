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
  actAdd1 = Pane1->actAdd1;
  actEdit1 = Pane1->actEdit1;
  actDelete1 = Pane1->actDelete1;
  actRefresh1 = Pane1->actRefresh1;
  actPrint1 = Pane1->actPrint1;
  actExport1 = Pane1->actExport1;
  actClose1 = Pane1->actClose1;
}
