#pragma once

#include "forms/tcommunityeditfrm.h"
#include "objs/tcommunityset.h"
#include "uis/tviewlist.h"

// The communities list of the register window and of the community pick dialog.
class TCommunityList : public TViewList<TCommunitySet, RCommunity, TCommunityEditFrm> {
  Q_OBJECT

 public:
  using TViewList::TViewList;
};
