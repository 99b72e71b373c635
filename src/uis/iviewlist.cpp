/*
 * Dialog parent: the window that was set while it still exists, else the active window.
 */
#include "uis/iviewlist.h"

#include <QApplication>

QWidget* IViewList::DialogParent() const {
  return m_dialogParent ? m_dialogParent.data() : QApplication::activeWindow();
}
