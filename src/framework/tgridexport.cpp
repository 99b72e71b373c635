/*
 * Exports the columns a grid shows. ShownColumns takes the visible layout columns in column order
 * with their titles. Each export asks for a file name, writes under RunExport's progress dialog,
 * and opens or offers the file only when RunExport reports it complete. An error the writer throws
 * leaves through RunExport to the caller.
 */
#include "framework/tgridexport.h"

#include "data/messageservice.h"
#include "office/tdataexport.h"
#include "data/tdatatable.h"
#include "office/txlsxexport.h"
#include "framework/tdataexporterfrm.h"
#include "framework/texportprogress.h"
#include "framework/tgridcolumns.h"
#include "framework/tshellopen.h"

QVector<TExportColumn> TGridExport::ShownColumns() const {
  QVector<TExportColumn> columns;
  const TDataTable* table = m_columns.Table();
  for (const TLayoutColumn& c : m_columns.Columns())
    if (c.Visible) columns.append({table->FieldIndex(c.FieldName), m_columns.Title(c.FieldName)});
  return columns;
}

void TGridExport::ToExcel(QWidget* parent) const {
  TDataTable* table = m_columns.Table();
  const QString file =
      AskSaveFileName(parent, QStringLiteral("Excel 工作簿(*.xlsx)"), QStringLiteral("xlsx"));
  if (file.isEmpty()) return;
  const QVector<TExportColumn> columns = ShownColumns();
  // The record count drives the progress text; a cancel returns false, so nothing is opened.
  if (!RunExport(parent, table->RecordCount(), file,
                 [table, &columns, &file](const TDataExport::TProgress& p) {
                   TXlsxExport::Write(*table, columns, file, p);
                 }))
    return;
  OpenExportedFile(file);
}

void TGridExport::ToHtml(QWidget* parent, const std::function<QString(int)>& question) const {
  TDataTable* table = m_columns.Table();
  const QString file =
      AskSaveFileName(parent, QStringLiteral("网页文件(*.htm *.html)"), QStringLiteral("html"));
  if (file.isEmpty()) return;
  const QVector<TExportColumn> columns = ShownColumns();
  if (!RunExport(parent, table->RecordCount(), file,
                 [table, &columns, &file](const TDataExport::TProgress& p) {
                   TDataExport::WriteHtml(*table, columns, file, p);
                 }))
    return;
  // The question is built from the data set's record count, and the file opens only on Ok.
  if (Messages().Ask(question(table->RecordCount()), IMessageService::TIcon::Question,
                     IMessageService::TButtons::OkCancel) == IMessageService::TAnswer::Ok)
    OpenExportedFile(file);
}

void TGridExport::Dialog(QWidget* parent) const {
  TDataExporterFrm frm(m_columns.Table(), parent);
  frm.exec();
}
