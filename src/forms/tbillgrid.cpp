/*
 * Makes a line-entry grid in which Return (when no cell editor is open) and Tab or Backtab (while
 * the grid or its editor holds focus) jump to the next or previous visible, editable cell and open
 * its editor. StepCell walks cells in row-major order and wraps at both ends; keyPressEvent and
 * focusNextPrevChild both route into it.
 */
#include "forms/tbillgrid.h"

#include <QKeyEvent>

TBillGrid::TBillGrid(QWidget* screen, int layoutKey, TDataTable* dataSet, QWidget* panel)
    : TylGridcx(screen, layoutKey, dataSet, panel) {
  setTabKeyNavigation(true);
  SetReadOnly(false);
  setEditTriggers(QAbstractItemView::AllEditTriggers);
}

void TBillGrid::StepCell(int step) {
  if (!model()) return;
  const int rows = model()->rowCount(), cols = model()->columnCount();
  if (rows == 0 || cols == 0) return;
  QModelIndex at = currentIndex();
  // With no current cell, col starts at -1, so a step of 1 lands on column 0 of row 0. The loop
  // tries at most rows*cols cells, so a grid with no editable cell stops without moving.
  int row = at.isValid() ? at.row() : 0, col = at.isValid() ? at.column() : -1;
  for (int n = 0; n < rows * cols; ++n) {
    col += step;
    if (col >= cols) {
      col = 0;
      row = (row + 1) % rows;
    } else if (col < 0) {
      col = cols - 1;
      row = (row - 1 + rows) % rows;
    }
    const QModelIndex next = model()->index(row, col);
    if (!isColumnHidden(col) && (model()->flags(next) & Qt::ItemIsEditable)) {
      setCurrentIndex(next);
      edit(next);
      return;
    }
  }
}

void TBillGrid::keyPressEvent(QKeyEvent* event) {
  if (state() != QAbstractItemView::EditingState &&
      (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
    StepCell(1);
    return;
  }
  TylGridcx::keyPressEvent(event);
}

bool TBillGrid::focusNextPrevChild(bool next) {
  // When Tab arrives from outside (the grid is not focused and not editing), the normal focus
  // chain handles it.
  if (!hasFocus() && state() != QAbstractItemView::EditingState) return TylGridcx::focusNextPrevChild(next);
  StepCell(next ? 1 : -1);
  return true;
}
