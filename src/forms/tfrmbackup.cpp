/*
 * Edits the automatic backup settings and runs an immediate backup or restore. The constructor
 * builds the plan radios with ids 0 to 3, the folder input with its picker, and the two action
 * buttons, then loads the stored settings into them. OK saves the plan and the normalised folder
 * through OkQuery. The backup and restore buttons each ask for a file, run the database call under
 * a progress dialog and report the outcome, apart from OK. An EYlError is shown as a message and
 * stops that step.
 */
#include "forms/tfrmbackup.h"

#include <QButtonGroup>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "data/eylerror.h"
#include "data/messageservice.h"
#include "data/tconfiger.h"
#include "forms/maintresources.h"
#include "forms/tbackupprogress.h"
#include "framework/commandguard.h"
#include "framework/tpictures.h"
#include "framework/tyledit.h"
#include "maint/tbackupsettings.h"
#include "maint/tdbbackup.h"

namespace {
const QString FileFilter = QStringLiteral("备份文件(*.bak);;所有文件(*)");
}

TFrmBackup::TFrmBackup(QWidget* parent) : TADlgFrm(parent) {
  setObjectName(QStringLiteral("FrmBackup"));
  setWindowTitle(QStringLiteral("备份设置与恢复"));
  InitMaintResources();

  auto* picture = new QLabel(Body());
  picture->setObjectName(QStringLiteral("Image1"));
  picture->setPixmap(TPictures::BuiltIn(QStringLiteral(":/maint/backup.svg"), QSize(64, 96)));
  picture->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
  picture->setMinimumWidth(80);

  RadioGroup1 = new QGroupBox(QStringLiteral("备份计划"), Body());
  RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
  m_plans = new QButtonGroup(this);
  auto* plans = new QVBoxLayout(RadioGroup1);
  // Each caption's index becomes its button id and the stored plan id, so this order must match
  // the saved TypeId values.
  const char* captions[] = {"不备份", "每次系统退出时备份", "每周星期一备份", "每月一号备份"};
  for (int i = 0; i < 4; ++i) {
    auto* radio = new QRadioButton(QString::fromUtf8(captions[i]), RadioGroup1);
    radio->setObjectName(QStringLiteral("rbPlan%1").arg(i));
    m_plans->addButton(radio, i);
    plans->addWidget(radio);
  }

  GroupBox1 = new QGroupBox(QStringLiteral("备份目录"), Body());
  GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
  edtBackDir1 = new TylEdit(GroupBox1);
  edtBackDir1->setObjectName(QStringLiteral("edtBackDir1"));
  edtBackDir1->setMinimumWidth(300);
  // The placeholder shows the home folder, which StartFolder falls back to when the input is
  // empty.
  edtBackDir1->setPlaceholderText(QDir::toNativeSeparators(HomeFolder()));
  Button2 = new QPushButton(QStringLiteral("..."), GroupBox1);
  Button2->setObjectName(QStringLiteral("Button2"));
  Button2->setFixedWidth(32);
  Label1 = new QLabel(QStringLiteral("注意：这里指的是数据库所在机器的目录."), GroupBox1);
  Label1->setObjectName(QStringLiteral("Label1"));
  auto* folder = new QVBoxLayout(GroupBox1);
  auto* line = new QHBoxLayout;
  line->addWidget(edtBackDir1, 1);
  line->addWidget(Button2);
  folder->addLayout(line);
  folder->addWidget(Label1);

  Button3 = new QPushButton(QStringLiteral("备份"), Body());
  Button1 = new QPushButton(QStringLiteral("恢复"), Body());
  Button3->setObjectName(QStringLiteral("Button3"));
  Button1->setObjectName(QStringLiteral("Button1"));
  auto* now = new QHBoxLayout;
  now->addStretch(1);
  now->addWidget(Button3);
  now->addWidget(Button1);

  auto* right = new QVBoxLayout;
  right->addWidget(RadioGroup1);
  right->addWidget(GroupBox1);
  right->addLayout(now);
  auto* layout = new QHBoxLayout(Body());
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(picture);
  layout->addLayout(right, 1);

  connect(Button2, &QPushButton::clicked, this, Guarded([this] { PickFolder(); }));
  connect(Button3, &QPushButton::clicked, this, Guarded([this] { Backup(); }));
  connect(Button1, &QPushButton::clicked, this, Guarded([this] { Restore(); }));

  TBackupSettings settings;
  settings.Load();
  // SetPlan always checks some radio, falling back to plan 0, so Plan() below names a button that
  // exists and can take focus.
  SetPlan(settings.TypeId);
  edtBackDir1->setText(settings.BackDir);
  m_plans->button(Plan())->setFocus();
}

