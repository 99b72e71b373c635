#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>

#include "data/tdatatable.h"

class TRepData;

// One table at the top level of an expanded report, in document order.
struct TRepTopTable {
  int Table = -1;    // the repeating table this piece belongs to; -1 for a table that does not repeat
  int HeadRows = 0;  // rows at the top of this piece to repeat when the table goes on to a new page
};

struct TRepExpansion {
  QString Html;                     // the report as one HTML document
  QVector<TRepTopTable> TopTables;  // every table at the top level of Html
  QStringList Problems;             // markers that found no data set or field, each once
  bool Limited = false;             // records were left out by the record limit
};

// Fills a template's HTML with the report data (see TRepTemplate for the markers).
//
// A table row holding a field marker of a data set repeats once for every record of that set,
// in the set's current order and filter; consecutive rows of the same set repeat together. A
// marker of a data set that was not handed over prints nothing, and its rows repeat zero times;
// the report still prints and the miss is listed in Problems.
//
// Long repeating tables can be split into pieces of a fixed number of records, so that laying
// out the document stays linear in the number of rows. All pieces of a table are then given the
// same column widths, and the rows before the first repeating row are marked for repetition.
class TRepExpander {
 public:
  explicit TRepExpander(const TRepData& data, const QDateTime& printedAt = QDateTime::currentDateTime());

  // Records per piece of a split table; 0 (the default) keeps every table whole.
  void SetRowsPerPiece(int rows) { m_rowsPerPiece = rows; }
  // At most this many records of each repeating row (sums still count them all); 0 for all.
  void SetRecordLimit(int records) { m_recordLimit = records; }

  TRepExpansion Expand(const QString& html) const;
  // A page header or footer line: markers replaced, no HTML.
  QString ExpandText(const QString& text, int page, int pages) const;

  // Formats a value the way a marker shows it; format is a number pattern ("#,##0.00") or a date
  // pattern ("yyyy-MM-dd"), empty for the field's own display.
  // The format "大写" writes an amount in Chinese capitals ([d0.Payfund:大写]).
  static QString FormatValue(const QVariant& value, TFieldKind kind, const QString& format);
  static inline const QString CapitalsFormat = QStringLiteral("大写");

 private:
  const TRepData& m_data;
  QDateTime m_printedAt;
  int m_rowsPerPiece = 0;
  int m_recordLimit = 0;
};
