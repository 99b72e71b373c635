#pragma once

#include <QElapsedTimer>
#include <QMutex>
#include <QString>
#include <atomic>
#include <memory>

#include "maint/tdbbackup.h"

class QProgressDialog;
class QWidget;

// The progress dialog of long work: a backup, restore or data initialisation (pages copied of a
// local file, a busy bar while a server tool runs or a lock is awaited) or a statistics
// computation. It appears when the work takes longer than a moment and closes when the object goes
// out of scope, also after an error.
//
// Two ways to use it:
// - Callback() for work done on the interface thread, which reports as it goes; the dialog is
//   kept up to date from the reports.
// - As the monitor of a backup or restore: Run hands the long parts to a thread of Qt's pool
//   (QtConcurrent) and keeps the windows painting while they run; reports and steps from that
//   thread reach the dialog through a timer.
//
// A dialog made with a cancel button lets the user stop the work: from the press on, the
// callback answers false (except during a step that cannot be stopped, when the button is
// hidden). Such a dialog keeps the whole program waiting while it is shown, so that nothing else
// starts in the middle of the work.
class TBackupProgress : public TBackupMonitor {
 public:
  TBackupProgress(QWidget* parent, const QString& text, const QString& cancelCaption = QString());
  ~TBackupProgress() override;
  TBackupProgress(const TBackupProgress&) = delete;
  TBackupProgress& operator=(const TBackupProgress&) = delete;

  // Answers true to go on, false once cancelled. For work on the interface thread.
  TDbBackup::TProgress Callback();
  bool Cancelled() const;
  QProgressDialog* Dialog() const { return m_dialog.get(); }

  bool Report(qint64 done, qint64 total) override;
  void Stage(const QString& text, bool cancellable) override;
  void Run(const std::function<void()>& work) override;

 private:
  bool OnInterfaceThread() const;
  bool ReportHere(qint64 done, qint64 total);
  // Brings the dialog up to what the work last reported.
  void Refresh();
  void ShowStage(const QString& text, bool cancellable);

  std::unique_ptr<QProgressDialog> m_dialog;
  QString m_text;  // shown for a step without a text of its own
  QString m_cancelCaption;
  bool m_cancellable = false;
  QElapsedTimer m_sinceEvents;

  // Written by the working thread, read by the timer on the interface thread.
  std::atomic<qint64> m_done{0};
  std::atomic<qint64> m_total{0};
  std::atomic<bool> m_cancelRequested{false};
  std::atomic<bool> m_stepCancellable{true};
  QMutex m_stageMutex;
  QString m_stageText;
  bool m_stageCancellable = true;
  bool m_stageChanged = false;
};
