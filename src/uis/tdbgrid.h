#pragma once

#include "framework/tyldbgrid.h"

// The grid of the register screens and the pick dialog: a TylDBGrid that selects whole rows.
class TDBGrid : public TylDBGrid {
  Q_OBJECT

 public:
  TDBGrid(QWidget* screen, int layoutKey, TDataTable* dataSet, QWidget* panel)
      : TylDBGrid(screen, layoutKey, dataSet, panel) {
    setSelectionBehavior(QAbstractItemView::SelectRows);
  }
};
