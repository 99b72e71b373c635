/*
 * Gives every row of a view one fixed height by swapping in a delegate that keeps the stock width
 * hint but replaces its height. FixRowHeights measures that height once, from a stock delegate
 * sizing a sample line in the view's font, so the height does not follow a later font change.
 */
#include "framework/tfixedrows.h"

#include <QAbstractItemView>
#include <QStyledItemDelegate>

namespace {

class TFixedRowDelegate : public QStyledItemDelegate {
 public:
  TFixedRowDelegate(int height, QObject* parent) : QStyledItemDelegate(parent), m_height(height) {}

  // The width still comes from the base delegate for the real index; only the height is fixed.
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.setHeight(m_height);
    return size;
  }

 private:
  int m_height;
};

}  // namespace

void FixRowHeights(QAbstractItemView* view) {
  // The height the view's own delegate gives a row holding both scripts.
  QStyleOptionViewItem option;
  option.initFrom(view->viewport());
  option.font = view->font();
  option.fontMetrics = view->fontMetrics();
  option.features = QStyleOptionViewItem::HasDisplay;
  option.text = QStringLiteral("国Ag");
  option.rect = QRect(0, 0, 200, 0);
  QStyledItemDelegate probe;
  const int height = probe.sizeHint(option, QModelIndex()).height();
  // The font's line height plus 4 is a floor for a style whose hint comes out smaller; the view is
  // the delegate's parent.
  view->setItemDelegate(new TFixedRowDelegate(qMax(height, view->fontMetrics().height() + 4), view));
}
