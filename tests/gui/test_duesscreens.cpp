// The dues screens driven through their widgets (offscreen): the cashier loads a room, unticks a
// line, grants a discount, types the amount received and collects; the fee query then shows the
// charges paid; the receipt list opens the receipt view.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "bizs/tfarequery.h"
#include "bizs/treceiptdlset.h"
#include "bizs/treceiptset.h"
#include "data/tclock.h"
#include "data/toperator.h"
#include "forms/tfarequeryfrm.h"
#include "forms/treceiptfrm.h"
#include "forms/treceiptlistfrm.h"
#include "framework/tyledit.h"
#include "framework/tylgridcx.h"
#include "guitools.h"
#include "registergui.h"
#include "uis/tcombobox.h"

namespace {

class DuesScreens : public RegisterGuiTest {
 protected:
  void SetUp() override {
    RegisterGuiTest::SetUp();
    if (HasFatalFailure()) return;
    CurrentOperator().LoginId = "sa";
    auto& db = TheDatabase();
    db.Execute(
        "insert into fareitems(Id, Name, KindId, Price, Periods, FineRate)values(1, '物业费', 3, 1, 1, "
        "0.003)");
    db.Execute(
        "insert into fareitems(Id, Name, KindId, Price, Periods, FineRate)values(2, '水费', 2, 2, 1, 0)");
    db.Execute(
        "insert into farebill(Id, Code, FareId, Billman, BillTime)values(1, 'FY13030001', 1, 'sa', :T)",
        {MakeParam("T", QDateTime(QDate(2013, 3, 1), QTime(9, 0)))});
    for (int dl : {1, 2})
      db.Execute(
          "insert into faredls(dlId, MastId, RoomId, Price, Fund, Payline)values(:dl, 1, 30, 1, 100, :P)",
          {MakeParam("dl", dl), MakeParam("P", QDateTime(QDate(2013, 3, 10), QTime(0, 0)))});
    db.Execute("insert into meters(Id, Code, ItemId, RoomId)values(60, 'S60', 2, 30)");
    db.Execute(
        "insert into meterpos(Id, MeterId, UsePos, Price, Fund, Readman, ReadTime, Payline)values(5, 60, 10, "
        "2, "
        "20, 'sa', :T, null)",
        {MakeParam("T", QDateTime(QDate(2013, 3, 2), QTime(9, 0)))});
  }
  void TearDown() override {
    CurrentOperator().Clear();
    RegisterGuiTest::TearDown();
  }
};

TEST_F(DuesScreens, CollectWithDiscountAndChangeThenSeeThePaidCharges) {
  TFixedClock clock(QDateTime(QDate(2013, 3, 15), QTime(9, 0)));  // 5 days late: 1.50 on each bill line
  TReceiptFrm frm;
  frm.show();
  frm.LoadRoom(30, QStringLiteral("金桂苑1栋301"), QStringLiteral("张三"));
  TReceiptdlSet* lines = frm.Lines();
  ASSERT_EQ(lines->RecordCount(), 3);
  EXPECT_EQ(frm.txtTotalfund1->text(), "223");
  EXPECT_EQ(frm.txtRetfund1->text(), "") << "no discount set yet";

  // Untick the reading through its "选择" cell.
  ASSERT_TRUE(lines->Locate("PosId", 5));
  const int row = lines->RecNo();
  frm.DBGrid1->setCurrentIndex(lines->index(row, TReceiptdlSet::ColCheck));
  emit frm.DBGrid1->CellClick(QStringLiteral("Check"));
  EXPECT_FALSE(lines->IsChecked(row));
  EXPECT_EQ(frm.txtFarefund1->text(), "200");
  EXPECT_EQ(frm.txtFinefund1->text(), "3");
  EXPECT_EQ(frm.txtTotalfund1->text(), "203");
  // The grid's footer counts the ticked lines only, money with two decimals.
  EXPECT_EQ(frm.DBGrid1->FooterText("Farefund"), "200.00");
  EXPECT_EQ(frm.DBGrid1->FooterText("Finefund"), "3.00");
  EXPECT_EQ(lines->index(row, lines->FieldIndex("Farefund")).data().toString(), "20.00");
  EXPECT_EQ(lines->index(row, TReceiptdlSet::ColCheck).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));

