/*
 * Edits the current sale row in the sale form, saving through SaveToList; Delete removes the
 * current record.
 */
#include "uis/tsalelist.h"

#include "forms/tsaleeditfrm.h"

TSaleList::TSaleList(QObject* owner) : TSaleSet(owner) {}

void TSaleList::Edit() {
  if (!Active() || IsEmpty()) return;
  TSaleEditFrm::Execute(
      AsData(), [this](RSale& r) { return SaveToList(r); }, m_dialogParent);
}

void TSaleList::Delete() {
  DeleteCurrentRecord();
}
