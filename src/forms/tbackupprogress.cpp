#include "forms/tbackupprogress.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFutureWatcher>
#include <QProgressDialog>
#include <QThread>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>
#include <exception>

namespace {

// How often a cancellable dialog lets waiting events run while the work reports nothing new.
constexpr qint64 EventsEveryMs = 50;
// How long work may run before the dialog shows.
constexpr int ShowAfterMs = 400;
// How often the dialog takes over what work on another thread reported.
constexpr int RefreshEveryMs = 50;

}  // namespace

TBackupProgress::TBackupProgress(QWidget* parent, const QString& text, const QString& cancelCaption)
    : m_text(text), m_cancelCaption(cancelCaption), m_cancellable(!cancelCaption.isEmpty()) {
  m_dialog = std::make_unique<QProgressDialog>(text, cancelCaption, 0, 0, parent);
  m_dialog->setWindowTitle(QStringLiteral("请稍候"));
  m_dialog->setWindowModality(m_cancellable ? Qt::ApplicationModal : Qt::WindowModal);
  m_dialog->setMinimumDuration(ShowAfterMs);
  m_dialog->setAutoClose(false);
  m_dialog->setAutoReset(false);
  m_dialog->setMinimumWidth(320);
  m_dialog->setValue(0);
  QObject::connect(m_dialog.get(), &QProgressDialog::canceled, m_dialog.get(), [this] {
    if (m_stepCancellable.load()) m_cancelRequested = true;
  });
}

TBackupProgress::~TBackupProgress() = default;

bool TBackupProgress::OnInterfaceThread() const {
  return QThread::currentThread() == m_dialog->thread();
}

bool TBackupProgress::Cancelled() const {
  return m_cancellable && m_cancelRequested.load();
}

TDbBackup::TProgress TBackupProgress::Callback() {
  return [this](qint64 done, qint64 total) { return Report(done, total); };
}

bool TBackupProgress::Report(qint64 done, qint64 total) {
  if (OnInterfaceThread()) return ReportHere(done, total);
  m_done = done;
  m_total = total;
  return !Cancelled();
}

bool TBackupProgress::ReportHere(qint64 done, qint64 total) {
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

void TBackupProgress::Stage(const QString& text, bool cancellable) {
  m_stepCancellable = cancellable;
  if (OnInterfaceThread()) {
    ShowStage(text, cancellable);
    return;
  }
  QMutexLocker lock(&m_stageMutex);
  m_stageText = text;
  m_stageCancellable = cancellable;
  m_stageChanged = true;
}

void TBackupProgress::ShowStage(const QString& text, bool cancellable) {
  m_dialog->setLabelText(text.isEmpty() ? m_text : text);
  if (m_cancellable) m_dialog->setCancelButtonText(cancellable ? m_cancelCaption : QString());
}

void TBackupProgress::Refresh() {
  {
    QMutexLocker lock(&m_stageMutex);
    if (m_stageChanged) {
      ShowStage(m_stageText, m_stageCancellable);
      m_stageChanged = false;
    }
  }
  const qint64 total = m_total.load();
  const qint64 done = m_done.load();
  if (total > 0) {
    m_dialog->setMaximum(static_cast<int>(total));
    m_dialog->setValue(static_cast<int>(qMin(done, total)));
  } else if (m_dialog->maximum() != 0) {
    m_dialog->setMaximum(0);
    m_dialog->setValue(0);
  }
}

void TBackupProgress::Run(const std::function<void()>& work) {
  std::exception_ptr error;
  QFutureWatcher<void> watcher;
  QTimer refresh;
  refresh.setInterval(RefreshEveryMs);
  QObject::connect(&refresh, &QTimer::timeout, &watcher, [this] { Refresh(); });
  m_done = 0;
  m_total = 0;

  // Until the dialog shows, the user's input waits (nothing else may start in the middle of the
  // work); from then on the modal dialog keeps it from the other windows and its cancel button
  // answers.
  QEventLoop quiet;
  QEventLoop shown;
  QObject::connect(&watcher, &QFutureWatcher<void>::finished, &quiet, &QEventLoop::quit);
  QObject::connect(&watcher, &QFutureWatcher<void>::finished, &shown, &QEventLoop::quit);
  QTimer showAfter;
  showAfter.setSingleShot(true);
  QObject::connect(&showAfter, &QTimer::timeout, &quiet, &QEventLoop::quit);

  watcher.setFuture(QtConcurrent::run([&work, &error] {
    try {
      work();
    } catch (...) {
      error = std::current_exception();
    }
  }));
  refresh.start();
  if (!m_dialog->isVisible()) {
    showAfter.start(ShowAfterMs);
    quiet.exec(QEventLoop::ExcludeUserInputEvents);
  }
  if (!watcher.isFinished()) {
    Refresh();
    m_dialog->show();
    shown.exec();
  }
  watcher.waitForFinished();
  refresh.stop();
  Refresh();
  if (error) std::rethrow_exception(error);
}
