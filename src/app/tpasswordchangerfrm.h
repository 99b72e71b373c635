#pragma once

#include "framework/tadlgfrm.h"

class TOperator;
class TylEdit;

// The password change of the current operator: the current password and the new one twice. For
// an operator without a password yet (a new database's "sa") it sets the first one: no current
// password, and the new one may not be empty.
class TPasswordChangerFrm : public TADlgFrm {
  Q_OBJECT

 public:
  TPasswordChangerFrm(const QString& loginId, bool firstPassword, QWidget* parent = nullptr);

  // Runs the change for op: shows the dialog until the change is saved (true) or cancelled.
  static bool ChangePassword(TOperator& op, QWidget* parent = nullptr);

  TylEdit* edtUserId1 = nullptr;
  TylEdit* edtPassword1 = nullptr;
  TylEdit* edtNewPassword1 = nullptr;
  TylEdit* edtNewPassword2 = nullptr;

 protected:
  bool OkQuery() override;

 private:
  bool m_firstPassword;
};
