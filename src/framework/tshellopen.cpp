#include "framework/tshellopen.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

namespace {

TShellOpener& InstalledOpener() {
  static TShellOpener opener;
  return opener;
}

}  // namespace

bool ShellOpenFile(const QString& fileName) {
  if (const TShellOpener& opener = InstalledOpener()) return opener(fileName);
  return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(fileName).absoluteFilePath()));
}

TShellOpener SetShellOpener(TShellOpener opener) {
  TShellOpener previous = InstalledOpener();
  InstalledOpener() = std::move(opener);
  return previous;
}

QString AskSaveFileName(QWidget* parent, const QString& filter, const QString& defaultSuffix,
                        const QString& initialName) {
  QFileDialog dialog(parent);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilter(filter);
  dialog.setDefaultSuffix(defaultSuffix);
  if (initialName.isEmpty())
    dialog.setDirectory(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
  else
    dialog.selectFile(initialName);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return QDir::toNativeSeparators(dialog.selectedFiles().constFirst());
}
