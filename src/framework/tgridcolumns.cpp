/*
 * Keeps a grid's header in step with a layout text. Apply lists the bound table's visible fields
 * at their default widths, lets TGridLayout::Apply reorder, hide and resize them from the text,
 * then moves, hides and sizes the header sections to match. Columns reads the header back in
 * visual order for saving, taking a hidden column's width from m_widths. m_boundFieldCount holds
 * the field count of the last Apply, so FieldsChanged can ask for a new one.
 */
#include "framework/tgridcolumns.h"

#include <QHeaderView>
#include <QWidget>

#include "framework/tylgridheader.h"

void TGridColumns::SetTable(TDataTable* table) {
  m_table = table;
  // Remembered widths are keyed by field index, which means nothing for another table.
  m_widths.clear();
}

bool TGridColumns::IsColumn(int field) const {
  // A section's logical index is its field index throughout this class.
  return m_table && field >= 0 && field < m_table->FieldCount() && m_table->FieldDef(field).Visible;
}

int TGridColumns::DefaultWidth(int field) const {
  const TFieldDef& def = m_table->FieldDef(field);
  const QFontMetrics metrics = m_view.fontMetrics();
  int width = def.DisplayWidth;
  if (width <= 0) {
    const QString title = TylGridHeader::SplitCaption(def.Caption.isEmpty() ? def.Name : def.Caption).second;
    // A title 50 px wide gets max(64, 86) = 86; one 20 px wide gets the floor of 64.
    width = std::max(64, metrics.horizontalAdvance(title) + 36);  // room for a sort mark
  }
  // Whatever width a list asks for, a date shows whole and a money column has room for the sum
  // of a large list under it.
  if (def.Kind == TFieldKind::DateTime)
    width = std::max(width, metrics.horizontalAdvance(QStringLiteral("2013-03-05")) + 16);
  if (def.Money) width = std::max(width, metrics.horizontalAdvance(QStringLiteral("9999999.99")) + 16);
  return width;
}

bool TGridColumns::FieldsChanged() const {
  return m_table && m_table->FieldCount() != m_boundFieldCount;
}

void TGridColumns::Apply(const QString& text) {
  m_lastText = text;
  if (!m_table) return;
  m_boundFieldCount = m_table->FieldCount();
  QVector<TLayoutColumn> columns;
  // With hideUnlisted and a non-empty text every column starts hidden, so only the columns the
  // text shows appear.
  const bool hideAll = m_hideUnlisted && !text.isEmpty();
  for (int f = 0; f < m_table->FieldCount(); ++f)
    if (IsColumn(f)) columns.append({m_table->FieldDef(f).Name, !hideAll, DefaultWidth(f)});
  TGridLayout::Apply(columns, text);

  // Columns first in their order, then the sections of fields that are never shown.
  QVector<int> order;
  for (const TLayoutColumn& c : columns) order.append(m_table->FieldIndex(c.FieldName));
  for (int f = 0; f < m_table->FieldCount(); ++f)
    if (!IsColumn(f)) order.append(f);
  // Each pass fixes one slot and leaves earlier slots alone: for order [2,0,1] on visual [0,1,2],
  // section 2 moves from 2 to 0, after which 0 and 1 already sit at 1 and 2.
  for (int v = 0; v < order.size(); ++v) {
    const int from = m_header.visualIndex(order.at(v));
    if (from != v) m_header.moveSection(from, v);
  }
  for (int f = 0; f < m_table->FieldCount(); ++f)
    if (!IsColumn(f)) m_header.setSectionHidden(f, true);
  for (const TLayoutColumn& c : columns) {
    const int f = m_table->FieldIndex(c.FieldName);
    m_widths.insert(f, c.Width);
    // The section is shown before resizing so the width lands on it, then hidden again if the
    // layout says so.
    m_header.setSectionHidden(f, false);
    m_header.resizeSection(f, c.Width);
    m_header.setSectionHidden(f, !c.Visible);
  }
}

QVector<TLayoutColumn> TGridColumns::Columns() const {
  QVector<TLayoutColumn> columns;
  if (!m_table) return columns;
  for (int v = 0; v < m_header.count(); ++v) {
    const int f = m_header.logicalIndex(v);
    if (!IsColumn(f)) continue;
    const bool hidden = m_header.isSectionHidden(f);
    // A hidden section's size is not its width, so the remembered width is read instead.
    columns.append({m_table->FieldDef(f).Name, !hidden, hidden ? Width(f) : m_header.sectionSize(f)});
  }
  return columns;
}

bool TGridColumns::Load(int key) {
  bool found = false;
  const QString text = TGridLayout::Load(key, &found);
  // Apply runs whether or not a layout was stored, so the header is rebuilt either way.
  Apply(text);
  return found;
}

QString TGridColumns::Title(const QString& fieldName) const {
  if (!m_table) return {};
  const int f = m_table->FieldIndex(fieldName);
  if (!IsColumn(f)) return {};
  const TFieldDef& def = m_table->FieldDef(f);
  return def.Caption.isEmpty() ? def.Name : def.Caption;
}

bool TGridColumns::Visible(const QString& fieldName) const {
  if (!m_table) return false;
  const int f = m_table->FieldIndex(fieldName);
  return IsColumn(f) && !m_header.isSectionHidden(f);
}
