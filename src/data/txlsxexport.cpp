#include "data/txlsxexport.h"

#include <xlsxwriter.h>

#include <QDir>
#include <QFile>
#include <memory>

#include "data/eylerror.h"
#include "data/tdatatable.h"

namespace {

constexpr int ProgressStep = 500;

// A workbook abandoned after an error is freed without writing the file.
struct TWorkbookFree {
  void operator()(lxw_workbook* workbook) const { lxw_workbook_free(workbook); }
};

[[noreturn]] void Fail(const QString& fileName, lxw_error error) {
  throw EYlError(QStringLiteral("无法写入文件 \"%1\": %2")
                     .arg(QDir::toNativeSeparators(fileName), QString::fromUtf8(lxw_strerror(error))));
}

}  // namespace

void TXlsxExport::Write(const TDataTable& table, const QVector<TExportColumn>& columns,
                        const QString& fileName, const TDataExport::TProgress& progress) {
  const int total = table.Active() ? table.RecordCount() : 0;
  if (total + 1 > LXW_ROW_MAX)
    throw EYlError(QStringLiteral("数据共 %1 条记录,超过电子表格的最大行数.").arg(total));
  if (columns.size() > LXW_COL_MAX)
    throw EYlError(QStringLiteral("数据共 %1 列,超过电子表格的最大列数.").arg(columns.size()));

  // Rows go out in order, so the workbook keeps one row in memory at a time.
  const QByteArray path = QFile::encodeName(fileName);
  lxw_workbook_options options{};
  options.constant_memory = LXW_TRUE;
  std::unique_ptr<lxw_workbook, TWorkbookFree> workbook(workbook_new_opt(path.constData(), &options));
  if (!workbook)
    throw EYlError(QStringLiteral("无法创建文件 \"%1\"").arg(QDir::toNativeSeparators(fileName)));
  lxw_worksheet* sheet = workbook_add_worksheet(workbook.get(), nullptr);
  lxw_format* text = workbook_add_format(workbook.get());
  if (!sheet || !text)
    throw EYlError(QStringLiteral("无法创建文件 \"%1\"").arg(QDir::toNativeSeparators(fileName)));
  format_set_num_format_index(text, 49);  // the built-in text format "@"
  if (lxw_error e = worksheet_set_column(sheet, 0, LXW_COL_MAX - 1, LXW_DEF_COL_WIDTH, text))
    Fail(fileName, e);

  auto put = [&](lxw_row_t row, lxw_col_t col, const QString& value) {
    if (value.isEmpty()) return;
    const QByteArray utf8 = value.toUtf8();
    if (lxw_error e = worksheet_write_string(sheet, row, col, utf8.constData(), text)) Fail(fileName, e);
  };
  for (int c = 0; c < columns.size(); ++c) put(0, lxw_col_t(c), columns.at(c).Caption);
  for (int row = 0; row < total; ++row) {
    for (int c = 0; c < columns.size(); ++c)
      put(lxw_row_t(row + 1), lxw_col_t(c), TDataExport::CellText(table, row, columns.at(c).Field));
    if (progress && ((row + 1) % ProgressStep == 0 || row + 1 == total)) progress(row + 1, total);
  }
  const lxw_error closed = workbook_close(workbook.release());
  if (closed != LXW_NO_ERROR) Fail(fileName, closed);
}
