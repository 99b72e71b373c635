#pragma once

#include <QString>

#include "data/listpatch.h"
#include "data/tcustomwhere.h"
#include "data/trecorddesc.h"
#include "data/trecordset.h"

// A list's record set over one table, driven by the record description of its record type:
// the columns are declared from it, the current row is read and written as a record, and the
// save, the delete and the patching of the local copy follow the shared conventions.
//
// TSelf is the table's own set, which supplies "static const TRecordDesc<R>& Desc()" and keeps
// only its columns, its statements and its filter. TBase is TRecordSet or TQuerySet.
template <class TSelf, class R, class TBase = TRecordSet>
class TTableSet : public TBase {
 public:
  using Record = R;

  explicit TTableSet(QObject* owner = nullptr) : TBase(owner), m_first(TBase::FieldCount()) {
    TSelf::Desc().Declare(*this, this->DefaultDisplayWidth());
  }

  // The current row as a record (an empty record when there is none).
  R AsData() { return LoadRecord(); }
  void SetAsData(const R& r) { StoreRecord(r); }
  R LoadRecord() {
    R r;
    TSelf::Desc().Load(*this, r, m_first);
    return r;
  }
  // Writes every field of the record into the current row, joined fields included; a row in
  // browse state is edited and posted, a row already being edited or inserted is left for the
  // caller to post.
  void StoreRecord(const R& r) {
    const bool browsing = this->State() == TDataTable::TState::Browse;
    if (browsing) this->Edit();
    TSelf::Desc().Store(*this, r, m_first);
    if (browsing) this->Post();
  }

  // Inserts (key 0 or less, key max+1) or updates by key; joined fields are never written. True
  // when exactly one row was affected; only then the record carries its key. Statement errors
  // raise EDatabaseError.
  static bool SaveRecord(R& r) { return TSelf::Desc().Save(r); }
  // True when exactly one row was deleted. Dependent rows stay.
  static bool DeleteRecord(int id) { return TSelf::Desc().Delete(id); }

  // The edit dialog's save handler: saves, then writes the record into its row of the local
  // copy (located by the description's locate column) or appends one.
  bool SaveToList(R& r) {
    if (!TSelf::SaveRecord(r)) return false;
    const TRecordDesc<R>& d = TSelf::Desc();
    PatchListRow(*this, d.LocateColumn(), d.LocateValue(r), [&] { StoreRecord(r); });
    return true;
  }

  // Asks the delete question and deletes the current row's record; the row is then removed, or
  // kept with the record's own columns cleared where the description says so.
  bool DeleteCurrentRecord() {
    const TRecordDesc<R>& d = TSelf::Desc();
    return DeleteListRow(*this, d.KeyColumn(), &TSelf::DeleteRecord, [this, &d] {
      if (!d.KeepsRowOnDelete()) return this->Delete();
      R r = LoadRecord();
      d.ClearOwnColumns(r);
      StoreRecord(r);
    });
  }

  // Moves to the next row and reads it into r; false (r then holds the current, last row again)
  // when the list was already at its last row. An empty or closed list leaves r as it was.
  bool NextRecord(R& r) {
    if (!this->Active() || this->IsEmpty()) return false;
    const bool atLast = this->RecNo() >= this->RecordCount() - 1;
    if (!atLast) this->Next();
    r = LoadRecord();
    return !atLast;
  }

 private:
  int m_first;  // the first column of the description (columns a base declared come before)
};

// A table set whose list statement is its SqlTemplate with the filter object's condition put in
// place of its Placeholder (TSelf supplies both as static texts).
template <class TSelf, class R, class TWhere, class TBase = TRecordSet>
class TFilteredSet : public TTableSet<TSelf, R, TBase> {
 public:
  explicit TFilteredSet(QObject* owner = nullptr)
      : TTableSet<TSelf, R, TBase>(owner), m_where(new TWhere(this)) {}

  TWhere* Where() { return m_where; }
  // The statement Open runs for the filter as it stands; its typed values are bound from
  // Where()->Params().
  QString SqlForWhere() {
    return TCustomWhere::ApplyWhere(QString::fromUtf8(TSelf::SqlTemplate), m_where->Condition(),
                                    QString::fromUtf8(TSelf::Placeholder));
  }
  // Loads the rows the filter selects. Answers the row count, or -1 after the SQL error box.
  int Open() {
    const QString sql = SqlForWhere();
    return TRecordSet::Open(sql, m_where->Params());
  }

 private:
  TWhere* m_where;
};
