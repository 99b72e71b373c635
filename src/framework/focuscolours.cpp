/*
 * Reads and sets a widget's base palette colour. SetBackground sets both the active and the
 * inactive group, so the colour stays when the window loses focus.
 */
#include "framework/focuscolours.h"

#include <QPalette>
#include <QWidget>

namespace FocusColours {

QColor Background(const QWidget* w) {
  return w->palette().color(QPalette::Base);
}

void SetBackground(QWidget* w, const QColor& colour) {
  QPalette p = w->palette();
  p.setColor(QPalette::Active, QPalette::Base, colour);
  p.setColor(QPalette::Inactive, QPalette::Base, colour);
  w->setPalette(p);
}

}  // namespace FocusColours
