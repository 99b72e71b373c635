/*
 * Gives the toolbar a fixed look, neither movable nor floatable. It adds buttons as actions named
 * by the caller, with an optional 16 by 16 icon and a command wrapped by Guarded.
 */
#include "framework/tyltoolbar.h"

#include "framework/commandguard.h"
#include "framework/tpubfrm.h"

TylToolBar::TylToolBar(QWidget* parent) : QToolBar(parent) {
  setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  setIconSize(QSize(16, 16));
  setMovable(false);
  setFloatable(false);
}

QAction* TylToolBar::AddButton(const QString& name, const QString& caption, const QString& iconName,
                               std::function<void()> command) {
  // An empty icon name gives a caption-only button without asking PubFrm for an icon.
  QAction* action = iconName.isEmpty() ? addAction(caption) : addAction(PubFrm().Icon16(iconName), caption);
  action->setObjectName(name);
  // Without a command the button is created but triggering it does nothing.
  if (command) connect(action, &QAction::triggered, this, Guarded(std::move(command)));
  return action;
}
