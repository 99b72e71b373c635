#pragma once

#include "framework/tylgridcx.h"

// The compact grid of the register screens: a TylGridcx that selects whole rows, with its
// numbered row indicator.
class TDBGridcx : public TylGridcx {
  Q_OBJECT

 public:
  TDBGridcx(QWidget* screen, int layoutKey, TDataTable* dataSet, QWidget* panel)
      : TylGridcx(screen, layoutKey, dataSet, panel) {
    setSelectionBehavior(QAbstractItemView::SelectRows);
  }
};
