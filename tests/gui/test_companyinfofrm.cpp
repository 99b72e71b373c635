#include <gtest/gtest.h>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "data/trecordset.h"
#include "forms/tcompanyinfofrm.h"
#include "maint/tcompany.h"
#include "reportfixture.h"

namespace {

class CompanyInfoFrmTest : public TGuiDbTest {};

TEST_F(CompanyInfoFrmTest, TypedValuesAreSavedAsKeyZeroOnAnEmptyTable) {
  TCompany company;
  company.Load();
  WhenShown<TCompanyInfoFrm>([](TCompanyInfoFrm* d) {
    EXPECT_EQ(d->windowTitle(), QStringLiteral("公司信息"));
    d->findChild<QLineEdit*>("EdtCompany1")->setText("阳光物业管理有限公司");
    d->findChild<QLineEdit*>("EdtLawMan1")->setText("王经理");
    d->findChild<QLineEdit*>("EdtTel1")->setText("0571-88886666");
    d->findChild<QLineEdit*>("edtZip1")->setText("310000");
    d->findChild<QPlainTextEdit*>("MemIntrol1")->setPlainText("第一行\n第二行");
    auto* ok = d->findChild<QPushButton*>("btnOk1");
    EXPECT_EQ(ok->text(), QStringLiteral("确定(&O)"));
    ok->click();
  });
  EXPECT_TRUE(TCompanyInfoFrm::Edit(company, false));
  TCompany stored;
  stored.Load();
  EXPECT_EQ(stored.Id, 0);
  EXPECT_EQ(stored.CompanyName, QStringLiteral("阳光物业管理有限公司"));
  EXPECT_EQ(stored.Manager, QStringLiteral("王经理"));
  EXPECT_EQ(stored.Zip, QStringLiteral("310000"));
  EXPECT_EQ(stored.Profile, QStringLiteral("第一行\n第二行"));
  EXPECT_TRUE(stored.HasName());
}

TEST_F(CompanyInfoFrmTest, ReadOnlyDialogCannotSave) {
  TCompany company;
  company.CompanyName = "阳光物业";
  company.Save();
  company.Load();
  bool okEnabled = true;
  bool nameReadOnly = false;
  QString shown;
  WhenShown<TCompanyInfoFrm>([&](TCompanyInfoFrm* d) {
    okEnabled = d->findChild<QPushButton*>("btnOk1")->isEnabled();
    nameReadOnly = d->findChild<QLineEdit*>("EdtCompany1")->isReadOnly();
    shown = d->findChild<QLineEdit*>("EdtCompany1")->text();
    d->findChild<QPushButton*>("btnCancel1")->click();
  });
  EXPECT_FALSE(TCompanyInfoFrm::Edit(company, true));
  EXPECT_FALSE(okEnabled);
  EXPECT_TRUE(nameReadOnly);
  EXPECT_EQ(shown, QStringLiteral("阳光物业"));
}

}  // namespace
