/*
 * Builds the register tree in two passes. All buildings are read first and grouped by community
 * key. Then the communities are read, and each one's group of buildings is hung under it. A
 * building whose community key is null, or matches no listed community, is never attached. Node
 * data compares its keys by numeric value.
 */
#include "objs/registertree.h"

#include <QHash>

#include "objs/tcommunityset.h"
#include "objs/thouseset.h"

namespace {

// Null equals null; two keys are equal when both hold the same number.
bool SameKey(const QVariant& a, const QVariant& b) {
  // Invalid and null both count as empty. Two filled keys are compared as numbers, so an int 5 and
  // a qlonglong 5 are equal.
  const bool an = !a.isValid() || a.isNull(), bn = !b.isValid() || b.isNull();
  if (an || bn) return an == bn;
  return a.toLongLong() == b.toLongLong();
}

}  // namespace

bool RTreeData::operator==(const RTreeData& o) const {
  return SameKey(CommunityId, o.CommunityId) && SameKey(HouseId, o.HouseId);
}

TRegisterNode LoadRegisterTree() {
  TRegisterNode root;
  root.Text = QStringLiteral("所有楼盘");

  THouseSet houses;
  // If either query fails, the root is answered alone, even when the buildings were already read.
  if (houses.Open() < 0) return root;
  // The buildings of each community, in the buildings' order (community key, then name).
  QHash<int, QVector<TRegisterNode>> byCommunity;
  for (houses.First(); !houses.Eof(); houses.Next()) {
    if (houses.CommunityIdFld().IsNull()) continue;
    TRegisterNode node;
    node.Text = houses.NameFld().AsString();
    node.Data.HouseId = houses.IdFld().AsInteger();
    byCommunity[houses.CommunityIdFld().AsInteger()].append(node);
  }

  TCommunitySet communities;
  if (communities.Open() < 0) return root;
  for (communities.First(); !communities.Eof(); communities.Next()) {
    TRegisterNode node;
    node.Text = communities.NameFld().AsString();
    const int id = communities.IdFld().AsInteger();
    node.Data.CommunityId = id;
    // A community without buildings gets an empty child list from value().
    node.Children = byCommunity.value(id);
    root.Children.append(node);
  }
  return root;
}
