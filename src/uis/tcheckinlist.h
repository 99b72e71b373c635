#pragma once

#include "framework/screenkeys.h"
#include "objs/tcheckinset.h"
#include "uis/tviewlist.h"

// The residents list: every room of the chosen community or building with its resident; also
// the list of the resident pick dialog. Residents are created by editing a room's row.
class TCheckinList : public TRoomLineList<TCheckinSet, RCheckin, ReportGroup::Residents> {
  Q_OBJECT

 public:
  using TRoomLineList::TRoomLineList;
};
