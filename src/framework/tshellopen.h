#pragma once

#include <QString>
#include <functional>

class QWidget;

// Opens a file with the program the desktop associates with it (exported files). Answers false
// when no program could be started. Tests install an opener that records the call instead.
bool ShellOpenFile(const QString& fileName);
// Opens an exported file that has just been written. When nothing on the machine opens that kind
// of file, says that the file was saved and where, and that no program to open it was found.
void OpenExportedFile(const QString& fileName);
// The text of that message.
QString NoOpenerText(const QString& fileName);

using TShellOpener = std::function<bool(const QString& fileName)>;
// Installs an opener; an empty one restores the desktop's. Answers the previous one.
TShellOpener SetShellOpener(TShellOpener opener);

// The file-save dialog of the exports: filter in the form "网页文件(*.htm;*.html)", the suffix
// added when the typed name has none. Answers the chosen file, or "" when cancelled.
QString AskSaveFileName(QWidget* parent, const QString& filter, const QString& defaultSuffix,
                        const QString& initialName = QString());
