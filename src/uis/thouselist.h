#pragma once

#include "objs/thouseset.h"
#include "uis/iviewlist.h"

// The buildings list of the register window and of the building pick dialog. A new building
// starts in the community the list is filtered by.
class THouseList : public THouseSet, public IViewList {
  Q_OBJECT

 public:
  explicit THouseList(QObject* owner = nullptr);

  TPickHandler<RHouse> OnPick;

  void Add() override;
  void Edit() override;
  void Delete() override;
  void Refresh() override;
  void Print() override {}
  bool Pick() override;
  TDataTable* ListData() override { return this; }
};
