#pragma once

#include <memory>

#include "data/tdataexport.h"

class QProgressDialog;
class QWidget;

// The progress dialog of an export. It appears only for exports of many rows that take longer
// than a moment, and closes when the object goes out of scope, also after an error.
class TExportProgress {
 public:
  TExportProgress(QWidget* parent, int rows);
  ~TExportProgress();
  TExportProgress(const TExportProgress&) = delete;
  TExportProgress& operator=(const TExportProgress&) = delete;

  TDataExport::TProgress Callback();

 private:
  std::unique_ptr<QProgressDialog> m_dialog;
};
