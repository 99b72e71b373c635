#pragma once

class QWidget;

// The program's main window: information dialogs centre on it, and the help window stands beside
// it when no dialog is modal. None until the main window sets itself; a main window that is
// destroyed reads as none.
QWidget* TheMainForm();
void SetTheMainForm(QWidget* form);
