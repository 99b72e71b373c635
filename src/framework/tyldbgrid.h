#pragma once

#include "framework/tylcustomgrid.h"

class TDataTable;

// The grid of most lists: selection of rows and cell rectangles, several sort marks at once,
// a triangle on the current row, arrow keys that move the data set's current row, and a layout
// key given by LayoutId (or Tag when LayoutId is 0).
class TylDBGrid : public TylCustomGrid {
  Q_OBJECT

 public:
  explicit TylDBGrid(QWidget* parent = nullptr);
  // Creates the grid on the panel (on the screen when there is no panel), filling it, binds the
  // data set, takes the key as Tag and loads its layout.
  TylDBGrid(QWidget* screen, int layoutKey, TDataTable* dataSet, QWidget* panel);

  int LayoutId() const { return m_layoutId; }
  // Sets the key and loads its layout.
  void SetLayoutId(int id);
  int LayoutKey() const override { return m_layoutId > 0 ? m_layoutId : Tag(); }

 protected:
  void AfterSaveLayout(bool saved) override;
  QString HtmlDoneQuestion(int records) const override;
  bool CheckBatchTarget() override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  int m_layoutId = 0;
};
