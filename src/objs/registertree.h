#pragma once

#include <QString>
#include <QVariant>
#include <QVector>

// What a node of the register tree stands for: the root has both keys null, a community node
// only CommunityId, a building node only HouseId.
struct RTreeData {
  QVariant CommunityId;
  QVariant HouseId;

  bool operator==(const RTreeData& o) const;
  bool operator!=(const RTreeData& o) const { return !(*this == o); }
};

// One node of the register tree with its children in display order.
struct TRegisterNode {
  QString Text;
  RTreeData Data;
  QVector<TRegisterNode> Children;
};

// The register tree's content: the root "所有楼盘"; under it every community in key order; under
// each community its buildings ordered by name. Buildings without a community, or whose
// community no longer exists, are left out. Answers the root alone after a failed query (the
// SQL error box has been shown).
TRegisterNode LoadRegisterTree();
