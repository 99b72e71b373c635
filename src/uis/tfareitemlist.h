#pragma once

#include "objs/tfareitemset.h"
#include "uis/tviewlist.h"

// The fee item list of the fee item window. A new item starts at price 1, a cycle of one month
// and no late-fee rate; editing loads the item with its tiers; saving and deleting keep the
// local rows in step.
class TFareitemList : public TViewList<TFareItemSet, RFareItem> {
  Q_OBJECT

 public:
  using TViewList::TViewList;

  // The window opens the list once; refreshing reads all items again.
  void Refresh() override { Open(0); }

 protected:
  RFareItem NewRecord() override;
};
