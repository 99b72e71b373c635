/*
 * Keeps windows painting during long work in two ways: WaitForWorker spins a local event loop
 * while a worker thread runs, and TStatementProgress runs waiting events from the database's
 * per-statement hook on this thread. Both hold back their progress dialog until ShowAfterMs has
 * passed. WaitForWorker excludes user input only until its dialog shows, while TStatementProgress
 * excludes it throughout.
 */
#include "framework/treadprogress.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProgressDialog>
#include <QTimer>

#include "data/tbackgroundread.h"
#include "data/tdatabase.h"

namespace {

// How long work runs before the dialog shows, and how often its status is brought up to date.
constexpr int ShowAfterMs = 300;
constexpr int UpdateEveryMs = 100;

}  // namespace

bool WaitForWorker(QWidget* parent, const QString& title, const QString& text,
                   const std::function<bool()>& finished, const std::function<QString()>& status,
                   const std::function<void()>& cancel) {
  bool cancelled = false;
  // A range of 0 to 0 makes the bar a busy indicator with no percentage.
  QProgressDialog dialog(text, QStringLiteral("取消"), 0, 0, parent);
  dialog.setWindowTitle(title);
  dialog.setWindowModality(Qt::ApplicationModal);
  dialog.setAutoClose(false);
  dialog.setAutoReset(false);
  dialog.setMinimumDuration(0);
  dialog.setMinimumWidth(320);
  dialog.hide();
  // Cancelling sets the flag the loop checks, so WaitForWorker returns at once without waiting for
  // finished().
  QObject::connect(&dialog, &QProgressDialog::canceled, &dialog, [&] {
    cancelled = true;
    cancel();
  });
  // Wakes the loop below regularly: the workers signal nothing while they run.
  QTimer tick;
  tick.setInterval(UpdateEveryMs);
  QObject::connect(&tick, &QTimer::timeout, &dialog, [&] {
    const QString line = status ? status() : QString();
    dialog.setLabelText(line.isEmpty() ? text : text + u'\n' + line);
  });
  tick.start();
  QElapsedTimer since;
  since.start();
  QEventLoop loop;
  while (!cancelled && !finished()) {
    if (!dialog.isVisible() && since.elapsed() >= ShowAfterMs) dialog.show();
    // WaitForMoreEvents sleeps until an event arrives, and the tick supplies one every 100 ms, so
    // finished() is polled at least that often.
    loop.processEvents(QEventLoop::WaitForMoreEvents |
                       (dialog.isVisible() ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents));
  }
  return !cancelled;
}

int RunReadWithProgress(QWidget* parent, TBackgroundRead& read, const QString& text) {
  bool done = false;
  // Done sets the flag that finished() reports to the loop in WaitForWorker.
  QObject::connect(&read, &TBackgroundRead::Done, &read, [&done] { done = true; });
  WaitForWorker(
      parent, QStringLiteral("请稍候"), text, [&done] { return done; },
      [&read] {
        return read.RowsRead() > 0 ? QStringLiteral("已读取 %1 行").arg(read.RowsRead()) : QString();
      },
      [&read] { read.Cancel(); });
  // The wait's own answer is dropped; the caller learns the outcome from Adopt.
  return read.Adopt();
}

namespace {

// How often the statement hook lets waiting events run.
constexpr qint64 EventsEveryMs = 40;

qint64 MonotonicMs() {
  static QElapsedTimer clock;
  // One clock shared by every TStatementProgress, started at the first call; its readings are only
  // compared with each other.
  if (!clock.isValid()) clock.start();
  return clock.elapsed();
}

}  // namespace

TStatementProgress::TStatementProgress(QWidget* parent, const QString& text)
    : m_parent(parent), m_text(text), m_started(MonotonicMs()), m_lastEvents(m_started) {
  // The destructor clears the hook again rather than restoring an earlier one.
  TheDatabase().SetStatementHook([this] { Beat(); });
}

TStatementProgress::~TStatementProgress() {
  TheDatabase().SetStatementHook({});
  delete m_dialog;
}

void TStatementProgress::Beat() {
  const qint64 now = MonotonicMs();
  // A statement within 40 ms of the last event run returns at once, so a bill of thousands of
  // lines costs little per statement.
  if (now - m_lastEvents < EventsEveryMs) return;
  m_lastEvents = now;
  if (!m_dialog && now - m_started >= ShowAfterMs) {
    m_dialog = new QProgressDialog(m_text, QString(), 0, 0, m_parent);
    m_dialog->setWindowTitle(QStringLiteral("请稍候"));
    m_dialog->setWindowModality(Qt::ApplicationModal);
    m_dialog->setCancelButton(nullptr);
    m_dialog->setMinimumDuration(0);
    m_dialog->setMinimumWidth(320);
    m_dialog->setAutoClose(false);
    m_dialog->setAutoReset(false);
    m_dialog->show();
  }
  // User input stays queued, so nothing else starts before the transaction ends.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
