#pragma once

#include "framework/printreport.h"
#include "uis/editdialogs.h"
#include "uis/iviewlist.h"

// The list object of a screen: a record set joined to the edit dialog of its record type R (the
// one registered as TEditDialog<R>, called with the record, a save handler and the parent). The
// set brings the rows and the save conventions (AsData, SaveToList, DeleteCurrentRecord,
// Refresh); the list adds what the screens drive through IViewList. A list overrides only what
// it does differently.
template <class Set, class R>
class TViewList : public Set, public IViewList {
 public:
  explicit TViewList(QObject* owner = nullptr) : Set(owner) {}

  // Takes the current row's record when the pick dialog confirms it; empty by default.
  TPickHandler<R> OnPick;

  // The edit dialog over a new record (NewRecord).
  void Add() override { RunDialog(NewRecord(), false); }
  // The edit dialog over the current row; nothing while the list cannot edit (CanEdit).
  void Edit() override {
    if (CanEdit()) RunDialog(this->AsData(), true);
  }
  // Asks, deletes the current row from its table and removes it from the list.
  void Delete() override { this->DeleteCurrentRecord(); }
  // Closes and reopens the rows with the same statement.
  void Refresh() override { this->Set::Refresh(); }
  void Print() override {}
  bool Pick() override { return OnPick && this->Active() && !this->IsEmpty() && OnPick(this->AsData()); }
  TDataTable* ListData() override { return this; }

 protected:
  // The record a new row starts from.
  virtual R NewRecord() { return R(); }
  virtual bool CanEdit() { return this->Active(); }
  // Runs the edit dialog with the list's save handler; editing tells an existing row from a
  // new one.
  virtual bool RunDialog(const R& record, bool editing) {
    (void)editing;
    return TEditDialog<R>::Run(record, SaveHandler(), DialogParent());
  }
  // The dialog's save handler: stores the record and mirrors it into the list's rows.
  TSaveHandler<R> SaveHandler() {
    return [this](R& r) { return this->SaveToList(r); };
  }
};

// A list with one row per room and the room's owner or resident beside it (the rows are rooms,
// so nothing is added and a row is edited only when there is one). It prints itself with its
// filter object under its report group.
template <class Set, class R, int Group>
class TRoomLineList : public TViewList<Set, R> {
 public:
  using TViewList<Set, R>::TViewList;

  static constexpr int ReportGroupId = Group;

  void Add() override {}
  void Refresh() override {}
  void Print() override { PrintReport({this, this->Where()}, Group, this->DialogParent()); }

 protected:
  bool CanEdit() override { return this->Active() && !this->IsEmpty(); }
};
