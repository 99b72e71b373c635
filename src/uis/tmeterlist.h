#pragma once

#include "objs/tmeterset.h"
#include "uis/tviewlist.h"

// The meter list of the meter window and of the meter pick dialog. Editing and picking read the
// current row's meter afresh with its shares; the window reloads the list through its tree.
class TMeterList : public TViewList<TMeterSet, RMeter> {
  Q_OBJECT

 public:
  using TViewList::TViewList;

  void Refresh() override {}
};
