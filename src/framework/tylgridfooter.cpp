/*
 * Draws a row of sums under a QTableView as its child widget. AddSum records a field, and
 * Invalidate drops the cached texts. Text rebuilds them all from TFooterSum on its next call, and
 * paintEvent places each text at its column's current viewport position. The widget starts hidden,
 * so the owning grid must show and place it.
 */
#include "framework/tylgridfooter.h"

#include <QHeaderView>
#include <QPainter>
#include <QStyleOptionHeader>

#include "data/tdatatable.h"
#include "data/tfootersum.h"

TylGridFooter::TylGridFooter(QTableView* grid) : QWidget(grid), m_grid(grid) {
  setAutoFillBackground(true);
  setBackgroundRole(QPalette::Window);
  hide();
}

TDataTable* TylGridFooter::Table() const {
  return qobject_cast<TDataTable*>(m_grid->model());
}

void TylGridFooter::AddSum(int field) {
  // A field is listed once; adding it again only forces a recomputation.
  if (!m_fields.contains(field)) m_fields.append(field);
  Invalidate();
}

void TylGridFooter::Invalidate() {
  m_valid = false;
  update();
}

int TylGridFooter::FooterHeight() const {
  // One text line plus 8 pixels; e.g. a font 16 pixels high gives a 24-pixel footer.
  return fontMetrics().height() + 8;
}

QString TylGridFooter::Text(int field) const {
  if (!m_valid) {
    m_texts.clear();
    // Fields at or beyond the table's field count get no entry, so Text returns an empty string
    // for them.
    if (const TDataTable* t = Table())
      for (int f : m_fields)
        if (f < t->FieldCount()) m_texts.insert(f, TFooterSum::Text(*t, f));
    m_valid = true;
  }
  return m_texts.value(field);
}

void TylGridFooter::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QHeaderView* header = m_grid->horizontalHeader();
  // Columns are placed as the viewport shows them, in this widget's coordinates.
  const int left = m_grid->viewport()->geometry().left() - geometry().left();
  painter.setPen(palette().color(QPalette::Mid));
  painter.drawLine(0, 0, width(), 0);
  painter.setClipRect(QRect(left, 0, width() - left, height()));
  painter.setPen(palette().color(QPalette::WindowText));
  for (int f : m_fields) {
    if (f >= header->count() || header->isSectionHidden(f)) continue;
    const int x = left + header->sectionViewportPosition(f);
    const QRect cell(x, 1, header->sectionSize(f), height() - 1);
    painter.drawText(cell.adjusted(2, 0, -4, 0), Qt::AlignRight | Qt::AlignVCenter, Text(f));
  }
}
