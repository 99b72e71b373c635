#pragma once

#include <QString>

// The error log of the program: "ylfms-error.log" in the home folder, readable by its owner
// only. Driver texts and SQL of failures go here, never into a message box.
QString ErrorLogPath();
// Appends one entry: the time, what the program was doing, and the technical detail.
void LogError(const QString& what, const QString& detail);
