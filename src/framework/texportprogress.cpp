#include "framework/texportprogress.h"

#include <QProgressDialog>

namespace {

constexpr int ManyRows = 2000;

}  // namespace

TExportProgress::TExportProgress(QWidget* parent, int rows) {
  if (rows < ManyRows) return;
  m_dialog =
      std::make_unique<QProgressDialog>(QStringLiteral("正在导出数据,请稍候..."), QString(), 0, rows, parent);
  m_dialog->setWindowTitle(QStringLiteral("导出"));
  m_dialog->setWindowModality(Qt::WindowModal);
  m_dialog->setMinimumDuration(400);
  m_dialog->setAutoClose(false);
  m_dialog->setAutoReset(false);
  m_dialog->setValue(0);
}

TExportProgress::~TExportProgress() = default;

TDataExport::TProgress TExportProgress::Callback() {
  QProgressDialog* dialog = m_dialog.get();
  if (!dialog) return {};
  return [dialog](int done, int total) {
    dialog->setMaximum(total);
    dialog->setValue(done);
  };
}
