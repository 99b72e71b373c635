/*
 * Writes a data table to an .xlsx file with libxlsxwriter in constant-memory mode, so sheet rows
 * must go out in increasing order. Write opens the workbook and its one sheet, WriteSheet checks
 * the size limits, makes the formats, fixes the column widths from a sample and writes the caption
 * row and then each data row, and Write closes the workbook, which is when the file is produced.
 * Each column's cell kind, taken from its field definition, decides whether a value goes out as a
 * number, rounded money, a date, a yes or no text or plain text. Every library error raises
 * EYlError.
 */
#include "data/txlsxexport.h"

#include <xlsxwriter.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <algorithm>
#include <memory>

#include "data/eylerror.h"
#include "data/tdatatable.h"
#include "data/tmoney.h"

namespace {

// Progress is reported every 500 rows and once more at the last row; 1200 rows report at 500, 1000
// and 1200.
constexpr int ProgressStep = 500;
// Rows looked at to size the columns; the workbook is written row by row, so widths are fixed first.
constexpr int WidthSampleRows = 200;
// Widths in character cells, applied after a margin of two is added to the measured text.
constexpr double MinWidth = 8;
constexpr double MaxWidth = 60;

// A workbook abandoned after an error is freed without writing the file.
struct TWorkbookFree {
  void operator()(lxw_workbook* workbook) const { lxw_workbook_free(workbook); }
};

// Turns a library error code into EYlError carrying the file name with native separators and the
// library's message; it never returns, so callers use it straight after the failing call.
[[noreturn]] void Fail(const QString& fileName, lxw_error error) {
  throw EYlError(QStringLiteral("无法写入文件 \"%1\": %2")
                     .arg(QDir::toNativeSeparators(fileName), QString::fromUtf8(lxw_strerror(error))));
}

enum class TCellKind { Text, Number, Money, Date, Flag };

// Only floats marked as money are rounded and given the two-decimal format; kinds not listed,
// including text, fall to the default and go out as text.
TCellKind KindOf(const TFieldDef& def) {
  switch (def.Kind) {
    case TFieldKind::Integer:
      return TCellKind::Number;
    case TFieldKind::Float:
      return def.Money ? TCellKind::Money : TCellKind::Number;
    case TFieldKind::DateTime:
      return TCellKind::Date;
    case TFieldKind::Boolean:
      return TCellKind::Flag;
    default:
      return TCellKind::Text;
  }
}

// Width in character cells: a Chinese character takes two.
double TextWidth(const QString& text) {
  double width = 0;
  // Code points from 0x2E80 up count as two cells, so "金额AB" measures 2 + 2 + 1 + 1 = 6.
  for (QChar c : text) width += c.unicode() >= 0x2E80 ? 2 : 1;
  return width;
}

// The cell formats of the workbook, made once.
struct TFormats {
  lxw_format* Caption = nullptr;
  lxw_format* Text = nullptr;
  lxw_format* Money = nullptr;
  lxw_format* Date = nullptr;
  lxw_format* DateTime = nullptr;

  explicit TFormats(lxw_workbook* workbook) {
    Caption = workbook_add_format(workbook);
    Text = workbook_add_format(workbook);
    Money = workbook_add_format(workbook);
    Date = workbook_add_format(workbook);
    DateTime = workbook_add_format(workbook);
    // When any allocation failed the formats are left unset and Valid answers false, so WriteSheet
    // raises before a null format is used.
    if (!Caption || !Text || !Money || !Date || !DateTime) return;
    format_set_bold(Caption);
    format_set_bg_color(Caption, 0xE8E8E8);
    format_set_border(Caption, LXW_BORDER_THIN);
    format_set_num_format_index(Caption, 49);  // the built-in text format "@"
    format_set_num_format_index(Text, 49);
    format_set_num_format_index(Money, 2);  // the built-in "0.00"
    format_set_num_format(Date, "yyyy-mm-dd");
    format_set_num_format(DateTime, "yyyy-mm-dd hh:mm:ss");
  }
  bool Valid() const { return Caption && Text && Money && Date && DateTime; }

  // The format a column carries, so that cells typed in later take the column's kind.
  lxw_format* Column(TCellKind kind) const {
    // Plain numbers get no column format; flags share the text format because they are written as
    // text.
    switch (kind) {
      case TCellKind::Text:
      case TCellKind::Flag:
        return Text;
      case TCellKind::Money:
        return Money;
      case TCellKind::Date:
        return Date;
      default:
        return nullptr;
    }
  }
};

}  // namespace

void TXlsxExport::Write(const TDataTable& table, const QVector<TExportColumn>& columns,
                        const QString& fileName, const TDataExport::TProgress& progress) {
  // Rows go out in order, so the workbook keeps one row in memory at a time.
  const QByteArray path = QFile::encodeName(fileName);
  lxw_workbook_options options{};
  options.constant_memory = LXW_TRUE;
  // On success the pointer is released to workbook_close, which frees the workbook itself; on an
  // exception the deleter frees it without writing.
  std::unique_ptr<lxw_workbook, TWorkbookFree> workbook(workbook_new_opt(path.constData(), &options));
  if (!workbook)
    throw EYlError(QStringLiteral("无法创建文件 \"%1\"").arg(QDir::toNativeSeparators(fileName)));
  lxw_worksheet* sheet = workbook_add_worksheet(workbook.get(), nullptr);
  if (!sheet) throw EYlError(QStringLiteral("无法创建文件 \"%1\"").arg(QDir::toNativeSeparators(fileName)));
  WriteSheet(workbook.get(), sheet, table, columns, fileName, progress);
  const lxw_error closed = workbook_close(workbook.release());
  if (closed != LXW_NO_ERROR) Fail(fileName, closed);
}

