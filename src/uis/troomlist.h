#pragma once

#include "objs/troomset.h"
#include "uis/tviewlist.h"

// The rooms list of the register window and of the room pick dialog. A new room starts in the
// community and building the list is filtered by; editing offers the list's next row.
class TRoomList : public TViewList<TRoomSet, RRoom> {
  Q_OBJECT

 public:
  using TViewList::TViewList;

  // The rooms view reloads through its tree; the list itself does nothing.
  void Refresh() override {}

 protected:
  RRoom NewRecord() override;
  bool RunDialog(const RRoom& record, bool editing) override;
};
