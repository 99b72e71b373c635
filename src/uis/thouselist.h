#pragma once

#include "objs/thouseset.h"
#include "uis/tviewlist.h"

// The buildings list of the register window and of the building pick dialog. A new building
// starts in the community the list is filtered by.
class THouseList : public TViewList<THouseSet, RHouse> {
  Q_OBJECT

 public:
  using TViewList::TViewList;

 protected:
  RHouse NewRecord() override;
};
