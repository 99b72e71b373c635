#pragma once

#include <QString>
#include <QVector>
#include <functional>

class QWidget;
class TDataTable;
class TGridColumns;
struct TExportColumn;

// The exports of a grid: its shown columns, in column order with their titles, written to an
// Excel workbook or a web page under a progress dialog and opened when done; and the export
// dialog over the whole data set. The caller checks rights and that a data set is open.
class TGridExport {
 public:
  explicit TGridExport(const TGridColumns& columns) : m_columns(columns) {}

  QVector<TExportColumn> ShownColumns() const;
  // Asks for a file, writes the shown columns and opens the file.
  void ToExcel(QWidget* parent) const;
  // Asks for a file, writes the shown columns and offers to open the file with the question
  // that question gives for the number of rows written.
  void ToHtml(QWidget* parent, const std::function<QString(int)>& question) const;
  // The export dialog over the data set.
  void Dialog(QWidget* parent) const;

 private:
  const TGridColumns& m_columns;
};
