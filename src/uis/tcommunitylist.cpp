/*
 * Community list actions, each saving edits through SaveToList. Edit needs an open set; Pick also
 * needs a handler and a row.
 */
#include "uis/tcommunitylist.h"

#include "forms/tcommunityeditfrm.h"

TCommunityList::TCommunityList(QObject* owner) : TCommunitySet(owner) {}

void TCommunityList::Add() {
  TCommunityEditFrm::Execute(
      RCommunity(), [this](RCommunity& r) { return SaveToList(r); }, DialogParent());
}

void TCommunityList::Edit() {
  if (!Active()) return;
  TCommunityEditFrm::Execute(
      AsData(), [this](RCommunity& r) { return SaveToList(r); }, DialogParent());
}

void TCommunityList::Delete() {
  DeleteCurrentRecord();
}

void TCommunityList::Refresh() {
  // Qualified so that it reaches the set's reload instead of calling itself.
  TCommunitySet::Refresh();
}

bool TCommunityList::Pick() {
  return OnPick && Active() && !IsEmpty() && OnPick(AsData());
}
