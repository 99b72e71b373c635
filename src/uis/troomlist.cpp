/*
 * New rooms take their community and building keys from the filter; editing runs a step dialog.
 */
#include "uis/troomlist.h"

#include "objs/recordfields.h"

RRoom TRoomList::NewRecord() {
  RRoom r;
  r.CommunityId = NullableInt(Where()->FieldByName(QStringLiteral("CommunityId")));
  r.HouseId = NullableInt(Where()->FieldByName(QStringLiteral("HouseId")));
  return r;
}

bool TRoomList::RunDialog(const RRoom& record, bool editing) {
  // Adding keeps the default edit dialog; the step dialog's next callback supplies the following
  // row.
  if (!editing) return TViewList::RunDialog(record, editing);
  return TRoomStepDialog::Run(
      record, [this](RRoom& room) { return NextRecord(room); }, SaveHandler(), DialogParent());
}
