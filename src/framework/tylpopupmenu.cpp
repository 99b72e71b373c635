/*
 * Builds popup menu content. AddItem and AddSeparator create actions owned by the menu they are
 * put into, and AddItem wires its handlers through Guarded; ClearItems later detaches this menu's
 * actions and deletes those it owns.
 */
#include "framework/tylpopupmenu.h"

#include "framework/commandguard.h"

TylPopupMenu::TylPopupMenu(QWidget* parent) : QMenu(parent) {}

QAction* TylPopupMenu::AddItem(const QString& caption, bool atTop, std::function<void()> handler) {
  // A separator carries no text: styles draw a separator's text as a section heading.
  const bool separator = caption == QLatin1String("-");
  auto* action = new QAction(separator ? QString() : caption, this);
  action->setSeparator(separator);
  // An item without a handler is disabled, so it is shown but cannot be chosen; a separator keeps
  // its default state.
  if (handler)
    connect(action, &QAction::triggered, this, Guarded(std::move(handler)));
  else if (!action->isSeparator())
    action->setEnabled(false);
  const QList<QAction*> items = actions();
  // atTop inserts before the current first action; on an empty menu it simply appends, which is
  // the same place.
  if (atTop && !items.isEmpty())
    insertAction(items.first(), action);
  else
    addAction(action);
  return action;
}

QAction* TylPopupMenu::AddSeparator(int position, QMenu* parent) {
  QMenu* menu = parent ? parent : this;
  auto* separator = new QAction(menu);
  separator->setSeparator(true);
  const QList<QAction*> items = menu->actions();
  // Any negative or past-the-end position appends; otherwise the separator goes before the action
  // now at that index, e.g. 0 puts it first.
  if (position < 0 || position >= items.size())
    menu->addAction(separator);
  else
    menu->insertAction(items.at(position), separator);
  return separator;
}

void TylPopupMenu::ClearItems() {
  const QList<QAction*> items = actions();
  for (qsizetype i = items.size() - 1; i >= 0; --i) {
    removeAction(items.at(i));
    // An action owned by some other object is only removed from this menu and stays alive.
    if (items.at(i)->parent() == this) delete items.at(i);
  }
}
