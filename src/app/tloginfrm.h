#pragma once

#include "framework/tadlgfrm.h"

class QPushButton;
class TylComboBox;
class TylEdit;

// The login dialog: the login name (the last one used, or "sa") and the password. OK logs in
// when they match; otherwise the dialog stays open with the password selected, without a message.
class TLoginFrm : public TADlgFrm {
  Q_OBJECT

 public:
  explicit TLoginFrm(QWidget* parent = nullptr);

  TylComboBox* edtLoginId1 = nullptr;
  TylEdit* edtPassword1 = nullptr;
  // "数据库连接设置...": the connection settings; saved new settings end the login so the program
  // can start again with them.
  QPushButton* btnDBConfig1 = nullptr;

 protected:
  bool OkQuery() override;
};
