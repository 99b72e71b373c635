#include "framework/trepxlsxwriter.h"

#include <xlsxwriter.h>

#include <QDateTime>
#include <QVector>

#include "data/tdatatable.h"
#include "maint/trepdata.h"

namespace {

int TextUnits(const QString& s) {
  int units = 0;
  for (QChar c : s) units += c.unicode() >= 0x1100 ? 2 : 1;
  return units;
}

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
  lxw_format* head = workbook_add_format(book.Get());
  format_set_bold(head);
  format_set_bg_color(head, 0xE8E8E8);
  format_set_border(head, LXW_BORDER_THIN);
  lxw_format* date = workbook_add_format(book.Get());
  format_set_num_format(date, "yyyy-mm-dd");
  lxw_format* dateTime = workbook_add_format(book.Get());
  format_set_num_format(dateTime, "yyyy-mm-dd hh:mm:ss");

  bool any = false;
  for (int s = 0; s < data.DataSetCount(); ++s) {
    const TDataTable* set = data.DataSetAt(s);
    QVector<int> columns;
    for (int c = 0; c < set->FieldCount(); ++c)
      if (set->FieldDef(c).Visible && set->FieldDef(c).Kind != TFieldKind::Blob) columns.append(c);
    if (columns.isEmpty()) continue;
    any = true;
    lxw_worksheet* sheet =
        workbook_add_worksheet(book.Get(), data.DataSetName(s).left(31).toUtf8().constData());
    if (!sheet) continue;

    QVector<int> widths(columns.size(), 6);
    for (int i = 0; i < columns.size(); ++i) {
      const TFieldDef& f = set->FieldDef(columns.at(i));
      const QString caption = f.Caption.isEmpty() ? f.Name : f.Caption;
      worksheet_write_string(sheet, 0, static_cast<lxw_col_t>(i), caption.toUtf8().constData(), head);
      widths[i] = qMax(widths.at(i), TextUnits(caption) + 2);
    }
    const int rows = set->Active() ? set->RecordCount() : 0;
    for (int r = 0; r < rows; ++r) {
      const auto row = static_cast<lxw_row_t>(r + 1);
      for (int i = 0; i < columns.size(); ++i) {
        const auto col = static_cast<lxw_col_t>(i);
        const TFieldDef& f = set->FieldDef(columns.at(i));
        const QVariant v = set->Cell(r, columns.at(i));
        if (v.isNull()) continue;
        switch (f.Kind) {
          case TFieldKind::Integer:
          case TFieldKind::Float:
            worksheet_write_number(sheet, row, col, v.toDouble(), nullptr);
            break;
          case TFieldKind::DateTime: {
            const QDateTime dt = TDataTable::ToDateTime(v);
            if (!dt.isValid()) break;
            lxw_datetime when{dt.date().year(), dt.date().month(),  dt.date().day(),
                              dt.time().hour(), dt.time().minute(), static_cast<double>(dt.time().second())};
            const bool midnight = dt.time() == QTime(0, 0);
            worksheet_write_datetime(sheet, row, col, &when, midnight ? date : dateTime);
            widths[i] = qMax(widths.at(i), midnight ? 12 : 20);
            break;
          }
          case TFieldKind::Boolean:
            worksheet_write_string(sheet, row, col, v.toBool() ? "是" : "否", nullptr);
            break;
          default: {
            const QString text = TDataTable::DisplayText(v, f.Kind);
            worksheet_write_string(sheet, row, col, text.toUtf8().constData(), nullptr);
            if (r < 500) widths[i] = qMax(widths.at(i), TextUnits(text) + 2);
            break;
          }
        }
      }
    }
    for (int i = 0; i < columns.size(); ++i)
      worksheet_set_column(sheet, static_cast<lxw_col_t>(i), static_cast<lxw_col_t>(i),
                           qMin(widths.at(i), 60), nullptr);
    worksheet_freeze_panes(sheet, 1, 0);
  }
  if (!any) workbook_add_worksheet(book.Get(), nullptr);

  const lxw_error result = book.Close();
  if (result == LXW_NO_ERROR) return true;
  if (error)
    *error = QStringLiteral("无法写入文件 %1: %2").arg(file, QString::fromUtf8(lxw_strerror(result)));
  return false;
}
