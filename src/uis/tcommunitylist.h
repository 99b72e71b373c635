#pragma once

#include "objs/tcommunityset.h"
#include "uis/iviewlist.h"

// The communities list of the register window and of the community pick dialog.
class TCommunityList : public TCommunitySet, public IViewList {
  Q_OBJECT

 public:
  explicit TCommunityList(QObject* owner = nullptr);

  TPickHandler<RCommunity> OnPick;

  void Add() override;
  void Edit() override;
  void Delete() override;
  void Refresh() override;
  void Print() override {}
  bool Pick() override;
  TDataTable* ListData() override { return this; }
};
