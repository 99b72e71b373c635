#pragma once

#include <QString>
#include <QVector>
#include <functional>

class TDataTable;

// One exported column: the field's position in the data set and the caption written for it.
struct TExportColumn {
  int Field = -1;
  QString Caption;
};

// Writers of the export files. Each walks the data set's rows from the first to the last in the
// data set's own order (its sort and filter apply) and writes each cell as the field's plain text
// value. The data set's current row and display are left alone: rows are read by position.
//
// Files are written in GB18030, the superset of GBK that Chinese Windows programs read as
// their ANSI code page (every GBK character has the same bytes; rare characters outside GBK are
// kept instead of turning into "?"), with CR LF line ends. A file is replaced only when it has been
// written completely; a failure raises EYlError and leaves any earlier file as it was.
class TDataExport {
 public:
  // Called every few hundred rows with the rows written so far and the total.
  using TProgress = std::function<void(int done, int total)>;

  // Separated text: a caption line, then one line per row; every caption and value is followed by
  // the separator, in tab-separated text the last one of a line too. Comma-separated lines end
  // with their last value: a trailing comma reads as one more, empty column. A value holding the separator, a
  // double quote or a line break is written between double quotes with its quotes doubled, so that it stays
  // one cell; every other value is written unchanged.
  static void WriteSeparated(const TDataTable& table, const QVector<TExportColumn>& columns, QChar separator,
                             const QString& fileName, const TProgress& progress = {});

  // An HTML table: one line per item, a caption row, then one row per data row, each cell
  // "<td nowrap>" + text + "&nbsp;</td>"; &, < and > in captions and values are escaped.
  static void WriteHtml(const TDataTable& table, const QVector<TExportColumn>& columns,
                        const QString& fileName, const TProgress& progress = {});

  // The text of one separated-text cell and of one HTML cell, as the writers above write them.
  static QString SeparatedCell(const QString& value, QChar separator);
  static QString HtmlCell(const QString& value);

  // The plain text value of a cell by view row, as every export writes it.
  static QString CellText(const TDataTable& table, int row, int field);

  // The bytes written for a text.
  static QByteArray Encode(const QString& text);
};
