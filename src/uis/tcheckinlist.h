#pragma once

#include "objs/tcheckinset.h"
#include "uis/iviewlist.h"

// The residents list: every room of the chosen community or building with its resident; also
// the list of the resident pick dialog. Residents are created by editing a room's row, so Add
// does nothing.
class TCheckinList : public TCheckinSet, public IViewList {
  Q_OBJECT

 public:
  // The report group of the resident list.
  static constexpr int ReportGroup = 1002;

  explicit TCheckinList(QObject* owner = nullptr);

  TPickHandler<RCheckin> OnPick;

  void Add() override {}
  void Edit() override;
  void Delete() override;
  void Refresh() override {}
  // Prints the list with its filter object under the resident list's report group.
  void Print() override;
  bool Pick() override;
  TDataTable* ListData() override { return this; }
};
