#include "framework/tyllistview.h"

#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QPalette>

TylListView::TylListView(QWidget* parent) : QListWidget(parent) {
  setViewMode(QListView::IconMode);
  setIconSize(QSize(32, 32));
  setFlow(QListView::LeftToRight);
  setWrapping(true);
  // Captions on one line, so an icon is as wide as its caption.
  setWordWrap(false);
  setSpacing(8);
  // Laid out again on resizing: the automatic layout then measures the view at its real size,
  // and placed items keep their positions (doItemsLayout).
  setResizeMode(QListView::Adjust);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setSelectionRectVisible(true);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Free movement keeps the positions given to items; moving is done here, not by drag and drop.
  setMovement(QListView::Free);
  setDragEnabled(false);
  setDragDropMode(QAbstractItemView::NoDragDrop);
}

void TylListView::ShowAction(QListWidgetItem* item, const QAction* action) {
  item->setText(action->text().remove(u'&'));
  item->setToolTip(action->toolTip() == action->text() ? QString() : action->toolTip());
  if (action->isEnabled()) {
    item->setIcon(action->icon());
    item->setForeground(QBrush());
  } else {
    // The item stays selectable and movable; only its look says the command is not offered.
    item->setIcon(QIcon(action->icon().pixmap(QSize(32, 32), QIcon::Disabled)));
    item->setForeground(QApplication::palette().brush(QPalette::Disabled, QPalette::Text));
  }
}

QListWidgetItem* TylListView::AddAction(QAction* action) {
  auto* item = new QListWidgetItem(this);
  item->setData(ActionNameRole, action->objectName());
  item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
  ShowAction(item, action);
  connect(action, &QAction::changed, this, [this, action, name = action->objectName()] {
    if (QListWidgetItem* i = FindAction(name)) ShowAction(i, action);
  });
  return item;
}

QString TylListView::ActionName(const QListWidgetItem* item) {
  return item ? item->data(ActionNameRole).toString() : QString();
}

QListWidgetItem* TylListView::FindAction(const QString& name) const {
  for (int i = 0; i < count(); ++i)
    if (ActionName(item(i)) == name) return item(i);
  return nullptr;
}

void TylListView::SetIconMoving(bool on) {
  m_iconMoving = on;
}

QPoint TylListView::ItemPosition(const QListWidgetItem* item) const {
  const QVariant stored = item->data(PositionRole);
  return stored.isValid() ? stored.toPoint() : rectForIndex(indexFromItem(item)).topLeft();
}

void TylListView::SetItemPosition(QListWidgetItem* item, const QPoint& position) {
  // The position is kept with the item: the view lays its items out again when it is first
  // shown or its items change, and each layout puts them back where they were placed.
  item->setData(PositionRole, position);
  setPositionForIndex(position, indexFromItem(item));
}

void TylListView::doItemsLayout() {
  QListWidget::doItemsLayout();
  for (int i = 0; i < count(); ++i) {
    const QVariant stored = item(i)->data(PositionRole);
    if (stored.isValid()) setPositionForIndex(stored.toPoint(), indexFromItem(item(i)));
  }
}

void TylListView::MoveSelectedBy(const QPoint& offset) {
  if (offset.isNull()) return;
  for (QListWidgetItem* item : selectedItems()) {
    const QPoint p = ItemPosition(item) + offset;
    SetItemPosition(item, QPoint(qMax(0, p.x()), qMax(0, p.y())));
  }
  viewport()->update();
}

// The first selected icon in list order, whichever icon holds the focus.
QListWidgetItem* TylListView::AlignmentAnchor() const {
  for (int i = 0; i < count(); ++i)
    if (item(i)->isSelected()) return item(i);
  return nullptr;
}

void TylListView::AlignSelectedTop() {
  const QList<QListWidgetItem*> selected = selectedItems();
  if (selected.size() < 2) return;
  const int top = ItemPosition(AlignmentAnchor()).y();
  for (QListWidgetItem* item : selected) SetItemPosition(item, QPoint(ItemPosition(item).x(), top));
  viewport()->update();
}

void TylListView::AlignSelectedLeft() {
  const QList<QListWidgetItem*> selected = selectedItems();
  if (selected.size() < 2) return;
  const int left = ItemPosition(AlignmentAnchor()).x();
  for (QListWidgetItem* item : selected) SetItemPosition(item, QPoint(left, ItemPosition(item).y()));
  viewport()->update();
}

void TylListView::mousePressEvent(QMouseEvent* event) {
  m_pressItem = nullptr;
  m_moving = false;
  m_deferredSelect = false;
  QListWidgetItem* hit = itemAt(event->position().toPoint());
  if (m_iconMoving && event->button() == Qt::LeftButton && hit) {
    m_pressItem = hit;
    m_pressPos = event->position().toPoint();
    m_lastPos = m_pressPos;
    // Pressing on one of several selected icons keeps them all selected, so they move together;
    // a click without moving then selects that icon alone.
    if (hit->isSelected() && event->modifiers() == Qt::NoModifier) {
      m_deferredSelect = true;
      setCurrentItem(hit, QItemSelectionModel::NoUpdate);
      event->accept();
      return;
    }
  }
  QListWidget::mousePressEvent(event);
}

void TylListView::mouseMoveEvent(QMouseEvent* event) {
  if (m_pressItem && (event->buttons() & Qt::LeftButton)) {
    const QPoint pos = event->position().toPoint();
    if (!m_moving && (pos - m_pressPos).manhattanLength() >= QApplication::startDragDistance())
      m_moving = true;
    if (m_moving) {
      MoveSelectedBy(pos - m_lastPos);
      m_lastPos = pos;
    }
    event->accept();
    return;
  }
  QListWidget::mouseMoveEvent(event);
}

void TylListView::mouseReleaseEvent(QMouseEvent* event) {
  if (m_pressItem && event->button() == Qt::LeftButton) {
    QListWidgetItem* pressed = m_pressItem;
    const bool moved = m_moving;
    const bool deferred = m_deferredSelect;
    m_pressItem = nullptr;
    m_moving = false;
    m_deferredSelect = false;
    if (moved) {
      emit ItemsMoved();
      event->accept();
      return;
    }
    if (deferred) {
      setCurrentItem(pressed, QItemSelectionModel::ClearAndSelect);
      event->accept();
      return;
    }
  }
  QListWidget::mouseReleaseEvent(event);
}
