/*
 * Opens exported files through a replaceable opener, falling back to the desktop's file
 * association, and asks for save names with a Qt save dialog. The opener is one function-local
 * static, shared by ShellOpenFile and SetShellOpener.
 */
#include "framework/tshellopen.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

#include "data/messageservice.h"

namespace {

TShellOpener& InstalledOpener() {
  static TShellOpener opener;
  return opener;
}

}  // namespace

bool ShellOpenFile(const QString& fileName) {
  // An empty std::function tests false, so the desktop path is taken until a non-empty opener is
  // installed.
  if (const TShellOpener& opener = InstalledOpener()) return opener(fileName);
  return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(fileName).absoluteFilePath()));
}

QString NoOpenerText(const QString& fileName) {
  return QStringLiteral("文件已保存到:\r\n%1\r\n\r\n本机没有找到可以打开这种文件的程序, 请用其他程序打开它.")
      .arg(QDir::toNativeSeparators(QFileInfo(fileName).absoluteFilePath()));
}

void OpenExportedFile(const QString& fileName) {
  if (!ShellOpenFile(fileName)) ShowInfo(NoOpenerText(fileName));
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
  // With no suggested name the dialog starts in the user's documents folder; otherwise selectFile
  // puts the suggested name, and any folder in it, into the dialog.
  if (initialName.isEmpty())
    dialog.setDirectory(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
  else
    dialog.selectFile(initialName);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return QDir::toNativeSeparators(dialog.selectedFiles().constFirst());
}
