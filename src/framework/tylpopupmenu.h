#pragma once

#include <QMenu>
#include <functional>

// A popup menu with helpers to add items and separators and to empty it.
class TylPopupMenu : public QMenu {
  Q_OBJECT

 public:
  explicit TylPopupMenu(QWidget* parent = nullptr);

  // Adds an item at the end (or first, with atTop) running handler through the command boundary;
  // a caption "-" adds a separator line. An empty handler gives an item without a command.
  QAction* AddItem(const QString& caption, bool atTop = false, std::function<void()> handler = {});
  // Inserts a separator at the position (-1: the end) of parent (nullptr: this menu).
  QAction* AddSeparator(int position = -1, QMenu* parent = nullptr);
  // Deletes every item, from the last to the first.
  void ClearItems();
};
