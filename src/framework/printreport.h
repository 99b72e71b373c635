#pragma once

#include <QList>

class QWidget;
class TDataTable;

// The print entry point of every screen: the data sets in the order of the report group, the
// group number, the window to centre on. Needs the right to print (10002); without it the rights
// message is shown and nothing else happens. Operators with the right 10003 may also create,
// rename, delete and design the group's templates.
void PrintReport(const QList<TDataTable*>& dataSets, int groupId, QWidget* parent = nullptr);
