#include "framework/tylgridindicator.h"

#include <QPainter>
#include <QStyleOptionHeader>

// Paints the vertical header left of the rows as either row numbers or a current-row arrow.
// SetCurrentRow stores the current row and repaints only the old and new sections. sizeHint widens
// the column to the widest bold number, and paintSection draws an empty header cell before the
// number or arrow.
TylGridIndicator::TylGridIndicator(bool numbered, int minimumWidth, QWidget* parent)
    : QHeaderView(Qt::Vertical, parent), m_numbered(numbered), m_minimumWidth(minimumWidth) {
  setSectionResizeMode(QHeaderView::Fixed);
  setSectionsClickable(true);
  setHighlightSections(false);
}

void TylGridIndicator::SetCurrentRow(int row) {
  if (row == m_currentRow) return;
  const int old = m_currentRow;
  m_currentRow = row;
  // A negative row means none, so it is not repainted.
  if (old >= 0) updateSection(old);
  if (row >= 0) updateSection(row);
}

QSize TylGridIndicator::sizeHint() const {
  QSize s = QHeaderView::sizeHint();
  int width = m_minimumWidth;
  if (m_numbered) {
    QFont bold = font();
    bold.setBold(true);
    const int rows = model() ? model()->rowCount() : 0;
    // At least as wide as "99", so small tables share one width; e.g. 1234 rows measure "1234" in
    // bold plus 8 pixels, unless the minimum width is larger.
    width = std::max(width, QFontMetrics(bold).horizontalAdvance(QString::number(std::max(rows, 99))) + 8);
  }
  s.setWidth(width);
  return s;
}

void TylGridIndicator::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
  if (!rect.isValid()) return;
  QStyleOptionHeader opt;
  initStyleOption(&opt);  // orientation and state, as the header's own painting sets them
  initStyleOptionForIndex(&opt, logicalIndex);
  opt.rect = rect;
  opt.text.clear();
  painter->save();
  // The style restores the clip it found; without one it would leave everything clipped away.
  painter->setClipRect(rect);
  style()->drawControl(QStyle::CE_Header, &opt, painter, this);
  const bool current = logicalIndex == m_currentRow;
  painter->setPen(palette().color(QPalette::ButtonText));
  if (m_numbered) {
    QFont f = painter->font();
    f.setBold(current);
    painter->setFont(f);
    // Numbers are 1-based: section 0 shows 1.
    painter->drawText(rect.adjusted(2, 0, -2, 0), Qt::AlignCenter, QString::number(logicalIndex + 1));
  } else if (current) {
    // The arrow is sized from half the cell's shorter side; e.g. an 18x30 cell gives h 9 and a
    // right-pointing triangle 6 pixels wide and 8 high.
    const int h = std::min(rect.height(), rect.width()) / 2;
    const QPoint c = rect.center();
    const QPolygon arrow({QPoint(c.x() - h / 3, c.y() - h / 2), QPoint(c.x() + h / 3, c.y()),
                          QPoint(c.x() - h / 3, c.y() + h / 2)});
    painter->setBrush(palette().color(QPalette::ButtonText));
    painter->setRenderHint(QPainter::Antialiasing);
    painter->drawPolygon(arrow);
  }
  painter->restore();
}
