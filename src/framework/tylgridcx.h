#pragma once

#include "framework/tylcustomgrid.h"

class TDataTable;

// The compact grid: single row selection, a "NO" column with row numbers (the current one in
// bold), cream 1st, 3rd, 5th ... rows, footer sums, and a layout that shows only the columns it
// lists. Its layout key is always Tag.
class TylGridcx : public TylCustomGrid {
  Q_OBJECT

 public:
  explicit TylGridcx(QWidget* parent = nullptr);
  // Creates the grid on the panel (on the screen when there is no panel), filling it, binds the
  // data set, takes the key as Tag and loads its layout.
  TylGridcx(QWidget* screen, int layoutKey, TDataTable* dataSet, QWidget* panel);

 protected:
  void AfterSaveLayout(bool saved) override;
  QString HtmlDoneQuestion(int records) const override;
  bool CheckBatchTarget() override;
};
