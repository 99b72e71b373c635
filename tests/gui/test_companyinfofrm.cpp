/*
 * Drives the company information dialog through TDialogDriver: each test queues a step that fills
 * in or cancels the dialog while it is modal, then checks the stored Company row, the global
 * TheCompany, the right 10000 and the reminder on the main window. Every test on the fixture
 * starts with an empty Company table, and LoginAs swaps the operator's rights text between calls.
 */
#include <gtest/gtest.h>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "app/taboutfrm.h"
#include "data/trecordset.h"
#include "forms/tcompanyinfofrm.h"
#include "framework/commandguard.h"
#include "framework/thelpfrm.h"
#include "framework/tmall.h"
#include "framework/tyledit.h"
#include "guitools.h"
#include "maint/tcompany.h"
#include "office/toperator.h"
#include "reportfixture.h"

namespace {

class CompanyInfoFrmTest : public TGuiDbTest {};

// The company is loaded from an empty table, so what the dialog saves goes in with key 0.
TEST_F(CompanyInfoFrmTest, TypedValuesAreSavedAsKeyZeroOnAnEmptyTable) {
  TCompany company;
  company.Load();
  TDialogDriver driver;
  driver.Then<TCompanyInfoFrm>([](TCompanyInfoFrm* d) {
    EXPECT_EQ(d->windowTitle(), QStringLiteral("公司信息"));
    d->findChild<QLineEdit*>("EdtCompany1")->setText("阳光物业管理有限公司");
    d->findChild<QLineEdit*>("EdtLawMan1")->setText("王经理");
    d->findChild<QLineEdit*>("EdtTel1")->setText("0571-88886666");
    d->findChild<QLineEdit*>("edtZip1")->setText("310000");
    d->findChild<QPlainTextEdit*>("MemIntrol1")->setPlainText("第一行\n第二行");
    auto* ok = d->findChild<QPushButton*>("OkBtn1");
    EXPECT_EQ(ok->text(), QStringLiteral("确定(&O)"));
    ok->click();
  });
  // Edit returns only after the modal dialog closes; the queued step clicked OK, so it returns
  // true.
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
  // The row is saved and loaded back so the dialog shows the stored name.
  company.Save();
  company.Load();
  bool okEnabled = true;
  bool nameReadOnly = false;
  QString shown;
  TDialogDriver driver;
  driver.Then<TCompanyInfoFrm>([&](TCompanyInfoFrm* d) {
    okEnabled = d->findChild<QPushButton*>("OkBtn1")->isEnabled();
    nameReadOnly = d->findChild<QLineEdit*>("EdtCompany1")->isReadOnly();
    shown = d->findChild<QLineEdit*>("EdtCompany1")->text();
    d->findChild<QPushButton*>("CancelBtn1")->click();
  });
  // The second argument opens the dialog read-only; closing with Cancel makes Edit return false.
  EXPECT_FALSE(TCompanyInfoFrm::Edit(company, true));
  EXPECT_FALSE(okEnabled);
  EXPECT_TRUE(nameReadOnly);
  EXPECT_EQ(shown, QStringLiteral("阳光物业"));
}

TEST(CompanyInfoFrm, HelpPageOfTheDialog) {
  TCompanyInfoFrm frm;
  EXPECT_EQ(frm.HelpTopic(), QStringLiteral("CompanyInfo"));
  EXPECT_FALSE(THelpFrm::TopicPage(frm.HelpTopic()).isEmpty());
  EXPECT_FALSE(THelpFrm::TopicPage("Report").isEmpty());
}

TEST_F(CompanyInfoFrmTest, TheFacadeCommandNeedsRight10000) {
  Tmall mall;
  TCompanyInfoFrm::Register(mall);
  // The rights text holds 10002 but not 10000, so the command is refused with a message and no
  // dialog.
  LoginAs("li", ",10002,");
  TDialogDriver driver;
  int shown = 0;
  driver.Then<TCompanyInfoFrm>([&](TCompanyInfoFrm* d) {
    ++shown;
    d->CancelBtn1->click();
  });
  RunCommand([&] { mall.OpenCompanyInfo(); });
  // Gives the driver's polling timer time to answer a dialog had one opened, so a count of zero
  // means none did.
  QTest::qWait(100);
  EXPECT_EQ(shown, 0);
  EXPECT_EQ(Msgs().LastText(), QStringLiteral("\r\n对不起,您没有该功能的操作权限,请与管理员联系(10000).\t"));

  LoginAs("wang", ",10000,");
  RunCommand([&] { mall.OpenCompanyInfo(); });
  EXPECT_EQ(shown, 1);
}

TEST_F(CompanyInfoFrmTest, StartLoadsTheRowAndTheLoginAsksForAMissingName) {
  Tmall mall;
  TCompanyInfoFrm::Register(mall);
  TheDatabase().Execute("insert into Company(Id,CompanyName,Tel)values(3,'阳光园','88886666')");
  // OnStartup reads the Company row into TheCompany, here the row with key 3.
  mall.OnStartup();
  EXPECT_EQ(TheCompany().Id, 3);
  EXPECT_EQ(TheCompany().Tel, QStringLiteral("88886666"));

  struct TCase {
    const char* Rights;
    const char* Name;
    bool Asked;
  };
  // Only an operator holding 10000 whose company name is too short, three characters against four
  // here, is asked.
  const TCase cases[] = {
      {",10000,", "阳光园", true},     // three Chinese characters: not filled in
      {",10000,", "阳光物业", false},  // four: filled in
      {",10002,", "阳光园", false},    // an operator without the right is never asked
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Rights) + c.Name);
    LoginAs("wang", c.Rights);
    TheCompany().CompanyName = QString::fromUtf8(c.Name);
    // A fresh driver for each case, so a step left unanswered in one case cannot answer the next.
    TDialogDriver driver;
    int asked = 0;
    driver.Then<TCompanyInfoFrm>([&](TCompanyInfoFrm* d) {
      ++asked;
      d->CancelBtn1->click();
    });
    RunCommand([&] { mall.OnMainShown(); });
    QTest::qWait(50);
    EXPECT_EQ(asked, c.Asked ? 1 : 0);
    EXPECT_EQ(mall.Reminder().isEmpty(), !c.Asked) << "reminded while the name is missing";
  }

  // Asked once: later starts without a name remind in the footer instead of asking again, and
  // filling the name in through the command ends the reminder.
  LoginAs("wang", ",10000,");
  // The first case already asked once, so this start with a short name gets the footer reminder
  // and no dialog.
  TheCompany().CompanyName = QStringLiteral("阳光园");
  int asked = 0;
  {
    // The block ends this driver and its timer before the fill driver is made, so only one step
    // can answer the next dialog.
    TDialogDriver again;
    again.Then<TCompanyInfoFrm>([&](TCompanyInfoFrm* d) {
      ++asked;
      d->CancelBtn1->click();
    });
    RunCommand([&] { mall.OnMainShown(); });
    QTest::qWait(50);
  }
  EXPECT_EQ(asked, 0);
  EXPECT_TRUE(mall.Reminder().contains(QStringLiteral("公司信息尚未填写")));
  TDialogDriver fill;
  fill.Then<TCompanyInfoFrm>([](TCompanyInfoFrm* d) {
    d->EdtCompany1->setText(QStringLiteral("阳光物业管理公司"));
    d->OkBtn1->click();
  });
  // Saving a filled-in name through the command clears the reminder.
  mall.OpenCompanyInfo();
  EXPECT_TRUE(fill.Done());
  EXPECT_TRUE(mall.Reminder().isEmpty());
}

TEST_F(CompanyInfoFrmTest, TheAboutBoxShowsTheCompanyReadOnly) {
  TheCompany().CompanyName = "阳光物业";
  TAboutFrm about;
  // The about box's button opens the company dialog read-only with the values of TheCompany.
  auto* user = about.findChild<QPushButton*>("UserInfoBtn1");
  ASSERT_NE(user, nullptr);
  EXPECT_EQ(user->text(), QStringLiteral("用户信息"));
  TDialogDriver driver;
  bool okEnabled = true;
  driver.Then<TCompanyInfoFrm>([&](TCompanyInfoFrm* d) {
    okEnabled = d->OkBtn1->isEnabled();
    EXPECT_EQ(d->EdtCompany1->text(), QStringLiteral("阳光物业"));
    d->CancelBtn1->click();
  });
  user->click();
  EXPECT_TRUE(driver.Done());
  EXPECT_FALSE(okEnabled);
}

}  // namespace
