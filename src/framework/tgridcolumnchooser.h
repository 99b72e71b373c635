#pragma once

#include "framework/rcolitem.h"

class QWidget;
class TGridColumns;

// The column chooser of a grid: the columns as items (position, title, shown), and the items
// given back shown or hidden; a column shown again takes its last width back.
class TGridColumnChooser {
 public:
  explicit TGridColumnChooser(TGridColumns& columns) : m_columns(columns) {}

  RColItems Items() const;
  void Apply(const RColItems& items);
  // The chooser dialog over the columns (the operator needs the right to choose columns);
  // true when it was confirmed and its choice applied.
  bool Choose(QWidget* parent);

 private:
  TGridColumns& m_columns;
};