int TFrmBackup::Plan() const {
  // checkedId is -1 when no radio is checked; clamping makes that read as plan 0, "不备份".
  return qMax(0, m_plans->checkedId());
}

void TFrmBackup::SetPlan(int typeId) {
  QAbstractButton* b = m_plans->button(typeId);
  (b ? b : m_plans->button(0))->setChecked(true);
}

bool TFrmBackup::OkQuery() {
  TBackupSettings settings;
  settings.TypeId = Plan();
  settings.BackDir = TBackupSettings::NormalizedDir(edtBackDir1->text());
  try {
    settings.Save();
  } catch (const EYlError& e) {
    // Returning false after a failed save keeps the dialog open with the user's choices intact.
    ShowInfo(e.Message());
    return false;
  }
  // After a successful save the input shows the normalised folder that was stored.
  edtBackDir1->setText(settings.BackDir);
  return true;
}

QString TFrmBackup::StartFolder() const {
  const QString typed = edtBackDir1->text().trimmed();
  // A path that is not an existing directory, such as a mistyped one, makes the dialogs start in
  // the home folder.
  return !typed.isEmpty() && QFileInfo(typed).isDir() ? typed : HomeFolder();
}

void TFrmBackup::PickFolder() {
  QFileDialog dialog(this, QStringLiteral("选择目录"), StartFolder());
  dialog.setObjectName(QStringLiteral("DirPickerFrm"));
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setOption(QFileDialog::ShowDirsOnly, true);
  dialog.setLabelText(QFileDialog::LookIn, QStringLiteral("请选择备份目录"));
  // Cancelling or selecting nothing leaves the folder input unchanged.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  edtBackDir1->setText(
      TBackupSettings::NormalizedDir(QDir::toNativeSeparators(dialog.selectedFiles().constFirst())));
}

QString TFrmBackup::AskFile(bool save) {
  QFileDialog dialog(this, save ? QStringLiteral("备份") : QStringLiteral("恢复"), StartFolder(), FileFilter);
  dialog.setObjectName(save ? QStringLiteral("SaveDialog1") : QStringLiteral("OpenDialog1"));
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  // In the save dialog a name typed without an extension gets ".bak" appended.
  dialog.setDefaultSuffix(QStringLiteral("bak"));
  // An empty string means the user cancelled; Backup and Restore return on it without doing
  // anything.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return QDir::toNativeSeparators(dialog.selectedFiles().constFirst());
}

void TFrmBackup::Backup() {
  const QString file = AskFile(true);
  if (file.isEmpty()) return;
  try {
    // The progress dialog lives only inside the try block, so it is destroyed before any message
    // box appears.
    TBackupProgress progress(this, QStringLiteral("正在备份数据,请稍候..."), QStringLiteral("取消"));
    TDbBackup::BackupDatabase(file, progress);
  } catch (const EYlError& e) {
    ShowInfo(e.Message());
    return;
  }
  ShowInfo(QStringLiteral("备份操作执行成功!"));
}

void TFrmBackup::Restore() {
  const QString file = AskFile(false);
  if (file.isEmpty()) return;
  // Confirmation is asked only after a file is chosen, so cancelling the file dialog asks nothing.
  if (!ConfirmWarning(QStringLiteral("\r\n您确定要进行数据恢复操作吗?\t"))) return;
  QString kept;
  try {
    TBackupProgress progress(this, QStringLiteral("正在恢复数据,请稍候..."), QStringLiteral("取消"));
    // RestoreDatabase returns where the data from before the restore was kept, and the success
    // message reports that location.
    kept = TDbBackup::RestoreDatabase(file, progress);
  } catch (const EYlError& e) {
    ShowInfo(e.Message());
    return;
  }
  ShowInfo(QStringLiteral("恢复操作执行成功!\r\n恢复前的数据已保存在 %1").arg(kept));
}

void TFrmBackup::OpenBackupSettings(QWidget* parent) {
  TFrmBackup dialog(parent);
  dialog.exec();
}
