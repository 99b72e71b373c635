#pragma once

#include <QString>
#include <QVector>

#include "office/tdataexport.h"

struct lxw_workbook;
struct lxw_worksheet;

// Writes the rows of a data set as an .xlsx workbook: the titles in row 1 from column 1, data
// row n in sheet row n + 1, read by position in the data set's order. Each cell is written as its
// column's kind, so that a spreadsheet can sort and add it up:
// - whole numbers and decimals as numbers, money as a number rounded to cents in the format
//   "0.00" (23760 shows as 23760.00);
// - dates as dates in the format "yyyy-mm-dd" (with "hh:mm:ss" when the value has a time);
// - text as text in the text format "@", so that door numbers and phones keep leading zeros;
// - yes/no columns as "是" or "否".
// Only the written columns are declared; empty values leave their cell empty. A failure raises
// EYlError.
class TXlsxExport {
 public:
  static void Write(const TDataTable& table, const QVector<TExportColumn>& columns, const QString& fileName,
                    const TDataExport::TProgress& progress = {});
  // The same rows and cells into a sheet of a workbook the caller made (and closes), so that every
  // spreadsheet the program writes types its cells alike. fileName names the file in messages.
  static void WriteSheet(lxw_workbook* workbook, lxw_worksheet* sheet, const TDataTable& table,
                         const QVector<TExportColumn>& columns, const QString& fileName,
                         const TDataExport::TProgress& progress = {});
};
