#include "uis/ttreeview.h"

#include <QHeaderView>

#include "framework/tpubfrm.h"

namespace {

constexpr int DataRole = Qt::UserRole;

QTreeWidgetItem* NodeFor(const TRegisterNode& node, const QIcon& icon) {
  auto* item = new QTreeWidgetItem(QStringList(node.Text));
  item->setData(0, DataRole, QVariant::fromValue(node.Data));
  item->setIcon(0, icon);
  return item;
}

}  // namespace

TTreeView::TTreeView(QWidget* parent) : TylTreeView(parent) {
  setHeaderHidden(true);
  setColumnCount(1);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setUniformRowHeights(true);
  connect(this, &QTreeWidget::currentItemChanged, this, [this] { emit Changed(); });
}

void TTreeView::Build() {
  const TRegisterNode root = LoadRegisterTree();
  // Rebuilding is not a choice of the user: the owner reselects what it wants afterwards.
  const QSignalBlocker quiet(this);
  clear();
  QTreeWidgetItem* top = NodeFor(root, PubFrm().Icon16(QStringLiteral("folder")));
  for (const TRegisterNode& community : root.Children) {
    QTreeWidgetItem* c = NodeFor(community, PubFrm().Icon16(QStringLiteral("community")));
    for (const TRegisterNode& house : community.Children)
      c->addChild(NodeFor(house, PubFrm().Icon16(QStringLiteral("house"))));
    top->addChild(c);
  }
  addTopLevelItem(top);
  top->setExpanded(true);
  // No node is chosen until the user chooses one; an item view would otherwise make its first
  // item current when it takes the focus, and the windows would load their lists unasked.
  setCurrentIndex(QModelIndex());
}

RTreeData TTreeView::GetData() const {
  const QTreeWidgetItem* item = currentItem();
  return item ? item->data(0, DataRole).value<RTreeData>() : RTreeData();
}

bool TTreeView::SelectData(const RTreeData& data) {
  for (int i = 0; i < topLevelItemCount(); ++i) {
    if (QTreeWidgetItem* found = Find(topLevelItem(i), data)) {
      if (found == currentItem())
        emit Changed();
      else
        setCurrentItem(found);
      scrollToItem(found);
      return true;
    }
  }
  return false;
}

QTreeWidgetItem* TTreeView::Find(QTreeWidgetItem* item, const RTreeData& data) const {
  if (item->data(0, DataRole).value<RTreeData>() == data) return item;
  for (int i = 0; i < item->childCount(); ++i)
    if (QTreeWidgetItem* found = Find(item->child(i), data)) return found;
  return nullptr;
}
