#include "forms/tbackupprogress.h"

#include <QCoreApplication>
#include <QProgressDialog>

TBackupProgress::TBackupProgress(QWidget* parent, const QString& text) {
  m_dialog = std::make_unique<QProgressDialog>(text, QString(), 0, 0, parent);
  m_dialog->setWindowTitle(QStringLiteral("请稍候"));
  m_dialog->setWindowModality(Qt::WindowModal);
  m_dialog->setMinimumDuration(400);
  m_dialog->setAutoClose(false);
  m_dialog->setAutoReset(false);
  m_dialog->setMinimumWidth(320);
  m_dialog->setValue(0);
}

TBackupProgress::~TBackupProgress() = default;

TDbBackup::TProgress TBackupProgress::Callback() {
  QProgressDialog* dialog = m_dialog.get();
  return [dialog](qint64 done, qint64 total) {
    if (total > 0) {
      dialog->setMaximum(static_cast<int>(total));
      dialog->setValue(static_cast<int>(done));
    } else {
      dialog->setMaximum(0);
      dialog->setValue(0);
      QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    return true;
  };
}
