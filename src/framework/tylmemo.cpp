/*
 * Sets the memo's background from its focus state. While focused it uses Aqua, or the ReadOnly
 * colour when the memo cannot be edited; once focus leaves it uses Window.
 */
#include "framework/tylmemo.h"

#include "framework/focuscolours.h"

TylMemo::TylMemo(QWidget* parent) : QPlainTextEdit(parent) {
  // Tab moves focus to the next control instead of inserting a tab into the text.
  setTabChangesFocus(true);
}

void TylMemo::focusInEvent(QFocusEvent* event) {
  FocusColours::SetBackground(this, isReadOnly() ? FocusColours::ReadOnly : FocusColours::Aqua);
  QPlainTextEdit::focusInEvent(event);
}

void TylMemo::focusOutEvent(QFocusEvent* event) {
  FocusColours::SetBackground(this, FocusColours::Window);
  QPlainTextEdit::focusOutEvent(event);
}
