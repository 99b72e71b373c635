/*
 * Paints horizontal grid titles in one or two levels. SplitCaption divides a caption at its first
 * '|', Levels asks whether any shown column has an upper part, and sizeHint stacks that many rows
 * of LevelHeight. paintSection draws a one-level cell. For a two-level caption it finds the run of
 * adjacent shown columns with the same upper part and draws that band clipped to its own section,
 * then draws the lower cell. DrawCell adds the sort arrow and priority from the TTitleSort given
 * by SetSortMarks.
 */
#include "framework/tylgridheader.h"

#include <QPainter>
#include <QStyleOptionHeader>

#include "data/tdatatable.h"
#include "data/ttitlesort.h"

TylGridHeader::TylGridHeader(int levelHeight, QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent), m_levelHeight(levelHeight) {
  setSectionsClickable(true);
  setSectionsMovable(true);
  setHighlightSections(false);
  setSortIndicatorShown(false);
  setDefaultAlignment(Qt::AlignCenter);
  setTextElideMode(Qt::ElideRight);
}

std::pair<QString, QString> TylGridHeader::SplitCaption(const QString& caption) {
  // Only the first '|' splits; e.g. "A|B|C" gives upper "A" and lower "B|C", and "|B" gives an
  // empty upper part, so it is painted as one level.
  const int bar = caption.indexOf(u'|');
  if (bar < 0) return {QString(), caption};
  return {caption.left(bar), caption.mid(bar + 1)};
}

QString TylGridHeader::Caption(int logicalIndex) const {
  return model() ? model()->headerData(logicalIndex, Qt::Horizontal).toString() : QString();
}

QString TylGridHeader::FieldName(int logicalIndex) const {
  const auto* table = qobject_cast<const TDataTable*>(model());
  // Out-of-range indexes and models other than TDataTable give an empty name, which DrawCell
  // passes on to the sort marks.
  if (!table || logicalIndex < 0 || logicalIndex >= table->FieldCount()) return {};
  return table->FieldDef(logicalIndex).Name;
}

int TylGridHeader::Levels() const {
  for (int i = 0; i < count(); ++i)
    if (!isSectionHidden(i) && !SplitCaption(Caption(i)).first.isEmpty()) return 2;
  return 1;
}

int TylGridHeader::LevelHeight() const {
  // Never lower than the font's height plus 6; e.g. a 14-pixel font with a level height of 18
  // gives 20.
  return std::max(m_levelHeight, fontMetrics().height() + 6);
}

QSize TylGridHeader::sizeHint() const {
  QSize s = QHeaderView::sizeHint();
  s.setHeight(LevelHeight() * Levels());
  return s;
}

void TylGridHeader::DrawCell(QPainter* painter, const QRect& cell, const QRect& clip, int logicalIndex,
                             const QString& text, Qt::Alignment alignment, bool withMark) const {
  QStyleOptionHeader opt;
  initStyleOption(&opt);  // orientation and state, as the header's own painting sets them
  initStyleOptionForIndex(&opt, logicalIndex);
  opt.rect = cell;
  opt.text = text;
  opt.textAlignment = alignment;
  opt.sortIndicator = QStyleOptionHeader::None;
  int priority = 0;
  if (withMark && m_marks) {
    const QString field = FieldName(logicalIndex);
    switch (m_marks->Mark(field)) {
      case TTitleSort::TMark::Ascending:
        opt.sortIndicator = QStyleOptionHeader::SortDown;  // the arrow that points up in most styles
        break;
      case TTitleSort::TMark::Descending:
        opt.sortIndicator = QStyleOptionHeader::SortUp;
        break;
      case TTitleSort::TMark::None:
        break;
    }
    // A priority number is drawn only while more than one column is marked, and only on a column
    // that shows an arrow.
    if (opt.sortIndicator != QStyleOptionHeader::None && m_marks->Marks().size() > 1)
      priority = m_marks->Priority(field);
  }
  painter->save();
  painter->setClipRect(clip);
  style()->drawControl(QStyle::CE_Header, &opt, painter, this);
  if (priority > 0) {
    QFont small = painter->font();
    small.setPointSizeF(small.pointSizeF() * 0.75);
    painter->setFont(small);
    painter->setPen(palette().color(QPalette::ButtonText));
    painter->drawText(cell.adjusted(0, 1, -2, 0), Qt::AlignRight | Qt::AlignTop, QString::number(priority));
  }
  painter->restore();
}

void TylGridHeader::paintSection(QPainter* painter, const QRect& rect, int section) const {
  if (!rect.isValid()) return;
  const auto [upper, lower] = SplitCaption(Caption(section));
  const bool twoLevels = Levels() == 2;
  // A one-level caption takes the whole height even when the header has two levels, and it carries
  // the sort mark.
  if (!twoLevels || upper.isEmpty()) {
    DrawCell(painter, rect, rect, section, lower, Qt::AlignCenter, true);
    return;
  }
  const int h = LevelHeight();
  // The upper band spans the neighbouring shown columns with the same upper caption; each
  // section paints its own slice of it, so the band looks whole however the view scrolls.
  const int visual = visualIndex(section);
  // Neighbours are compared by visual index, so moved columns form bands by where they are shown,
  // not by their model order.
  auto sameUpper = [this, &upper](int v) {
    const int l = logicalIndex(v);
    return l >= 0 && !isSectionHidden(l) && SplitCaption(Caption(l)).first == upper;
  };
  auto shownNeighbour = [this](int v, int step) {
    for (v += step; v >= 0 && v < count(); v += step)
      if (!isSectionHidden(logicalIndex(v))) return v;
    return -1;
  };
  int first = visual, last = visual;
  // e.g. visual columns 2, 3 and 5 with upper "A" and column 4 hidden: painting column 3 widens
  // first to 2 and last to 5, skipping 4.
  for (int v = shownNeighbour(first, -1); v >= 0 && sameUpper(v); v = shownNeighbour(v, -1)) first = v;
  for (int v = shownNeighbour(last, 1); v >= 0 && sameUpper(v); v = shownNeighbour(v, 1)) last = v;
  const int left = sectionViewportPosition(logicalIndex(first));
  const int right = sectionViewportPosition(logicalIndex(last)) + sectionSize(logicalIndex(last));
  const QRect band(left, rect.top(), right - left, h);
  // Clipped to this section's top strip, each section paints only its own part of the shared band;
  // the band carries no sort mark.
  DrawCell(painter, band, QRect(rect.left(), rect.top(), rect.width(), h), section, upper, Qt::AlignCenter,
           false);
  const QRect bottom(rect.left(), rect.top() + h, rect.width(), rect.height() - h);
  DrawCell(painter, bottom, bottom, section, lower, Qt::AlignCenter, true);
}
