#pragma once

#include <QMetaType>

#include "framework/ylctrls.h"
#include "objs/registertree.h"

Q_DECLARE_METATYPE(RTreeData)

// The register tree: "所有楼盘", its communities and their buildings. Each node carries the
// RTreeData it stands for. Used by the rooms view of the register and by the owner, resident
// and meter windows, which reload their lists when the selection changes (Changed).
class TTreeView : public TylTreeView {
  Q_OBJECT

 public:
  explicit TTreeView(QWidget* parent = nullptr);

  // Rebuilds every node from the database and expands the root one level.
  void Build();
  // The data of the selected node; both keys null when nothing is selected.
  RTreeData GetData() const;
  // Selects the node with exactly these keys (null equals null); false when there is none.
  // Selecting raises Changed.
  bool SelectData(const RTreeData& data);

 signals:
  // The selected node changed.
  void Changed();

 private:
  QTreeWidgetItem* Find(QTreeWidgetItem* item, const RTreeData& data) const;
};
