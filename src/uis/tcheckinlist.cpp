/*
 * Edit and Pick do nothing unless the set is open and holds a row. Pick also needs an OnPick
 * handler and answers whatever that handler answers.
 */
#include "uis/tcheckinlist.h"

#include "forms/tcheckineditfrm.h"
#include "framework/printreport.h"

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
  PrintReport({this, Where()}, ReportGroup, DialogParent());
}

bool TCheckinList::Pick() {
  return OnPick && Active() && !IsEmpty() && OnPick(AsData());
}
