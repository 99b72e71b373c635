#pragma once

#include "bizs/tmeterpospubset.h"
#include "bizs/tmeterposset.h"
#include "uis/iviewlist.h"

// The room readings behind the reading query: the entry form adds and edits, a paid reading is
// neither edited nor deleted. It prints with its filter object under its report group.
class TMeterposList : public TMeterposSet, public IViewList {
  Q_OBJECT

 public:
  using TMeterposSet::TMeterposSet;

  void Add() override;
  void Edit() override;
  void Delete() override;
  void Refresh() override { TMeterposSet::Refresh(); }
  void Print() override;
  bool Pick() override { return false; }
  TDataTable* ListData() override { return this; }

  // The entry form's save handler: saves, then writes the reading into its row or appends one.
  // A reading paid meanwhile is refused with the paid warning.
  bool Store(RMeterpos& r);
};

// The public readings behind the public query: a reading with a paid share opens read-only and
// is not deleted.
class TMeterpospubList : public TMeterpospubSet, public IViewList {
  Q_OBJECT

 public:
  using TMeterpospubSet::TMeterpospubSet;

  void Add() override;
  void Edit() override;
  void Delete() override;
  void Refresh() override { TMeterpospubSet::Refresh(); }
  void Print() override;
  bool Pick() override { return false; }
  TDataTable* ListData() override { return this; }

  bool Store(RMeterpos& r);
};

// Saves through SaveDocument; a refusal because the reading was paid meanwhile shows the paid
// warning and answers false.
bool StoreReading(RMeterpos& r);
// The paid warning (OK only).
void ShowPaidWarning(const QString& text);
