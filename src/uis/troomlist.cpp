#include "uis/troomlist.h"

#include "forms/troomeditfrm.h"
#include "objs/recordfields.h"

TRoomList::TRoomList(QObject* owner) : TRoomSet(owner) {}

void TRoomList::Add() {
  RRoom r;
  r.CommunityId = NullableInt(Where()->FieldByName(QStringLiteral("CommunityId")));
  r.HouseId = NullableInt(Where()->FieldByName(QStringLiteral("HouseId")));
  TRoomEditFrm::Execute(
      r, {}, [this](RRoom& room) { return SaveToList(room); }, DialogParent());
}

void TRoomList::Edit() {
  if (!Active()) return;
  TRoomEditFrm::Execute(
      AsData(), [this](RRoom& room) { return NextRecord(room); },
      [this](RRoom& room) { return SaveToList(room); }, DialogParent());
}

void TRoomList::Delete() {
  DeleteCurrentRecord();
}

bool TRoomList::Pick() {
  return OnPick && Active() && !IsEmpty() && OnPick(AsData());
}
