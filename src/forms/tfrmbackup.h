#pragma once

#include "framework/tadlgfrm.h"

class QButtonGroup;
class QGroupBox;
class QLabel;
class QPushButton;
class TylEdit;

// The backup dialog ("备份设置与恢复"): the plan and folder of the automatic backup (stored by
// OK), an immediate backup and a restore (both act at once, whatever OK does later).
class TFrmBackup : public TADlgFrm {
  Q_OBJECT

 public:
  explicit TFrmBackup(QWidget* parent = nullptr);

  int Plan() const;
  void SetPlan(int typeId);

  // "...": picks the folder of the automatic backup.
  void PickFolder();
  // "备份": backs up to a file chosen in the backup folder.
  void Backup();
  // "恢复": restores from a file chosen in the backup folder after a warning.
  void Restore();

  // The facade command "备份与恢复" (right 10005).
  static void OpenBackupSettings(QWidget* parent = nullptr);

  QGroupBox* RadioGroup1 = nullptr;
  QGroupBox* GroupBox1 = nullptr;
  TylEdit* edtBackDir1 = nullptr;
  QPushButton* Button2 = nullptr;
  QLabel* Label1 = nullptr;
  QPushButton* Button3 = nullptr;
  QPushButton* Button1 = nullptr;

 protected:
  bool OkQuery() override;

 private:
  // The folder the file dialogs start in: the typed one when it exists, else the home folder.
  QString StartFolder() const;
  QString AskFile(bool save);

  QButtonGroup* m_plans = nullptr;
};
