#pragma once

#include "framework/screenkeys.h"
#include "objs/tsaleset.h"
#include "uis/tviewlist.h"

// The owners list: every room of the chosen community or building with its owner. Editing a
// room's row creates or changes its owner; deleting removes the owner and keeps the room.
class TSaleList : public TRoomLineList<TSaleSet, RSale, ReportGroup::Owners> {
  Q_OBJECT

 public:
  using TRoomLineList::TRoomLineList;
};
