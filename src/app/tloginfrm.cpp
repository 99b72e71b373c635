#include "app/tloginfrm.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "data/productinfo.h"
#include "data/tlogin.h"
#include "framework/tylcombobox.h"
#include "framework/tyledit.h"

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

  OkBtn1->setAutoDefault(false);
  OkBtn1->setDefault(false);
  edtPassword1->setFocus();
}

bool TLoginFrm::OkQuery() {
  if (TLogin::Attempt(edtLoginId1->currentText().trimmed(), edtPassword1->text())) return true;
  edtPassword1->setFocus();
  edtPassword1->selectAll();
  return false;
}
