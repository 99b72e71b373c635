#pragma once

#include <QString>
#include <QVector>

#include "data/tdataexport.h"

// Writes the rows of a data set as an .xlsx workbook in the sheet layout of the spreadsheet
// export: every cell of the sheet formatted as text ("@"), the titles in row 1 from column 1,
// data row n in sheet row n + 1, each value as its plain text. Rows are read by position in the
// data set's order; a failure raises EYlError.
class TXlsxExport {
 public:
  static void Write(const TDataTable& table, const QVector<TExportColumn>& columns, const QString& fileName,
                    const TDataExport::TProgress& progress = {});
};
