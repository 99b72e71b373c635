#pragma once

#include "objs/tmeterset.h"
#include "uis/iviewlist.h"

class QWidget;
class TylComboBox;

// Fills a combo with the metered fee items (name shown, key as the item's data), the first one
// chosen.
void FillMeteredItems(TylComboBox* combo);

// The meters offered by the meter picker of reading entry: the meters of one fee item and kind
// (Where: ItemId, ShareIf), one of which is confirmed and handed to OnPick.
class TMeterPickList : public TMeterSet, public IViewList {
  Q_OBJECT

 public:
  using TMeterSet::TMeterSet;

  TPickHandler<RMeter> OnPick;

  void Add() override {}
  void Edit() override {}
  void Delete() override {}
  void Refresh() override { TMeterSet::Refresh(); }
  void Print() override {}
  bool Pick() override { return OnPick && Active() && !IsEmpty() && OnPick(AsData()); }
  TDataTable* ListData() override { return this; }

  // The pick dialog over the list (grid layout of the meter picker); true when a meter was
  // confirmed.
  static bool Execute(TMeterPickList& list, QWidget* parent);
};
