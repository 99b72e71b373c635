/*
 * Extends QComboBox with form-style keys and a background that follows focus, painting the
 * embedded line edit too when the box is editable.
 */
#include "framework/tylcombobox.h"

#include <QKeyEvent>
#include <QLineEdit>

#include "framework/focuscolours.h"

TylComboBox::TylComboBox(QWidget* parent, bool editable) : QComboBox(parent) {
  setInsertPolicy(QComboBox::NoInsert);
  SetEditable(editable);
}

void TylComboBox::SetEditable(bool editable) {
  setEditable(editable);
  // Making the box editable gives its new line edit a completer, so it is removed afterwards.
  if (editable) setCompleter(nullptr);
}

void TylComboBox::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    // Enter moves focus forward and Shift+Enter backward; the key is consumed so the base class
    // never sees it.
    focusNextPrevChild(!(event->modifiers() & Qt::ShiftModifier));
    event->accept();
    return;
  }
  QComboBox::keyPressEvent(event);
  // The base class handles the key first; Delete on a pick-only box then clears the choice to
  // index -1.
  if (event->key() == Qt::Key_Delete && !isEditable()) setCurrentIndex(-1);
}

void TylComboBox::focusInEvent(QFocusEvent* event) {
  FocusColours::SetBackground(this, FocusColours::Aqua);
  if (lineEdit()) FocusColours::SetBackground(lineEdit(), FocusColours::Aqua);
  QComboBox::focusInEvent(event);
}

void TylComboBox::focusOutEvent(QFocusEvent* event) {
  FocusColours::SetBackground(this, FocusColours::Window);
  if (lineEdit()) FocusColours::SetBackground(lineEdit(), FocusColours::Window);
  QComboBox::focusOutEvent(event);
}