  // The discount dialog refuses a cent above the total, then takes 3.
  TDialogDriver driver;
  driver
      .Then<QDialog>([](QDialog* d) {
        auto* e = d->findChild<TylEdit*>();
        e->setText("203.01");
        d->findChildren<QPushButton*>().first()->click();
      })
      .Then<QDialog>([](QDialog* d) {
        auto* e = d->findChild<TylEdit*>();
        e->setText("3");
        d->findChildren<QPushButton*>().first()->click();
      });
  frm.Button3->click();
  EXPECT_TRUE(driver.Done());
  ASSERT_FALSE(Msgs().Shown().isEmpty());
  EXPECT_EQ(Msgs().Shown().first().Text, QStringLiteral("\r\n不能超出优惠权限203.00\t"));
  EXPECT_EQ(frm.txtDisfund1->text(), "3");
  EXPECT_EQ(frm.txtRetfund1->text(), "-200");
  QTest::keyClicks(frm.edtPayfund1, "250");
  EXPECT_EQ(frm.txtRetfund1->text(), "50");
  Shot(&frm, QStringLiteral("dues_collect"));

  // Ticking the reading again keeps the discount (still within the total) and moves the change.
  emit frm.DBGrid1->CellClick(QStringLiteral("Check"));
  EXPECT_EQ(frm.txtTotalfund1->text(), "223");
  EXPECT_EQ(frm.txtRetfund1->text(), "30");
  emit frm.DBGrid1->CellClick(QStringLiteral("Check"));

  Msgs().Clear();
  frm.Button2->click();
  ASSERT_FALSE(Msgs().Shown().isEmpty());
  EXPECT_EQ(Msgs().LastText(), QStringLiteral("\r\n操作成功\t"));
  EXPECT_EQ(lines->RecordCount(), 1) << "the paid charges dropped out";
  EXPECT_EQ(frm.edtPayfund1->text(), "");
  EXPECT_EQ(Count("receipt"), 1);
  EXPECT_DOUBLE_EQ(Value("select Retfund from receipt").toDouble(), 50);
  EXPECT_DOUBLE_EQ(Value("select Farefund from receipt").toDouble(), 200);

  // Collecting again without a received amount is refused with a plain sentence.
  Msgs().Clear();
  frm.Button2->click();
  EXPECT_EQ(Msgs().LastText(), QStringLiteral("实收金额0.00少于应收金额20.00, 不能收款."));
  EXPECT_EQ(Count("receipt"), 1);

  // The fee query shows the two bill lines paid, with the late fee collected.
  TFareQueryFrm query(TFareQueryFrm::TMode::Query);
  query.show();
  EXPECT_FALSE(query.AdvancedShown());
  query.edtPaid1->setCurrentIndex(0);  // "已收"
  query.btnFind1->click();
  TFareQuery* q = query.Query();
  ASSERT_EQ(q->RecordCount(), 2);
  Shot(&query, QStringLiteral("dues_query_short"));
  query.btnMore1->click();
  EXPECT_TRUE(query.AdvancedShown());
  Shot(&query, QStringLiteral("dues_query_advanced"));
  for (q->First(); !q->Eof(); q->Next()) {
    EXPECT_EQ(q->FieldByName("FaredlId").AsInteger() > 0, true);
    EXPECT_DOUBLE_EQ(q->FieldByName("FinefundCalc").AsFloat(), 1.5);
    EXPECT_FALSE(q->FieldByName("Paydate").IsNull());
  }

  // The payment notice lists only what is still due.
  TFareQueryFrm notice(TFareQueryFrm::TMode::Notice);
  notice.show();
  notice.btnFind1->click();
  ASSERT_EQ(notice.Query()->RecordCount(), 1);
  EXPECT_EQ(notice.Query()->FieldByName("PosId").AsInteger(), 5);
  Shot(&notice, QStringLiteral("dues_notice"));

  // The receipt list opens the receipt view.
  TReceiptListFrm list;
  list.show();
  list.btnFind1->click();
  ASSERT_EQ(list.Receipts()->RecordCount(), 1);
  Shot(&list, QStringLiteral("dues_receipt_list"));
  TReceiptFrm* view = TReceiptFrm::OpenReceiptFor(list.Receipts()->FieldByName("Id").AsInteger());
  ASSERT_TRUE(view);
  EXPECT_EQ(view->Mode(), TReceiptFrm::TMode::View);
  EXPECT_EQ(view->Lines()->RecordCount(), 2);
  EXPECT_TRUE(view->tbDrop1->isEnabled());
  Shot(view, QStringLiteral("dues_receipt_view"));
  view->close();
  Settle();
}

}  // namespace
