#pragma once

#include "objs/troomset.h"
#include "uis/iviewlist.h"

// The rooms list of the register window and of the room pick dialog. A new room starts in the
// community and building the list is filtered by; editing offers the list's next row.
class TRoomList : public TRoomSet, public IViewList {
  Q_OBJECT

 public:
  explicit TRoomList(QObject* owner = nullptr);

  TPickHandler<RRoom> OnPick;

  void Add() override;
  void Edit() override;
  void Delete() override;
  // The rooms view reloads through its tree; the list itself does nothing.
  void Refresh() override {}
  void Print() override {}
  bool Pick() override;
  TDataTable* ListData() override { return this; }
};
