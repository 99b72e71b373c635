#include "uis/thouselist.h"

#include "forms/thouseeditfrm.h"
#include "objs/recordfields.h"

THouseList::THouseList(QObject* owner) : THouseSet(owner) {}

void THouseList::Add() {
  RHouse r;
  r.CommunityId = NullableInt(Where()->FieldByName(QStringLiteral("CommunityId")));
  THouseEditFrm::Execute(
      r, [this](RHouse& h) { return SaveToList(h); }, DialogParent());
}

void THouseList::Edit() {
  if (!Active()) return;
  THouseEditFrm::Execute(
      AsData(), [this](RHouse& h) { return SaveToList(h); }, DialogParent());
}

void THouseList::Delete() {
  DeleteCurrentRecord();
}

void THouseList::Refresh() {
  THouseSet::Refresh();
}

bool THouseList::Pick() {
  return OnPick && Active() && !IsEmpty() && OnPick(AsData());
}
