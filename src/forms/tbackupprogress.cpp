#include "forms/tbackupprogress.h"

#include <QCoreApplication>
#include <QProgressDialog>

namespace {

// How often a cancellable dialog lets waiting events run while the work reports nothing new.
constexpr qint64 EventsEveryMs = 50;

}  // namespace

TBackupProgress::TBackupProgress(QWidget* parent, const QString& text, const QString& cancelCaption)
    : m_cancellable(!cancelCaption.isEmpty()) {
  m_dialog = std::make_unique<QProgressDialog>(text, cancelCaption, 0, 0, parent);
  m_dialog->setWindowTitle(QStringLiteral("请稍候"));
  m_dialog->setWindowModality(m_cancellable ? Qt::ApplicationModal : Qt::WindowModal);
  m_dialog->setMinimumDuration(400);
  m_dialog->setAutoClose(false);
  m_dialog->setAutoReset(false);
  m_dialog->setMinimumWidth(320);
  m_dialog->setValue(0);
}

TBackupProgress::~TBackupProgress() = default;

bool TBackupProgress::Cancelled() const {
  return m_cancellable && m_dialog->wasCanceled();
}

bool TBackupProgress::Report(qint64 done, qint64 total) {
  QProgressDialog* dialog = m_dialog.get();
  if (total > 0) {
    dialog->setMaximum(static_cast<int>(total));
    dialog->setValue(static_cast<int>(qMin(done, total)));
  } else {
    dialog->setMaximum(0);
    dialog->setValue(0);
    if (!m_cancellable) QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  }
  if (m_cancellable && (!m_sinceEvents.isValid() || m_sinceEvents.elapsed() >= EventsEveryMs)) {
    // The cancel button must be able to answer. Until the dialog shows, only events that are not
    // the user's run: nothing else may start in the middle of the work.
    QCoreApplication::processEvents(dialog->isVisible() ? QEventLoop::AllEvents
                                                        : QEventLoop::ExcludeUserInputEvents);
    m_sinceEvents.start();
  }
  return !Cancelled();
}

TDbBackup::TProgress TBackupProgress::Callback() {
  return [this](qint64 done, qint64 total) { return Report(done, total); };
}
