/*
 * Keeps the main window in a QPointer, which reads as null once that widget is destroyed.
 */
#include "framework/mainform.h"

#include <QPointer>
#include <QWidget>

namespace {
QPointer<QWidget> g_mainForm;
}

QWidget* TheMainForm() {
  return g_mainForm;
}

void SetTheMainForm(QWidget* form) {
  g_mainForm = form;
}
