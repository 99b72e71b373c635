#pragma once

#include <QString>
#include <memory>

#include "maint/tdbbackup.h"

class QProgressDialog;
class QWidget;

// The progress dialog of a backup, restore or data initialisation: pages copied of a local
// file, a busy bar while a server tool runs. It appears when the work takes longer than a moment
// and closes when the object goes out of scope, also after an error.
class TBackupProgress {
 public:
  TBackupProgress(QWidget* parent, const QString& text);
  ~TBackupProgress();
  TBackupProgress(const TBackupProgress&) = delete;
  TBackupProgress& operator=(const TBackupProgress&) = delete;

  TDbBackup::TProgress Callback();

 private:
  std::unique_ptr<QProgressDialog> m_dialog;
};
