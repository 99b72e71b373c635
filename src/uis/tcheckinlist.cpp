#include "uis/tcheckinlist.h"

#include "forms/tcheckineditfrm.h"

TCheckinList::TCheckinList(QObject* owner) : TCheckinSet(owner) {}

void TCheckinList::Edit() {
  if (!Active() || IsEmpty()) return;
  TCheckinEditFrm::Execute(
      AsData(), [this](RCheckin& r) { return SaveToList(r); }, DialogParent());
}

void TCheckinList::Delete() {
  DeleteCurrentRecord();
}

void TCheckinList::Print() {
  // The resident list prints under report group 1002 once the report module is part of the
  // program; until then its print buttons are disabled and this does nothing.
}

bool TCheckinList::Pick() {
  return OnPick && Active() && !IsEmpty() && OnPick(AsData());
}
