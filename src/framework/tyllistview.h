#pragma once

#include <QListWidget>

class QAction;

// A list view of large icons made from actions. Each item keeps its action's name, by which a
// screen finds the action again. With icon moving on, selected icons are dragged with the mouse
// and stay where they are dropped; positions are in pixels inside the view.
class TylListView : public QListWidget {
  Q_OBJECT

 public:
  static constexpr int ActionNameRole = Qt::UserRole + 1;
  static constexpr int PositionRole = Qt::UserRole + 2;

  explicit TylListView(QWidget* parent = nullptr);

  // Adds an item with the action's caption and picture; the item follows later changes of the
  // action (a command that is not available is shown greyed).
  QListWidgetItem* AddAction(QAction* action);
  static QString ActionName(const QListWidgetItem* item);
  QListWidgetItem* FindAction(const QString& name) const;

  bool IconMoving() const { return m_iconMoving; }
  void SetIconMoving(bool on);

  QPoint ItemPosition(const QListWidgetItem* item) const;
  void SetItemPosition(QListWidgetItem* item, const QPoint& position);
  // Moves every selected item by the offset (never past the left or top edge).
  void MoveSelectedBy(const QPoint& offset);
  // With two or more items selected, every selected item takes the top (left) of the first
  // selected item in list order.
  void AlignSelectedTop();
  void AlignSelectedLeft();

  void doItemsLayout() override;

 signals:
  // Icons were moved by the mouse.
  void ItemsMoved();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  static void ShowAction(QListWidgetItem* item, const QAction* action);
  QListWidgetItem* AlignmentAnchor() const;

  bool m_iconMoving = false;
  QListWidgetItem* m_pressItem = nullptr;
  QPoint m_pressPos;
  QPoint m_lastPos;
  bool m_moving = false;
  bool m_deferredSelect = false;
};
