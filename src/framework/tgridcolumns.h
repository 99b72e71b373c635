#pragma once

#include <QHash>
#include <QPointer>
#include <QString>
#include <QVector>

#include "data/tdatatable.h"
#include "office/tgridlayout.h"

class QHeaderView;
class QWidget;

// The column layout of a grid: which of the data set's fields are columns, their order,
// visibility and widths on the grid's title header; the layout text applied and read back, and
// stored per layout key. Columns are the data set's visible fields; the sections of the other
// fields stay hidden behind them.
class TGridColumns {
 public:
  // view: the grid (its font sizes the default widths); header: its title header.
  TGridColumns(const QWidget& view, QHeaderView& header, bool hideUnlisted)
      : m_view(view), m_header(header), m_hideUnlisted(hideUnlisted) {}

  // A new data set: remembered widths are forgotten.
  void SetTable(TDataTable* table);
  TDataTable* Table() const { return m_table; }
  QHeaderView& Header() const { return m_header; }

  // Field f is a column of the grid (a visible field of the bound data set).
  bool IsColumn(int field) const;
  // The width a column takes when no layout gives one.
  int DefaultWidth(int field) const;
  // The last width of the column, kept while it is hidden; its default width when it has none.
  int Width(int field) const { return m_widths.value(field, DefaultWidth(field)); }
  void RememberWidth(int field, int width) { m_widths.insert(field, width); }

  // Places the sections for the layout text (empty: every column shown at its default width;
  // with hideUnlisted, a non-empty text shows only the columns it lists).
  void Apply(const QString& text);
  // The data set's fields changed since the last Apply: the layout has to be applied again.
  bool FieldsChanged() const;
  // The text last applied.
  const QString& LastText() const { return m_lastText; }
  // Columns in column order, hidden ones included.
  QVector<TLayoutColumn> Columns() const;
  // The current layout text (column order, visibility and width).
  QString Text() const { return TGridLayout::Text(Columns()); }
  // Applies the layout stored under key; true when one was stored.
  bool Load(int key);
  bool Save(int key) const { return TGridLayout::Save(key, Text()); }

  // Title of a field's column ("" when the field has no column).
  QString Title(const QString& fieldName) const;
  bool Visible(const QString& fieldName) const;

 private:
  const QWidget& m_view;
  QHeaderView& m_header;
  bool m_hideUnlisted;
  QPointer<TDataTable> m_table;
  int m_boundFieldCount = -1;
  QString m_lastText;
  QHash<int, int> m_widths;  // last width of each column, kept while it is hidden
};
