/*
 * Builds the password dialog and runs the change loop around it. ChangePassword decides from the
 * operator whether a first password is being set, shows the dialog, checks the current password
 * against the operator and saves the new one. OkQuery only compares the fields with each other
 * before the dialog closes. The stored-password check and the save happen after exec returns, so a
 * failure shows a message and the same dialog object is shown again, keeping its typed text.
 */
#include "app/tpasswordchangerfrm.h"

#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "data/eylerror.h"
#include "data/messageservice.h"
#include "framework/tyledit.h"
#include "office/toperator.h"

TPasswordChangerFrm::TPasswordChangerFrm(const QString& loginId, bool firstPassword, QWidget* parent)
    : TADlgFrm(parent), m_firstPassword(firstPassword) {
  setObjectName(QStringLiteral("PasswordChangerFrm"));
  setWindowTitle(QStringLiteral("更改密码"));
  auto* layout = new QVBoxLayout(Body());
  layout->setContentsMargins(0, 0, 0, 0);
  if (firstPassword) {
    auto* note = new QLabel(QStringLiteral("这是 %1 第一次登陆,请为它设置密码.").arg(loginId), Body());
    note->setObjectName(QStringLiteral("lblFirst1"));
    layout->addWidget(note);
  }
  auto* form = new QFormLayout;
  auto edit = [&](const char* name, bool masked) {
    auto* e = new TylEdit(etFree, Body());
    e->setObjectName(QString::fromLatin1(name));
    e->setMinimumWidth(200);
    if (masked) e->setEchoMode(QLineEdit::Password);
    return e;
  };
  edtUserId1 = edit("edtUserId1", false);
  edtUserId1->setText(loginId);
  edtUserId1->setEnabled(false);
  edtPassword1 = edit("edtPassword1", true);
  // With a first password there is no current one to type, so the field is disabled and
  // ChangePassword skips its check.
  edtPassword1->setEnabled(!firstPassword);
  edtNewPassword1 = edit("edtNewPassword1", true);
  edtNewPassword2 = edit("edtNewPassword2", true);
  // Enter moves on from the fields above; in the confirmation, the last one, it confirms.
  edtNewPassword2->SetTabOnEnter(false);
  form->addRow(QStringLiteral("当前用户"), edtUserId1);
  form->addRow(QStringLiteral("当前密码"), edtPassword1);
  form->addRow(QStringLiteral("新密码"), edtNewPassword1);
  form->addRow(QStringLiteral("新密码验证"), edtNewPassword2);
  layout->addLayout(form);
  (firstPassword ? edtNewPassword1 : edtPassword1)->setFocus();
}

bool TPasswordChangerFrm::OkQuery() {
  // A mismatch clears both new fields so both are typed again; returning false keeps the dialog
  // open.
  if (edtNewPassword1->text() != edtNewPassword2->text()) {
    Messages().Ask(QStringLiteral("两次输入的新密码不一样,请确认并重新输入."),
                   IMessageService::TIcon::Information, IMessageService::TButtons::Ok);
    edtNewPassword1->clear();
    edtNewPassword2->clear();
    edtNewPassword1->setFocus();
    return false;
  }
  // Only a first password must be non-empty; a normal change accepts an empty new password when
  // both fields match.
  if (m_firstPassword && edtNewPassword1->text().isEmpty()) {
    ShowInfo(QStringLiteral("新密码不能为空."));
    edtNewPassword1->setFocus();
    return false;
  }
  return true;
}

bool TPasswordChangerFrm::ChangePassword(TOperator& op, QWidget* parent) {
  const bool first = !op.HasPassword();
  TPasswordChangerFrm dialog(op.LoginId, first, parent);
  // The loop leaves only on cancel (false) or on a successful save (true); a wrong current
  // password or an EYlError from SavePassword reopens the dialog.
  for (;;) {
    if (dialog.exec() != QDialog::Accepted) return false;
    if (!first && !op.CheckPassword(dialog.edtPassword1->text())) {
      ShowInfo(QStringLiteral("当前密码验证失败,请确认并重新输入."));
      continue;
    }
    try {
      op.SavePassword(dialog.edtNewPassword1->text());
    } catch (const EYlError& e) {
      ShowInfo(e.Message());
      continue;
    }
    ShowInfo(QStringLiteral("密码更改成功! 下次登陆时请使用新密码."));
    return true;
  }
}
