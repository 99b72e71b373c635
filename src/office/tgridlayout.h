#pragma once

#include <QString>
#include <QVector>

// One grid column as a stored layout sees it.
struct TLayoutColumn {
  QString FieldName;
  bool Visible = true;
  int Width = 0;  // pixels

  bool operator==(const TLayoutColumn&) const = default;
};

// The column layout of a grid, kept per layout key in table syscols (F02 the key, F06 the text).
// The text has one line per column in column order, "Name=True75" for a visible column 75 pixels
// wide and "Name=False64" for a hidden one; every line ends in "\r\n".
class TGridLayout {
 public:
  // Applies a layout text to columns that the grid has just rebuilt from its data set:
  //  - each column whose field name (ignoring case) has a line takes visibility (the value
  //    contains "True", case-sensitive) and then width (the value without every "True" and
  //    "False", in any case, read as a decimal number); a column without a line stays as it is;
  //  - then, from the last line to the first, the column named by the line (case-sensitive) moves
  //    to the line's position.
  // A width that is no number, or a line whose position lies beyond the last column, ends the
  // application there without a message; what was applied so far stays.
  static void Apply(QVector<TLayoutColumn>& columns, const QString& text);

  // The layout text of the columns in their current order.
  static QString Text(const QVector<TLayoutColumn>& columns);

  // Reads the stored text of a key ("select F06 from syscols where F02=:KeyId"); no row gives the
  // empty text and found false. A failed query has shown the SQL error box and gives "".
  static QString Load(int key, bool* found = nullptr);

  // Updates the key's row when there is exactly one, else inserts one. True when the statement
  // changed exactly one row. Raises EDatabaseError when a statement fails.
  static bool Save(int key, const QString& text);
};
