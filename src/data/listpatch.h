#pragma once

#include <QString>
#include <QVariant>

#include "data/messageservice.h"
#include "data/tdatatable.h"

// How a list's local copy follows a write. The copy is never written back and no list re-reads
// the database after a write: after a successful save the list locates the row with the
// record's key (or appends one), writes the record into it and posts it; after a successful
// delete it removes the row. The user refreshes a list explicitly to see the database's order.

// Edits the row whose keyField equals key, or appends a row when there is none, calls store to
// write the record into it and posts it. A closed list is left alone.
template <class TStore>
void PatchListRow(TDataTable& list, const QString& keyField, const QVariant& key, TStore store) {
  if (!list.Active()) return;
  if (list.Locate(keyField, key))
    list.Edit();
  else
    list.Append();
  store();
  list.Post();
}

// The delete question of the lists: "\r\n确定要删除记录吗?\t", a warning with OK and Cancel.
inline bool ConfirmListDelete() {
  return ConfirmWarning(QStringLiteral("\r\n确定要删除记录吗?\t"));
}

// A list's delete: nothing on a closed or empty list; otherwise ask, call deleteRecord with the
// current row's key (read from keyField) and, when it answers true, run removeRow (which removes
// or clears the row in the local copy). Answers whether a record was deleted.
template <class TDeleteRecord, class TRemoveRow>
bool DeleteListRow(TDataTable& list, const QString& keyField, TDeleteRecord deleteRecord,
                   TRemoveRow removeRow) {
  if (!list.Active() || list.IsEmpty()) return false;
  if (!ConfirmListDelete()) return false;
  if (!deleteRecord(list.FieldByName(keyField).AsInteger())) return false;
  removeRow();
  return true;
}
