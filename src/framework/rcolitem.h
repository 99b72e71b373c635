#pragma once

#include <QString>
#include <QVector>

// One row of the column chooser: a grid column's index (in column order), title and visibility.
struct RColItem {
  int Index = 0;
  QString Caption;
  bool Visible = true;

  bool operator==(const RColItem&) const = default;
};
using RColItems = QVector<RColItem>;
