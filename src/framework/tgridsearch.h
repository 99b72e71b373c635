#pragma once

#include <QString>

#include "data/ttitlesort.h"

class QWidget;
class TDataTable;

// Sorting and searching in a grid's data set: the sort marks that title clicks set, the sort
// dialog, the filter dialog and the quick search. The data set does the work; this keeps the
// marks in step with its sort text.
class TGridSearch {
 public:
  const TTitleSort& Marks() const { return m_marks; }
  TTitleSort* MarksForHeader() { return &m_marks; }

  // A new data set: its sort text, if any, shows as marks.
  void Bind(const TDataTable* table);
  // The data set was sorted elsewhere (a screen, the sort dialog): the marks follow its text.
  void Follow(const TDataTable& table);
  // A click on the title of the field: the field's mark steps and the data set sorts by the
  // marks.
  void TitleClick(TDataTable& table, const QString& fieldName);
  // The sort dialog over the data set's fields that can be sorted; true when a sort was chosen.
  bool SortDialog(TDataTable& table, QWidget* parent);
  // The filter dialog over the shown text fields: the rows where the chosen field contains the
  // typed text.
  void FilterDialog(TDataTable& table, QWidget* parent);
  // Shows the rows where any text field contains text; "" shows all rows.
  static void QuickSearch(TDataTable& table, const QString& text);

 private:
  TTitleSort m_marks;
};