void TXlsxExport::WriteSheet(lxw_workbook* workbook, lxw_worksheet* sheet, const TDataTable& table,
                             const QVector<TExportColumn>& columns, const QString& fileName,
                             const TDataExport::TProgress& progress) {
  // A closed table writes only the caption row.
  const int total = table.Active() ? table.RecordCount() : 0;
  // The caption takes sheet row 0, so total records need total + 1 rows. Both limits are checked
  // before any cell is written.
  if (total + 1 > LXW_ROW_MAX)
    throw EYlError(QStringLiteral("数据共 %1 条记录,超过电子表格的最大行数.").arg(total));
  if (columns.size() > LXW_COL_MAX)
    throw EYlError(QStringLiteral("数据共 %1 列,超过电子表格的最大列数.").arg(columns.size()));
  const TFormats formats(workbook);
  if (!formats.Valid())
    throw EYlError(QStringLiteral("无法创建文件 \"%1\"").arg(QDir::toNativeSeparators(fileName)));

  QVector<TCellKind> kinds;
  for (const TExportColumn& c : columns) kinds.append(KindOf(table.FieldDef(c.Field)));

  // Only the written columns are declared, each as wide as its caption and the first rows need.
  const int sample = std::min(total, WidthSampleRows);
  for (int c = 0; c < columns.size(); ++c) {
    // Caption width plus two, at least 8; dates at least 12; then each of the first 200 rows plus
    // two; capped at 60. A caption "金额" gives 6, raised to 8; a sampled "12345.67" raises it to
    // 10.
    double width = std::max(MinWidth, TextWidth(columns.at(c).Caption) + 2);
    if (kinds.at(c) == TCellKind::Date) width = std::max(width, 12.0);
    for (int row = 0; row < sample; ++row)
      width = std::max(width, TextWidth(TDataExport::CellText(table, row, columns.at(c).Field)) + 2);
    // The column format makes blank cells, and cells typed in later, take the column's kind.
    if (lxw_error e = worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), std::min(width, MaxWidth),
                                           formats.Column(kinds.at(c))))
      Fail(fileName, e);
  }

  auto text = [&](lxw_row_t row, lxw_col_t col, const QString& value, lxw_format* format) {
    // Empty text writes no cell at all, so the cell stays blank.
    if (value.isEmpty()) return;
    const QByteArray utf8 = value.toUtf8();
    if (lxw_error e = worksheet_write_string(sheet, row, col, utf8.constData(), format)) Fail(fileName, e);
  };
  auto number = [&](lxw_row_t row, lxw_col_t col, double value, lxw_format* format) {
    if (lxw_error e = worksheet_write_number(sheet, row, col, value, format)) Fail(fileName, e);
  };
  auto cell = [&](lxw_row_t sheetRow, lxw_col_t col, int row, int field, TCellKind kind) {
    // The row is a position in the table's order, mapped to its storage row before the cell is
    // read.
    const QVariant& v = table.StorageCell(table.StorageRow(row), field);
    if (v.isNull() || !v.isValid()) return;
    switch (kind) {
      case TCellKind::Number:
      case TCellKind::Money: {
        bool ok = false;
        const double value = TDataTable::ShownValue(v, table.FieldDef(field)).toDouble(&ok);
        if (!ok) break;  // a value that is no number goes out as its text
        // Money is rounded by RoundMoney and shown with two decimals; plain numbers keep the
        // default format.
        if (kind == TCellKind::Money)
          number(sheetRow, col, RoundMoney(value), formats.Money);
        else
          number(sheetRow, col, value, nullptr);
        return;
      }
      case TCellKind::Date: {
        QDate day;
        int seconds = 0;
        // A value that gives no day and time of day falls through and goes out as its text.
        if (!TDataTable::ToDayAndSeconds(v, &day, &seconds)) break;
        // Seconds of the day split into hours, minutes and seconds: 45296 gives 12:34:56.
        lxw_datetime when{day.year(),     day.month(),       day.day(),
                          seconds / 3600, seconds / 60 % 60, double(seconds % 60)};
        // A value at exactly midnight takes the date-only format, any other time the date-and-time
        // format.
        if (lxw_error e = worksheet_write_datetime(sheet, sheetRow, col, &when,
                                                   seconds == 0 ? formats.Date : formats.DateTime))
          Fail(fileName, e);
        return;
      }
      case TCellKind::Flag:
        // The flag is read with QVariant::toBool and written as a yes or no text.
        text(sheetRow, col, v.toBool() ? QStringLiteral("是") : QStringLiteral("否"), formats.Text);
        return;
      case TCellKind::Text:
        break;
    }
    // Text columns, and numbers or dates that failed to convert, write the cell's display text.
    text(sheetRow, col, TDataExport::CellText(table, row, field), formats.Text);
  };

  // Captions fill sheet row 0 and data row n goes to sheet row n + 1, in increasing order as
  // constant-memory mode requires.
  for (int c = 0; c < columns.size(); ++c) text(0, lxw_col_t(c), columns.at(c).Caption, formats.Caption);
  for (int row = 0; row < total; ++row) {
    for (int c = 0; c < columns.size(); ++c)
      cell(lxw_row_t(row + 1), lxw_col_t(c), row, columns.at(c).Field, kinds.at(c));
    // Reports after each 500th row and after the last, so a table whose size is not a multiple of
    // 500 still ends at total.
    if (progress && ((row + 1) % ProgressStep == 0 || row + 1 == total)) progress(row + 1, total);
  }
}
