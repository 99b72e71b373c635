/*
 * Writes a table's visible rows to a file, either as separator-delimited text or as a bare HTML
 * table, encoded as GB18030 with CRLF line ends. Each writer opens a TExportFile, writes one line
 * of column captions, then one line (or one HTML row) per view row with cell text from CellText,
 * and reports progress through Report. Finally it calls Commit. Text collects in a buffer that is
 * encoded and written whenever it reaches FlushBytes characters. The target file changes only when
 * Commit succeeds.
 */
#include "data/tdataexport.h"

#include <QSaveFile>
#include <QStringEncoder>

#include "data/eylerror.h"
#include "data/tdatatable.h"

namespace {

constexpr int ProgressStep = 500;
// The buffer is measured in QString characters (UTF-16 units), not in encoded bytes.
constexpr qsizetype FlushBytes = 1 << 20;

// Collects the text of a file and writes it out in encoded blocks.
class TExportFile {
 public:
  explicit TExportFile(const QString& fileName) : m_file(fileName) {
    // A blank name is refused without trying to open, so the message then carries whatever
    // errorString already holds.
    if (fileName.trimmed().isEmpty() || !m_file.open(QIODevice::WriteOnly))
      throw EYlError(QStringLiteral("无法创建文件 \"%1\": %2").arg(fileName, m_file.errorString()));
  }

  void Line(const QString& text) {
    m_buffer += text;
    m_buffer += QLatin1String("\r\n");
    // Every line ends in CRLF, whatever the platform.
    if (m_buffer.size() >= FlushBytes) Flush();
  }

  // Must be the last call: it writes the remaining buffer, then lets QSaveFile replace the target.
  void Commit() {
    Flush();
    if (!m_file.commit())
      throw EYlError(QStringLiteral("无法写入文件 \"%1\": %2").arg(m_file.fileName(), m_file.errorString()));
  }

 private:
  // Encodes and writes the whole buffer in one block; a short write throws, and the uncommitted
  // save file is then discarded.
  void Flush() {
    const QByteArray bytes = TDataExport::Encode(m_buffer);
    m_buffer.clear();
    if (m_file.write(bytes) != bytes.size())
      throw EYlError(QStringLiteral("无法写入文件 \"%1\": %2").arg(m_file.fileName(), m_file.errorString()));
  }

  // QSaveFile writes to a temporary file; if an exception leaves before commit, destroying it
  // drops the temporary and leaves the target untouched.
  QSaveFile m_file;
  QString m_buffer;
};

// Calls back on every ProgressStep-th row and on the last one; for 1234 rows it reports 500, 1000
// and 1234, and an empty table never reports.
void Report(const TDataExport::TProgress& progress, int done, int total) {
  if (progress && (done % ProgressStep == 0 || done == total)) progress(done, total);
}

}  // namespace

QByteArray TDataExport::Encode(const QString& text) {
  // A fresh encoder per call, so no encoder state carries from one flushed block to the next.
  QStringEncoder encoder("GB18030");
  return encoder.encode(text);
}

// row is a view row: it is mapped to its storage row, scaled by the column's ShownScale and
// formatted by kind, without the money formatting that data() applies.
QString TDataExport::CellText(const TDataTable& table, int row, int field) {
  const TFieldDef& def = table.FieldDef(field);
  return TDataTable::DisplayText(TDataTable::ShownValue(table.StorageCell(table.StorageRow(row), field), def),
                                 def.Kind);
}

// Quotes only when needed; with separator ',' the value a"b,c becomes "a""b,c" and plain text
// passes through unchanged.
QString TDataExport::SeparatedCell(const QString& value, QChar separator) {
  bool quote = false;
  for (QChar c : value)
    if (c == separator || c == u'"' || c == u'\r' || c == u'\n') {
      quote = true;
      break;
    }
  if (!quote) return value;
  QString quoted = value;
  quoted.replace(u'"', QLatin1String("\"\""));
  return u'"' + quoted + u'"';
}

// Escapes only &, < and >, which is enough for element content; quote characters pass through.
QString TDataExport::HtmlCell(const QString& value) {
  QString text;
  text.reserve(value.size());
  for (QChar c : value) {
    if (c == u'&')
      text += QLatin1String("&amp;");
    else if (c == u'<')
      text += QLatin1String("&lt;");
    else if (c == u'>')
      text += QLatin1String("&gt;");
    else
      text += c;
  }
  return text;
}

void TDataExport::WriteSeparated(const TDataTable& table, const QVector<TExportColumn>& columns,
                                 QChar separator, const QString& fileName, const TProgress& progress) {
  TExportFile file(fileName);
  // With a comma the last separator is chopped; any other separator stays after the last cell, so
  // tab-separated captions A and B give "A\tB\t".
  const bool trailing = separator != u',';
  QString line;
  for (const TExportColumn& c : columns) line += SeparatedCell(c.Caption, separator) + separator;
  if (!trailing) line.chop(columns.isEmpty() ? 0 : 1);
  file.Line(line);
  // A closed table yields only the caption line.
  const int total = table.Active() ? table.RecordCount() : 0;
  for (int row = 0; row < total; ++row) {
    line.clear();
    for (const TExportColumn& c : columns)
      line += SeparatedCell(CellText(table, row, c.Field), separator) + separator;
    if (!trailing) line.chop(columns.isEmpty() ? 0 : 1);
    file.Line(line);
    Report(progress, row + 1, total);
  }
  file.Commit();
}

void TDataExport::WriteHtml(const TDataTable& table, const QVector<TExportColumn>& columns,
                            const QString& fileName, const TProgress& progress) {
  TExportFile file(fileName);
  for (const char* head : {"<html>", "<head>", "<title></title>", "</head>", "<body>", "<table>", "<tr>"})
    file.Line(QLatin1String(head));
  for (const TExportColumn& c : columns)
    file.Line(QLatin1String("<td nowrap>") + HtmlCell(c.Caption) + QLatin1String("&nbsp;</td>"));
  file.Line(QStringLiteral("</tr>"));
  const int total = table.Active() ? table.RecordCount() : 0;
  for (int row = 0; row < total; ++row) {
    file.Line(QStringLiteral("<tr>"));
    for (const TExportColumn& c : columns)
      file.Line(QLatin1String("<td nowrap>") + HtmlCell(CellText(table, row, c.Field)) +
                QLatin1String("&nbsp;</td>"));
    file.Line(QStringLiteral("</tr>"));
    Report(progress, row + 1, total);
  }
  for (const char* tail : {"</table>", "</body>", "</html>"}) file.Line(QLatin1String(tail));
  file.Commit();
}
