#pragma once

#include <QString>

class TRepData;

// The data of a report as a spreadsheet file: one sheet per data set that has visible columns,
// named after the set ("d0", "d1", ...), the column captions in a frozen first row and one row
// per record in the set's current order and filter. Numbers and dates stay numbers and dates.
class TRepXlsxWriter {
 public:
  static bool Write(const QString& file, const TRepData& data, QString* error);
};
