#pragma once

#include "objs/tcommunityset.h"
#include "uis/tviewlist.h"

// The communities list of the register window and of the community pick dialog.
class TCommunityList : public TViewList<TCommunitySet, RCommunity> {
  Q_OBJECT

 public:
  using TViewList::TViewList;
};
