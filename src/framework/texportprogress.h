#pragma once

#include <QString>
#include <functional>

#include "office/tdataexport.h"

class QWidget;

// Runs an export writer on a worker thread under a progress dialog with a cancel button, while
// the windows keep painting. The writer gets a progress callback to call every few hundred rows.
// Answers true when the file was written completely. A cancel leaves no file of this export
// behind (also when the writer had just finished it) and an earlier file as it was, unless the
// writer had already replaced it; an error the writer raises is raised
// again here, in the caller's thread. The data set must stay as it is while the writer reads it:
// the dialog keeps the user from changing it.
bool RunExport(QWidget* parent, int rows, const QString& fileName,
               const std::function<void(const TDataExport::TProgress&)>& write);
