#pragma once

#include <QString>

class TDataTable;

// Text filters on the local copy of a data set, as the grids' quick search and filter dialog
// use them. Matching is done in memory (case-insensitive "contains"), so every character typed,
// a quote or a percent sign included, is simply looked for.
class TLocalFilter {
 public:
  // Shows the rows where any text column (Text or WideText, hidden ones too) contains text. An
  // empty text, or a table without text columns, removes the filter.
  static void QuickSearch(TDataTable& table, const QString& text);

  // Shows the rows whose field contains text; an empty text shows every row. Replaces any filter
  // set before. Raises EYlError for an unknown field.
  static void FieldContains(TDataTable& table, const QString& field, const QString& text);
};
