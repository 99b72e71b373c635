#include "forms/tcompanyinfofrm.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "maint/tcompany.h"

TCompanyInfoFrm::TCompanyInfoFrm(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("公司信息"));
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

  auto edit = [this](const char* name) {
    auto* e = new QLineEdit(this);
    e->setObjectName(QString::fromLatin1(name));
    return e;
  };
  m_company = edit("EdtCompany1");
  m_manager = edit("EdtLawMan1");
  m_tel = edit("EdtTel1");
  m_fax = edit("EdtFax1");
  m_address = edit("EdtAddress1");
  m_zip = edit("edtZip1");
  m_profile = new QPlainTextEdit(this);
  m_profile->setObjectName(QStringLiteral("MemIntrol1"));
  m_profile->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  m_profile->setTabChangesFocus(true);

  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("企业名称"), m_company);
  form->addRow(QStringLiteral("负责人"), m_manager);
  form->addRow(QStringLiteral("联系电话"), m_tel);
  form->addRow(QStringLiteral("传真号码"), m_fax);
  form->addRow(QStringLiteral("地址"), m_address);
  form->addRow(QStringLiteral("邮编"), m_zip);
  form->addRow(QStringLiteral("公司简介"), m_profile);

  m_ok = new QPushButton(QStringLiteral("确定(&O)"), this);
  m_ok->setObjectName(QStringLiteral("btnOk1"));
  m_ok->setDefault(true);
  m_cancel = new QPushButton(QStringLiteral("取消"), this);
  m_cancel->setObjectName(QStringLiteral("btnCancel1"));
  m_help = new QPushButton(QStringLiteral("帮助"), this);
  m_help->setObjectName(QStringLiteral("btnHelp1"));
  m_help->setEnabled(false);
  m_help->setToolTip(QStringLiteral("帮助尚未提供"));
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(m_ok);
  buttons->addWidget(m_cancel);
  buttons->addWidget(m_help);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addLayout(buttons);

  connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
  setTabOrder(m_company, m_manager);
  setTabOrder(m_manager, m_tel);
  setTabOrder(m_tel, m_fax);
  setTabOrder(m_fax, m_address);
  setTabOrder(m_address, m_zip);
  setTabOrder(m_zip, m_profile);
  setTabOrder(m_profile, m_ok);
  setTabOrder(m_ok, m_cancel);
  resize(460, 400);
}

void TCompanyInfoFrm::SetValues(const TCompany& company) {
  m_company->setText(company.CompanyName);
  m_manager->setText(company.Manager);
  m_tel->setText(company.Tel);
  m_fax->setText(company.Fax);
  m_address->setText(company.Address);
  m_zip->setText(company.Zip);
  m_profile->setPlainText(company.Profile);
}

void TCompanyInfoFrm::GetValues(TCompany& company) const {
  company.CompanyName = m_company->text();
  company.Manager = m_manager->text();
  company.Tel = m_tel->text();
  company.Fax = m_fax->text();
  company.Address = m_address->text();
  company.Zip = m_zip->text();
  company.Profile = m_profile->toPlainText();
}

void TCompanyInfoFrm::SetReadOnly(bool readOnly) {
  for (QLineEdit* e : {m_company, m_manager, m_tel, m_fax, m_address, m_zip}) e->setReadOnly(readOnly);
  m_profile->setReadOnly(readOnly);
  m_ok->setEnabled(!readOnly);
  m_ok->setDefault(!readOnly);
  m_cancel->setDefault(readOnly);
}

bool TCompanyInfoFrm::Edit(TCompany& company, bool readOnly, QWidget* parent) {
  TCompanyInfoFrm dialog(parent);
  dialog.SetReadOnly(readOnly);
  return company.Edit([&](TCompany& shown) {
    dialog.SetValues(shown);
    if (dialog.exec() != QDialog::Accepted) return false;
    dialog.GetValues(shown);
    return true;
  });
}
