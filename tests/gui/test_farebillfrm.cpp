/*
 * Drives the fee bill screen through its states (Empty, New, Saved, Modified, Audited) against a
 * register database seeded with three fee items. Each state is checked through the toolbar
 * enablement string that States builds, the rows stored and the messages shown. Bills are
 * generated and saved either through the screen or directly with TFareBill and the Header helper,
 * and the screen is then opened to see which bill it shows and how Prior and Next step. The
 * generation dialog is checked for the header it builds, and a last test saves pictures only when
 * YLFMS_SHOTS is set.
 */
#include <gtest/gtest.h>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "bizs/tfarebill.h"
#include "bizs/tfarebillset.h"
#include "forms/tbillgrid.h"
#include "forms/tfarebilldlgfrm.h"
#include "forms/tfarebillfrm.h"
#include "forms/tfarebillopenfrm.h"
#include "guitools.h"
#include "maint/tdemobills.h"
#include "maint/tdemoestate.h"
#include "office/toperator.h"
#include "registergui.h"
#include "uis/tcombobox.h"

namespace {

// The bill screen over the small estate with two fee items: 1 "物业费" (price times building
// area, monthly) and 2 "车位费" (price typed per line).
class FareBillFrmTest : public RegisterGuiTest {
 protected:
  void SetUp() override {
    RegisterGuiTest::SetUp();
    TheDatabase().Execute(
        "insert into fareitems(Id, Name, KindId, Price, Periods)values(1, '物业费', 3, 1.5, 1)");
    TheDatabase().Execute(
        "insert into fareitems(Id, Name, KindId, Price, Periods)values(2, '车位费', 5, 100, 1)");
    // Item 3 gives the generation dialog an item to leave out: GenerationDialogBuildsTheHeader
    // expects two of the three items offered.
    TheDatabase().Execute(
        "insert into fareitems(Id, Name, KindId, Price, Periods)values(3, '水费', 2, 3, 1)");
  }

  // Builds the smallest header a bill is generated from: one period, the given house (null when
  // omitted, so no single house is chosen) and the current operator as maker; saves later compare
  // that maker with the login, as ClosingWithAFailedSaveKeepsTheBill shows.
  static RFare Header(int fareId, const QVariant& house = {}) {
    RFare h;
    h.FareId = fareId;
    h.Periods = 1;
    h.HouseId = house;
    h.Billman = CurrentOperator().LoginId;
    return h;
  }

