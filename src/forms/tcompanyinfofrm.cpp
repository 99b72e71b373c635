/*
 * Builds the company dialog and connects it to the facade. Edit runs the dialog inside
 * TCompany::Edit: the callback fills the inputs from the shown copy, answers false on cancel and
 * copies the inputs back on OK. Register hooks three moments: a startup step loads the company
 * row, the command edits it, and a step after the main window shows either clears the footer
 * reminder or asks once and then sets the reminder.
 */
#include "forms/tcompanyinfofrm.h"

#include <QFormLayout>
#include <QPushButton>

#include "framework/tmall.h"
#include "framework/tyledit.h"
#include "framework/tylmemo.h"
#include "maint/tcompany.h"
#include "maint/tkeyvalue2.h"
#include "office/toperator.h"

TCompanyInfoFrm::TCompanyInfoFrm(QWidget* parent) : TADlgFrm(parent) {
  setObjectName(QStringLiteral("CompanyInfoFrm"));
  setWindowTitle(QStringLiteral("公司信息"));

  // Shared setup for the six one-line inputs; the member pointer is taken by reference so the
  // member itself gets the new widget.
  auto edit = [this](TylEdit*& field, const char* name) {
    field = new TylEdit(Body());
    field->setObjectName(QString::fromLatin1(name));
    field->setMinimumWidth(300);
  };
  edit(EdtCompany1, "EdtCompany1");
  edit(EdtLawMan1, "EdtLawMan1");
  edit(EdtTel1, "EdtTel1");
  edit(EdtFax1, "EdtFax1");
  edit(EdtAddress1, "EdtAddress1");
  edit(edtZip1, "edtZip1");
  MemIntrol1 = new TylMemo(Body());
  MemIntrol1->setObjectName(QStringLiteral("MemIntrol1"));
  MemIntrol1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // Tab moves focus out of the memo instead of inserting a tab character.
  MemIntrol1->setTabChangesFocus(true);
  MemIntrol1->setMinimumHeight(140);

  auto* form = new QFormLayout(Body());
  form->setContentsMargins(0, 0, 0, 0);
  form->addRow(QStringLiteral("企业名称"), EdtCompany1);
  form->addRow(QStringLiteral("负责人"), EdtLawMan1);
  form->addRow(QStringLiteral("联系电话"), EdtTel1);
  form->addRow(QStringLiteral("传真号码"), EdtFax1);
  form->addRow(QStringLiteral("地址"), EdtAddress1);
  form->addRow(QStringLiteral("邮编"), edtZip1);
  form->addRow(QStringLiteral("公司简介"), MemIntrol1);
  EdtCompany1->setFocus();
}

void TCompanyInfoFrm::SetValues(const TCompany& company) {
  EdtCompany1->setText(company.CompanyName);
  EdtLawMan1->setText(company.Manager);
  EdtTel1->setText(company.Tel);
  EdtFax1->setText(company.Fax);
  EdtAddress1->setText(company.Address);
  edtZip1->setText(company.Zip);
  MemIntrol1->setPlainText(company.Profile);
}

void TCompanyInfoFrm::GetValues(TCompany& company) const {
  company.CompanyName = EdtCompany1->text();
  company.Manager = EdtLawMan1->text();
  company.Tel = EdtTel1->text();
  company.Fax = EdtFax1->text();
  company.Address = EdtAddress1->text();
  company.Zip = edtZip1->text();
  company.Profile = MemIntrol1->toPlainText();
}

// Read-only mode blocks typing, disables OK and makes Cancel the default button, so Enter just
// closes the dialog.
void TCompanyInfoFrm::SetReadOnly(bool readOnly) {
  for (TylEdit* e : {EdtCompany1, EdtLawMan1, EdtTel1, EdtFax1, EdtAddress1, edtZip1})
    e->setReadOnly(readOnly);
  MemIntrol1->setReadOnly(readOnly);
  OkBtn1->setEnabled(!readOnly);
  OkBtn1->setDefault(!readOnly);
  CancelBtn1->setDefault(readOnly);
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

void TCompanyInfoFrm::Register(Tmall& mall) {
  mall.Register(TMallCommand::CompanyInfo, [&mall] {
    Edit(TheCompany(), false, TaFrm::MainForm());
    // Once a save has given the company a name, the footer reminder is cleared.
    if (TheCompany().HasName()) mall.SetReminder({});
  });
  mall.AddStartupStep([] { TheCompany().Load(); });
  // Without a company name, the operator who may set it is asked once (the first start); later
  // starts only remind in the main window's footer.
  mall.AddMainShownStep([&mall] {
    // Operators without the right, and companies that already have a name, get no reminder at all.
    if (!CurrentOperator().HasRight(Rights::CompanyInfo) || TheCompany().HasName()) {
      mall.SetReminder({});
      return;
    }
    TKeyValue2 settings;
    // The asked flag is stored before the dialog opens, so even a cancelled first prompt is not
    // repeated on later starts.
    if (!settings.CompanyAsked()) {
      settings.SetCompanyAsked(true);
      mall.OpenCompanyInfo();
    }
    // The name is checked again after the possible prompt; the footer reminder is set only if the
    // name is still empty.
    if (!TheCompany().HasName())
      mall.SetReminder(QStringLiteral(
          "公司信息尚未填写, 请从\"文件\"菜单的\"公司信息\"中填写, 单据和报表的抬头会用到它."));
  });
}
