/*
 * Writes each data set of a report to its own worksheet of an xlsx workbook through libxlsxwriter,
 * skipping any set with no visible non-blob field. A scoped wrapper owns the workbook, so an early
 * return or an exception still closes it, while the normal path closes it explicitly to read the
 * result of the write.
 */
#include "framework/trepxlsxwriter.h"

#include <xlsxwriter.h>

#include <QVector>

#include "data/eylerror.h"
#include "data/tdatatable.h"
#include "office/txlsxexport.h"
#include "reports/trepdata.h"

namespace {

// Frees the workbook however the writer is left; closing it writes the file.
class TWorkbook {
 public:
  explicit TWorkbook(const QString& file) : m_book(workbook_new(file.toUtf8().constData())) {}
  ~TWorkbook() {
    if (m_book) workbook_close(m_book);
  }
  TWorkbook(const TWorkbook&) = delete;
  TWorkbook& operator=(const TWorkbook&) = delete;
  lxw_workbook* Get() const { return m_book; }
  // The pointer is taken out before closing, so the destructor does not close the same workbook a
  // second time.
  lxw_error Close() {
    lxw_workbook* book = m_book;
    m_book = nullptr;
    return workbook_close(book);
  }

 private:
  lxw_workbook* m_book;
};

}  // namespace

bool TRepXlsxWriter::Write(const QString& file, const TRepData& data, QString* error) {
  TWorkbook book(file);
  if (!book.Get()) {
    if (error) *error = QStringLiteral("无法创建文件 %1").arg(file);
    return false;
  }
  bool any = false;
  try {
    for (int s = 0; s < data.DataSetCount(); ++s) {
      const TDataTable* set = data.DataSetAt(s);
      QVector<TExportColumn> columns;
      for (int c = 0; c < set->FieldCount(); ++c) {
        const TFieldDef& f = set->FieldDef(c);
        if (f.Visible && f.Kind != TFieldKind::Blob)
          columns.append({c, f.Caption.isEmpty() ? f.Name : f.Caption});
      }
      if (columns.isEmpty()) continue;
      any = true;
      lxw_worksheet* sheet =
          workbook_add_worksheet(book.Get(), data.DataSetName(s).left(31).toUtf8().constData());
      if (!sheet) continue;
      TXlsxExport::WriteSheet(book.Get(), sheet, *set, columns, file);
      // Freezes the top row so it stays in view while the rows below scroll.
      worksheet_freeze_panes(sheet, 1, 0);
    }
  } catch (const EYlError& e) {
    if (error) *error = e.Message();
    return false;
  }
  // When no set had columns, one sheet is still added so the file is not empty; a null name lets
  // the library pick its default sheet name.
  if (!any) workbook_add_worksheet(book.Get(), nullptr);

  const lxw_error result = book.Close();
  if (result == LXW_NO_ERROR) return true;
  if (error)
    *error = QStringLiteral("无法写入文件 %1: %2").arg(file, QString::fromUtf8(lxw_strerror(result)));
  return false;
}