  // One '1' or '0' per action in the listed order (new, drop, check, find, prior, next, print,
  // save, cancel), then one for the add-line button; for example "1001000000" means only new and
  // find are enabled.
  static QString States(TFareBillFrm* f) {
    QString s;
    for (QAction* a : {f->tbNew1, f->tbDrop1, f->tbCheck1, f->tbFind1, f->tbPrior1, f->tbNext1, f->tbPrint1,
                       f->tbSave1, f->tbCancel1})
      s += a->isEnabled() ? u'1' : u'0';
    s += f->btnAddline1->isEnabled() ? u'1' : u'0';
    return s;
  }
};

TEST_F(FareBillFrmTest, GenerateSaveAndSaveAgainWithoutChargingTwice) {
  auto* f = TFareBillFrm::Open();
  EXPECT_EQ(f->State(), TFareBillFrm::Empty);
  // An empty screen offers only new and find.
  EXPECT_EQ(States(f), "1001000000");

  f->GenerateFrom(Header(1, 3));
  EXPECT_EQ(f->State(), TFareBillFrm::New);
  // A freshly generated bill offers only save, cancel and adding a line.
  EXPECT_EQ(States(f), "0000000111");
  EXPECT_EQ(f->lblFare1->text(), QStringLiteral("物业费"));
  // 1.5 x (88.5 + 90 + 88.5): the amounts are money, summed with two decimals.
  EXPECT_EQ(f->DBGrid1->FooterText("Fund"), QStringLiteral("400.50"));

  ASSERT_TRUE(f->SaveClick());
  EXPECT_EQ(Msgs().LastText(), QStringLiteral("\r\n保存成功!\t")) << "a sentence of its own, not \"ok\"";
  EXPECT_EQ(f->State(), TFareBillFrm::Saved);
  // One line per building area summed in the footer.
  EXPECT_EQ(Count("faredls"), 3);
  EXPECT_TRUE(f->lblBillman1->text() == "sa");

  // A date typed into a line modifies the stored bill; saving updates the same rows.
  TFaredlSet* lines = f->Bill()->Details();
  // Editing a cell through the details model is what moves the screen from Saved to Modified.
  ASSERT_TRUE(lines->setData(lines->index(0, TFaredlSet::ColPayline), QStringLiteral("2031-01-15")));
  EXPECT_EQ(f->State(), TFareBillFrm::Modified);
  ASSERT_TRUE(f->SaveClick());
  EXPECT_EQ(Count("faredls"), 3);
  EXPECT_EQ(Count("farebill"), 1);
  // Only the edited line carries the new date and the counts stay at 3 and 1, so the second save
  // rewrote rows in place instead of adding a bill.
  EXPECT_EQ(Value("select count(0) from faredls where Payline>='2031-01-15'").toInt(), 1);

  // Audited: read-only, "反审" offered, no lines can be added.
  f->CheckClick();
  EXPECT_EQ(f->State(), TFareBillFrm::Audited);
  EXPECT_EQ(f->tbCheck1->text(), QStringLiteral("反审"));
  EXPECT_TRUE(f->DBGrid1->ReadOnly());
  EXPECT_FALSE(f->btnAddline1->isEnabled());
  f->close();
  Settle();
}

TEST_F(FareBillFrmTest, OpensOnTheLatestBillAndSteps) {
  TFareBill a, b;
  a.Generate(Header(1, 3));
  ASSERT_TRUE(a.Save());
  b.Generate(Header(2, 4));
  ASSERT_TRUE(b.Save());
  auto* f = TFareBillFrm::Open();
  // The screen opens on b, the bill saved last.
  EXPECT_EQ(f->State(), TFareBillFrm::Saved);
  EXPECT_EQ(f->Bill()->Master().Id, b.Master().Id);
  EXPECT_EQ(f->lblPeriods1->text(), QStringLiteral("1个月"));
  // The typed-price item lets the price take the focus.
  TFaredlSet* lines = f->Bill()->Details();
  EXPECT_TRUE(lines->flags(lines->index(0, TFaredlSet::ColPrice)) & Qt::ItemIsEditable);
  f->NextClick();
  EXPECT_EQ(f->Bill()->Master().Id, b.Master().Id);  // the last bill stays
  f->PriorClick();
  EXPECT_EQ(f->Bill()->Master().Id, a.Master().Id);
  EXPECT_FALSE(lines->flags(lines->index(0, TFaredlSet::ColPrice)) & Qt::ItemIsEditable);
  f->close();
  Settle();
}

TEST_F(FareBillFrmTest, ClosingWithAFailedSaveKeepsTheBill) {
  TFareBill a;
  a.Generate(Header(1, 3));
  ASSERT_TRUE(a.Save());
  CurrentOperator().LoginId = "li";                     // not the maker: every save is refused
  CurrentOperator().Rights = QStringLiteral(",1008,");  // though li may make bills
  auto* f = TFareBillFrm::Open();
  // Deleting the first line is enough to make the bill Modified.
  f->Bill()->Details()->First();
  f->DeleteLineClick();
  EXPECT_EQ(f->State(), TFareBillFrm::Modified);

  // Yes to the save prompt on close runs the save, which is refused for li; close returns false
  // and the window and all three rows stay.
  Msgs().Script({IMessageService::TAnswer::Yes});
  EXPECT_FALSE(f->close());
  EXPECT_TRUE(f->isVisible());
  EXPECT_EQ(Msgs().LastText(), QStringLiteral("操作员li不是单据的编制人sa,不允许修改."));
  EXPECT_EQ(Count("faredls"), 3);

  // Cancel keeps the window open as well; only No discards the change and lets close succeed.
  Msgs().Script({IMessageService::TAnswer::Cancel});
  EXPECT_FALSE(f->close());
  Msgs().Script({IMessageService::TAnswer::No});
  EXPECT_TRUE(f->close());
  Settle();
}

TEST_F(FareBillFrmTest, GenerationDialogBuildsTheHeader) {
  TFareBillDlgFrm dlg;
  EXPECT_EQ(dlg.edtFare1->count(), 2);  // the metered item is not offered
  // No item is preselected.
  EXPECT_EQ(dlg.edtFare1->currentIndex(), -1);
  dlg.edtFare1->setCurrentIndex(1);
  dlg.edtCommunity1->SelectCommunityId(1);
  // A floor text that is not a number leaves FloorFrom null.
  dlg.edtFloorNo1->setEditText("abc");
  dlg.accept();
  RFare h = dlg.Header();
  EXPECT_EQ(h.FareId, 2);
  EXPECT_EQ(h.FareName, QStringLiteral("车位费"));
  EXPECT_EQ(h.FarekindId, 5);
  EXPECT_EQ(h.CommunityId.toInt(), 1);
  EXPECT_EQ(h.CommunityName, QStringLiteral("翠湖花园"));
  EXPECT_TRUE(h.HouseId.isNull());
  EXPECT_TRUE(h.FloorFrom.isNull());
  EXPECT_TRUE(h.CheckinOnly.isNull());
  EXPECT_EQ(h.Billman, "sa");

  TFareBillDlgFrm none;
  none.edtFloorNo1->setEditText("5");
  none.edtCheckinIf1->setChecked(true);
  none.accept();
  EXPECT_EQ(none.Header().FareId, 0);
  EXPECT_EQ(none.Header().FloorFrom.toInt(), 5);
  EXPECT_EQ(none.Header().CheckinOnly, QVariant(true));

  // Without a fee item the screen refuses to generate and keeps what it showed.
  auto* f = TFareBillFrm::Open();
  f->GenerateFrom(none.Header());
  EXPECT_EQ(Msgs().LastText(), QStringLiteral("\r\n请选择费用项目.\t"));
  EXPECT_EQ(f->State(), TFareBillFrm::Empty);
  f->close();
  Settle();
}

// Pictures of the bill screen over the demo estate, written to $YLFMS_SHOTS.
TEST_F(FareBillFrmTest, Shots) {
  // The test is skipped unless the variable is set.
  if (qEnvironmentVariableIsEmpty("YLFMS_SHOTS")) GTEST_SKIP() << "YLFMS_SHOTS is not set";
  // The estate tables are emptied so the demo fill starts from nothing.
  for (const char* t : {"checkins", "sales", "rooms", "houses", "community"})
    TheDatabase().Execute(QStringLiteral("delete from %1").arg(QString::fromLatin1(t)));
  QString message;
  ASSERT_TRUE(TDemoEstate::Fill(message)) << message.toStdString();
  ASSERT_TRUE(TDemoBills::Fill(message)) << message.toStdString();

  auto* f = TFareBillFrm::Open();
  f->show();
  Settle(150);
  Shot(f, "bill-audited-latest");
  f->PriorClick();
  // Steps back at most eight more bills looking for an audited one; the picture is taken even if
  // none is found.
  for (int i = 0; i < 8 && f->State() != TFareBillFrm::Audited; ++i) f->PriorClick();
  Settle(100);
  Shot(f, "bill-audited");
  // No house is given, only community 1, so the bill covers the community's houses.
  RFare h = Header(1);
  h.CommunityId = 1;
  f->GenerateFrom(h);
  Settle(150);
  Shot(f, "bill-generated");

  TFareBillDlgFrm dlg(f);
  dlg.show();
  dlg.edtFare1->setCurrentIndex(0);
  Settle(150);
  Shot(&dlg, "bill-generation-dialog");
  dlg.close();
  TFareBillOpenFrm open(f);
  open.show();
  Settle(150);
  Shot(&open, "bill-open-dialog");
  open.close();
  // No to the save prompt lets close discard the generated bill without saving it.
  Msgs().Script({IMessageService::TAnswer::No});
  f->close();
  Settle();
}

}  // namespace
