#pragma once

#include "framework/tylgridcx.h"

// The typing grid of a document's lines: Tab and Enter move to the next cell that takes the
// focus, wrapping from a row's end to the next row; the cell editor opens at once; rows are
// neither inserted nor deleted through the grid itself.
class TBillGrid : public TylGridcx {
  Q_OBJECT

 public:
  TBillGrid(QWidget* screen, int layoutKey, TDataTable* dataSet, QWidget* panel);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  bool focusNextPrevChild(bool next) override;

 private:
  // Moves to the next (step 1) or previous (-1) editable cell, wrapping across rows.
  void StepCell(int step);
};
