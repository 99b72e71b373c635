#pragma once

#include <QElapsedTimer>
#include <QString>
#include <memory>

#include "maint/tdbbackup.h"

class QProgressDialog;
class QWidget;

// The progress dialog of long work: a backup, restore or data initialisation (pages copied of a
// local file, a busy bar while a server tool runs) or a statistics computation. It appears when
// the work takes longer than a moment and closes when the object goes out of scope, also after an
// error.
//
// A dialog made with a cancel button lets the user stop the work: from the press on, the
// callback answers false. Such a dialog keeps the whole program waiting while it is shown, so
// that nothing else starts in the middle of the work.
class TBackupProgress {
 public:
  TBackupProgress(QWidget* parent, const QString& text, const QString& cancelCaption = QString());
  ~TBackupProgress();
  TBackupProgress(const TBackupProgress&) = delete;
  TBackupProgress& operator=(const TBackupProgress&) = delete;

  // Answers true to go on, false once cancelled.
  TDbBackup::TProgress Callback();
  bool Cancelled() const;
  QProgressDialog* Dialog() const { return m_dialog.get(); }

 private:
  bool Report(qint64 done, qint64 total);

  std::unique_ptr<QProgressDialog> m_dialog;
  bool m_cancellable = false;
  QElapsedTimer m_sinceEvents;
};
