#pragma once

#include <QString>
#include <QStringList>

// The comma text form in which pick lists are stored (column options.List).
//
// Writing: items joined by commas; an item holding a comma, a double quote, a blank or a
// character below a blank is put between double quotes with its quotes doubled; a list of one
// empty item is written as "".
//
// Reading: blanks and control characters around items are skipped; items end at a comma, or at
// a blank or control character outside quotes (so an unquoted "a b" reads as two items); a
// quoted item loses its quotes and its doubled quotes; an empty text gives no items; a comma at
// the very end adds one empty item.
QString JoinCommaText(const QStringList& items);
QStringList SplitCommaText(const QString& text);
