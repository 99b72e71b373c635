/*
 * Builds the data-clearing dialog: two radio buttons choose the narrow or the wide scope, each
 * with a note listing what it removes, and a red warning. On OK, OkQuery checks that a scope is
 * chosen and asks for confirmation. It then runs TDataClearer::Clear under a backup progress
 * window, and Restart closes the main window and launches the program again. The relauncher is
 * kept in a function-local static that SetRestarter swaps; when none is set, a detached QProcess
 * of the same executable is used.
 */
#include "forms/tcleardatafrm.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>

#include "data/eylerror.h"
#include "data/messageservice.h"
#include "forms/tbackupprogress.h"
#include "maint/tdataclearer.h"

namespace {

// The function-local static exists from first use for the rest of the program and stays empty
// until SetRestarter installs a function.
TClearDataFrm::TRestarter& InstalledRestarter() {
  static TClearDataFrm::TRestarter restarter;
  return restarter;
}

bool StartAgain() {
  // An installed restarter takes precedence; the executable is relaunched with no arguments only
  // when none is installed.
  if (const auto& r = InstalledRestarter()) return r();
  return QProcess::startDetached(QCoreApplication::applicationFilePath(), {});
}

// Indented, word-wrapped, greyed-out label used for the explanation under each radio button.
QLabel* Note(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setWordWrap(true);
  label->setIndent(20);
  label->setEnabled(false);
  return label;
}

}  // namespace

TClearDataFrm::TClearDataFrm(QWidget* parent) : TADlgFrm(parent) {
  setObjectName(QStringLiteral("ClearDataFrm"));
  setWindowTitle(QStringLiteral("数据清理"));
  OkBtn1->setText(QStringLiteral("确定"));
  Label1 = new QLabel(QStringLiteral("请选择清除范围:"), Body());
  RadioButton1 = new QRadioButton(QStringLiteral("仅明细数据，包括："), Body());
  RadioButton2 = new QRadioButton(QStringLiteral("全部业务数据，包括："), Body());
  RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
  RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
  Label4 = new QLabel(QStringLiteral("警告："), Body());
  Label4->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
  Label5 = new QLabel(QStringLiteral("数据清除之后将不可恢复！"), Body());
  Label5->setStyleSheet(QStringLiteral("color: darkred; font-weight: bold;"));

  auto* grid = new QGridLayout(Body());
  grid->setContentsMargins(0, 0, 0, 0);
  grid->addWidget(Label1, 0, 0, 1, 2);
  grid->addWidget(RadioButton1, 1, 0, 1, 2);
  grid->addWidget(Note(QStringLiteral("收费单、抄表记录、公摊记录、收款单。"), Body()), 2, 0, 1, 2);
  grid->addWidget(RadioButton2, 3, 0, 1, 2);
  grid->addWidget(Note(QStringLiteral("明细数据之外，还有小区、楼宇、房间、业主、住户、收费项目及价格、"
                                      "表计及其分摊房间。\n操作员、设置、报表、选项、公司信息保留不变。"),
                       Body()),
                  4, 0, 1, 2);
  grid->addWidget(Label4, 5, 0);
  grid->addWidget(Label5, 5, 1);
  grid->setColumnStretch(1, 1);
  Body()->setMinimumWidth(420);
  // Neither scope is chosen when the dialog opens.
  CancelBtn1->setFocus();
}

// Returns the restarter it replaces, so a caller can put it back afterwards.
TClearDataFrm::TRestarter TClearDataFrm::SetRestarter(TRestarter restarter) {
  TRestarter previous = InstalledRestarter();
  InstalledRestarter() = std::move(restarter);
  return previous;
}

bool TClearDataFrm::OkQuery() {
  if (!RadioButton1->isChecked() && !RadioButton2->isChecked()) {
    ShowInfo(QStringLiteral("必须选择要清除的数据范围!"));
    return false;
  }
  if (!ConfirmDelete(QStringLiteral("所选中的数据"))) return false;
  const auto scope = RadioButton1->isChecked() ? TDataClearer::Narrow : TDataClearer::Wide;
  try {
    TBackupProgress progress(this, QStringLiteral("正在备份并清除数据,请稍候..."));
    TDataClearer::Clear(scope, progress.Callback());
  } catch (const EYlError& e) {
    // Nothing was deleted; the dialog closes.
    ShowInfo(e.Message());
    reject();
    return false;
  }
  // Reached only when Clear returned without throwing.
  Restart();
  return true;
}

void TClearDataFrm::Restart() {
  ShowInfo(QStringLiteral("操作已完成,软件将需要重新启动!"));
  if (QWidget* main = MainForm()) main->close();
  if (!StartAgain()) ShowInfo(QStringLiteral("数据已经清除,但软件未能自动重新启动,请手动重新启动本软件."));
}

void TClearDataFrm::OpenClearData(QWidget* parent) {
  TClearDataFrm dialog(parent);
  dialog.exec();
}
