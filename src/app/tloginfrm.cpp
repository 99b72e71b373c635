/*
 * Builds the login dialog: a white banner with the product title, a form with an editable
 * login-name combo and a masked password field, and a link-styled button that opens the connection
 * settings. OkQuery is the dialog's check before OK closes it, and it hands the trimmed name and
 * the password to TLogin::Attempt. The settings button instead rejects the dialog after asking for
 * a restart, which TmainFrm::Login reads through ProgramRestartRequested.
 */
#include "app/tloginfrm.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/restartrequest.h"
#include "app/tdbconfigfrm.h"
#include "data/productinfo.h"
#include "framework/commandguard.h"
#include "framework/tylcombobox.h"
#include "framework/tyledit.h"
#include "office/tlogin.h"

TLoginFrm::TLoginFrm(QWidget* parent) : TADlgFrm(parent) {
  setObjectName(QStringLiteral("LoginFrm"));
  setWindowTitle(QStringLiteral("登陆"));
  // No title-bar buttons: the dialog is left by OK or Cancel.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  SetPosition(poScreenCenter);

  auto* layout = new QVBoxLayout(Body());
  layout->setContentsMargins(0, 0, 0, 0);
  auto* banner = new QWidget(Body());
  banner->setObjectName(QStringLiteral("Banner"));
  banner->setAttribute(Qt::WA_StyledBackground);
  banner->setStyleSheet(QStringLiteral("#Banner { background: #ffffff; border-bottom: 1px solid #b7c9de; }"));
  auto* bannerLayout = new QVBoxLayout(banner);
  auto* title = new QLabel(QString::fromUtf16(ProductInfo::Title), banner);
  QFont bold = title->font();
  bold.setBold(true);
  bold.setPointSizeF(bold.pointSizeF() * 1.4);
  title->setFont(bold);
  bannerLayout->addWidget(title);
  bannerLayout->addWidget(new QLabel(QStringLiteral("请输入您的用户名和密码:"), banner));
  layout->addWidget(banner);

  auto* form = new QFormLayout;
  form->setContentsMargins(24, 12, 24, 4);
  edtLoginId1 = new TylComboBox(Body(), true);
  edtLoginId1->setObjectName(QStringLiteral("edtLoginId1"));
  edtLoginId1->setMinimumWidth(220);
  edtLoginId1->addItems(TLogin::LoginNames());
  // Adding items to an empty combo selects the first one; clearing the index first keeps the edit
  // text as the initial login id, even when that id is not among the listed names.
  edtLoginId1->setCurrentIndex(-1);
  edtLoginId1->setEditText(TLogin::InitialLoginId());
  edtPassword1 = new TylEdit(etFree, Body());
  edtPassword1->setObjectName(QStringLiteral("edtPassword1"));
  edtPassword1->setEchoMode(QLineEdit::Password);
  // Enter in the password presses OK.
  edtPassword1->SetTabOnEnter(false);
  connect(edtPassword1, &QLineEdit::returnPressed, this, &TLoginFrm::accept);
  auto* loginLabel = new QLabel(QStringLiteral("用户名(&U)"), Body());
  loginLabel->setBuddy(edtLoginId1);
  auto* passwordLabel = new QLabel(QStringLiteral("密码(&P)"), Body());
  passwordLabel->setBuddy(edtPassword1);
  form->addRow(loginLabel, edtLoginId1);
  form->addRow(passwordLabel, edtPassword1);
  layout->addLayout(form);

  // The connection settings are reachable before logging in: a workstation that should use the
  // office's server is switched over here.
  auto* connection = new QHBoxLayout;
  connection->setContentsMargins(24, 0, 24, 0);
  connection->addStretch(1);
  btnDBConfig1 = new QPushButton(QStringLiteral("数据库连接设置..."), Body());
  btnDBConfig1->setObjectName(QStringLiteral("btnDBConfig1"));
  // Not auto-default, so Enter in a field never presses this button.
  btnDBConfig1->setAutoDefault(false);
  btnDBConfig1->setFlat(true);
  btnDBConfig1->setCursor(Qt::PointingHandCursor);
  btnDBConfig1->setStyleSheet(QStringLiteral("QPushButton { color: #1b5498; text-decoration: underline; }"));
  connection->addWidget(btnDBConfig1);
  layout->addLayout(connection);
  // EditSettings is true only when new settings were saved and the user asked for a restart; the
  // dialog is then rejected, not accepted, so no login takes place.
  connect(btnDBConfig1, &QPushButton::clicked, this, Guarded([this] {
            if (!TDBConfigFrm::EditSettings(this)) return;
            RequestProgramRestart();
            reject();
          }));

  // With OK neither default nor auto-default, Enter does not reach OK through the default-button
  // rule; the password's returnPressed connection above is the path.
  OkBtn1->setAutoDefault(false);
  OkBtn1->setDefault(false);
  // The name is already filled in, so typing starts in the password.
  edtPassword1->setFocus();
}

bool TLoginFrm::OkQuery() {
  // Only the login name is trimmed; the password is passed exactly as typed.
  if (TLogin::Attempt(edtLoginId1->currentText().trimmed(), edtPassword1->text())) return true;
  // After a failed attempt, the selected password is replaced by the next keystroke.
  edtPassword1->setFocus();
  edtPassword1->selectAll();
  return false;
}
