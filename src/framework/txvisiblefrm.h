#pragma once

#include <QDialog>

#include "framework/rcolitem.h"

class QTreeWidget;

// The column chooser: the grid's columns in column order with "√" for a shown one; a click on a
// row toggles it. It gives back the items with the visibility chosen; it saves nothing.
class TxVisibleFrm : public QDialog {
  Q_OBJECT

 public:
  explicit TxVisibleFrm(const RColItems& items, QWidget* parent = nullptr);

  // The items with the visibility their rows show.
  RColItems Items() const;
  QTreeWidget* List() const { return m_list; }
  void ToggleRow(int row);

 private:
  RColItems m_items;
  QTreeWidget* m_list;
};
