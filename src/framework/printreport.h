#pragma once

#include <QList>

class QWidget;
class TDataTable;
class TRepTemplate;

// The print entry point of every screen: the data sets in the order of the report group, the
// group number, the window to centre on. Needs the right to print (10002); without it the rights
// message is shown and nothing else happens. Operators with the right 10003 may also create,
// rename, delete and design the group's templates. A paper with a layout of its own (a receipt,
// a notice) passes it as builtIn: the group prints it until a template is designed.
void PrintReport(const QList<TDataTable*>& dataSets, int groupId, QWidget* parent = nullptr,
                 const TRepTemplate* builtIn = nullptr);

// Prints a paper at once, without the choice of templates: the group's first template when one
// was designed, else the paper's own layout, shown in the preview (from which it prints); with
// atOnce it goes straight to the default printer, or to the preview when there is no printer.
// Needs the right to print.
void PrintPaper(const QList<TDataTable*>& dataSets, int groupId, const TRepTemplate& builtIn,
                QWidget* parent = nullptr, bool atOnce = false);
