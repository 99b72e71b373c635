/*
 * Links a grid's column layout to the column-visibility dialog. Items numbers the layout's columns
 * in column order, the dialog edits their shown flags, and Apply shows or hides the matching
 * header sections. Apply reads Columns() again, so the layout must not change between Items and
 * Apply.
 */
#include "framework/tgridcolumnchooser.h"

#include <QHeaderView>

#include "office/toperator.h"
#include "framework/tgridcolumns.h"
#include "framework/txvisiblefrm.h"

RColItems TGridColumnChooser::Items() const {
  RColItems items;
  const QVector<TLayoutColumn> columns = m_columns.Columns();
  // Index is the position in column order, not the field index; Apply maps it back through the
  // field name.
  for (int i = 0; i < columns.size(); ++i)
    items.append({i, m_columns.Title(columns.at(i).FieldName), columns.at(i).Visible});
  return items;
}

void TGridColumnChooser::Apply(const RColItems& items) {
  const QVector<TLayoutColumn> columns = m_columns.Columns();
  QHeaderView& header = m_columns.Header();
  for (const RColItem& item : items) {
    if (item.Index < 0 || item.Index >= columns.size()) continue;
    const int f = m_columns.Table()->FieldIndex(columns.at(item.Index).FieldName);
    header.setSectionHidden(f, !item.Visible);
    // A section that shows with size 0 is given the remembered width, or the default width when
    // none was kept.
    if (item.Visible && header.sectionSize(f) == 0) header.resizeSection(f, m_columns.Width(f));
  }
}

bool TGridColumnChooser::Choose(QWidget* parent) {
  CurrentOperator().CheckRight(Rights::ChooseColumns);
  TxVisibleFrm frm(Items(), parent);
  if (frm.exec() != QDialog::Accepted) return false;
  Apply(frm.Items());
  return true;
}
