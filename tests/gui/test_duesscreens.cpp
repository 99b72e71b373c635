// The dues screens driven through their widgets (offscreen): the cashier loads a room, unticks a
// line, grants a discount, types the amount received and collects; the fee query then shows the
// charges paid; the receipt list opens the receipt view.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "app/registerscreens.h"
#include "bizs/tfarequery.h"
#include "bizs/treceiptdlset.h"
#include "bizs/treceiptset.h"
#include "data/tclock.h"
#include "data/tmoney.h"
#include "data/trecordset.h"
#include "forms/tfarebilldlgfrm.h"
#include "forms/tfarebillfrm.h"
#include "forms/tfarequeryfrm.h"
#include "forms/tposeditfrm.h"
#include "forms/treceiptfrm.h"
#include "forms/treceiptlistfrm.h"
#include "framework/tmall.h"
#include "framework/treporterfrm.h"
#include "framework/treppreviewdlg.h"
#include "framework/tyledit.h"
#include "framework/tylgridcx.h"
#include "guitools.h"
#include "maint/tdemobills.h"
#include "maint/tdemoreceipts.h"
#include "office/toperator.h"
#include "registergui.h"
#include "uis/tcombobox.h"
#include "uis/tpickerfrm.h"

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
  EXPECT_EQ(frm.txtRetfund1->text(), "") << "no change before anything is tendered";
  QTest::keyClicks(frm.edtPayfund1, "250");
  EXPECT_EQ(frm.txtRetfund1->text(), "50");
  Shot(&frm, QStringLiteral("dues_collect"));

  // Ticking the reading again keeps the discount (still within the total) and moves the change.
  emit frm.DBGrid1->CellClick(QStringLiteral("Check"));
  EXPECT_EQ(frm.txtTotalfund1->text(), "223");
  EXPECT_EQ(frm.txtRetfund1->text(), "30");
  emit frm.DBGrid1->CellClick(QStringLiteral("Check"));

  Msgs().Clear();
  Msgs().Script({IMessageService::TAnswer::No});
  frm.Button2->click();
  ASSERT_FALSE(Msgs().Shown().isEmpty());
  EXPECT_EQ(Msgs().LastText(), QStringLiteral("收款成功, 收据编号 %1.\r\n是否打印收据?")
                                   .arg(Value("select Code from receipt").toString()));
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

// The room filter of the fee query takes the unit and the building with the door number, as
// typed into the screen: "1单元101" is room 101 of unit 1 in any building, "A楼1单元101" only A楼's.
TEST_F(DuesScreens, RoomFilterMatchesUnitAndBuilding) {
  auto& db = TheDatabase();
  for (const auto& [dl, room] : {std::pair{3, 10}, std::pair{4, 20}})
    db.Execute(
        "insert into faredls(dlId, MastId, RoomId, Price, Fund, Payline)values(:dl, 1, :R, 1, 50, null)",
        {MakeParam("dl", dl), MakeParam("R", room)});
  TFareQueryFrm query(TFareQueryFrm::TMode::Query);
  query.show();
  const struct {
    const char* Typed;
    int Rows;
  } cases[] = {{"101", 2},      {"1单元101", 2},    {"A楼1单元101", 1}, {"B楼1单元-101", 1},
               {"2单元101", 0}, {"1栋2单元301", 3}, {"2单元301", 3},    {"张三", 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Typed);
    query.edtRoomkey1->clear();
    query.edtRoomkey1->insert(QString::fromUtf8(c.Typed));  // as typed through an input method
    query.btnFind1->click();
    EXPECT_EQ(query.Query()->RecordCount(), c.Rows);
  }
  query.edtRoomkey1->setText(QStringLiteral("A楼1单元101"));
  query.btnFind1->click();
  ASSERT_EQ(query.Query()->RecordCount(), 1);
  EXPECT_EQ(query.Query()->FieldByName("HouseName").AsString(), QStringLiteral("A楼"));
}

}  // namespace

namespace {

// Pictures of the dues screens over the demo estate with a year of bills, readings and payments,
// written to $YLFMS_SHOTS: the fee query short and advanced, the payment notice and its preview,
// the collection screen with a discount, a receipt and the receipt list.
class DuesShots : public DemoShotsTest {
 protected:
  void SetUp() override {
    DemoShotsTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    QString message;
    ASSERT_TRUE(TDemoBills::Fill(message)) << message.toStdString();
    ASSERT_TRUE(TDemoReceipts::Fill(message)) << message.toStdString();
  }
};

TEST_F(DuesShots, DuesScreens) {
  TFareQueryFrm query(TFareQueryFrm::TMode::Query);
  query.show();
  query.edtPaid1->setCurrentIndex(1);  // "未收"
  query.btnFind1->click();
  ASSERT_GT(query.Query()->RecordCount(), 0);
  Snap(&query, "dues-query-short");
  query.btnMore1->click();
  query.edtPaid1->setCurrentIndex(0);  // "已收"
  query.edtFund1->setText("50");
  query.btnFind1->click();
  ASSERT_GT(query.Query()->RecordCount(), 0);
  Snap(&query, "dues-query-advanced");

  TFareQueryFrm notice(TFareQueryFrm::TMode::Notice);
  notice.show();
  notice.edtCommunity21->setCurrentIndex(0);
  notice.btnFind1->click();
  ASSERT_GT(notice.Query()->RecordCount(), 0);
  Snap(&notice, "dues-notice");
  TDialogDriver preview;
  preview
      .Then<TReporterFrm>([](TReporterFrm* f) {
        QMetaObject::invokeMethod(f, &TReporterFrm::PreviewSelected, Qt::QueuedConnection);
      })
      .Then<TRepPreviewDlg>([](TRepPreviewDlg* d) {
        Snap(d, "dues-notice-preview");
        d->reject();
      });
  notice.tbPrint1->click();
  EXPECT_TRUE(preview.Done());

  // The room owing the most charges, at the cashier's desk, with a discount and cash given.
  TRecordSet owing;
  ASSERT_GT(
      owing.Open("select r.Id, u.Name, h.Name, r.UnitNo, r.Name, l.Name, l.Linktel from rooms r "
                 "left join houses h on h.Id=r.HouseId left join community u on u.Id=h.CommunityId "
                 "left join checkins l on l.RoomId=r.Id where l.Id is not null order by (select "
                 "count(*) from faredls w where w.RoomId=r.Id and not exists(select 1 from receiptdls e "
                 "where e.FaredlId=w.dlId)) desc, r.Id"),
      0);
  TReceiptFrm collect;
  collect.show();
  collect.LoadRoom(owing.Fields(0).AsInteger(),
                   owing.Fields(1).AsString() + owing.Fields(2).AsString() + owing.Fields(3).AsString() +
                       owing.Fields(4).AsString(),
                   owing.Fields(5).AsString() + owing.Fields(6).AsString());
  ASSERT_GT(collect.Lines()->RecordCount(), 1);
  const int last = collect.Lines()->RecordCount() - 1;
  collect.DBGrid1->setCurrentIndex(collect.Lines()->index(last, TReceiptdlSet::ColCheck));
  emit collect.DBGrid1->CellClick(QStringLiteral("Check"));
  ASSERT_FALSE(collect.Lines()->IsChecked(last));
  collect.SetDiscount(5.0);
  // Cash rounded up to the next hundred: change is given.
  const int cash = (int(collect.txtTotalfund1->text().toDouble()) / 100 + 1) * 100;
  QTest::keyClicks(collect.edtPayfund1, QString::number(cash));
  EXPECT_FALSE(collect.txtRetfund1->text().startsWith(u'-'));
  Snap(&collect, "dues-collect");

  TReceiptListFrm list;
  list.show();
  list.btnFind1->click();
  ASSERT_GT(list.Receipts()->RecordCount(), 0);
  Snap(&list, "dues-receipt-list");
  TRecordSet discounted;
  ASSERT_GT(discounted.Open("select max(Id) from receipt where Disfund > 0"), 0);
  TReceiptFrm* view = TReceiptFrm::OpenReceiptFor(discounted.Fields(0).AsInteger());
  ASSERT_TRUE(view);
  Snap(view, "dues-receipt-view");
  view->close();
  Settle();
}

}  // namespace

namespace {

// The road of one payment through the real screens, each opened as the main window opens it:
// a bill made on the bill screen and a reading entered on the reading screen become charges of
// room 30 (金桂苑1栋2单元301, resident 张三); the cashier picks the resident, takes cash and
// gives change; the fee query then shows both charges paid with the late fee collected.
class DuesRoad : public RegisterGuiTest {
 protected:
  void SetUp() override {
    RegisterGuiTest::SetUp();
    if (HasFatalFailure()) return;
    auto& db = TheDatabase();
    db.Execute(
        "insert into fareitems(Id, Name, KindId, Price, Periods, FineRate)values(1, '物业费', 3, 1.5, 1, "
        "0.003)");
    db.Execute(
        "insert into fareitems(Id, Name, KindId, Price, Periods, FineRate)values(2, '水费', 2, 2.5, 1, "
        "0.001)");
    db.Execute(
        "insert into meters(Id, Code, ItemId, RoomId, CommunityId, HouseId)values(60, 'W-301', 2, 30, 2, 5)");
    RegisterScreens(m_mall);
  }

  template <class T>
  static T* Window() {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* t = qobject_cast<T*>(w); t && t->isVisible()) return t;
    return nullptr;
  }

  Tmall m_mall;
};

TEST_F(DuesRoad, BillAndReadingCollectedWithChangeThenShownPaid) {
  TFixedClock clock(QDateTime(QDate(2013, 3, 1), QTime(9, 0)));

  // The bill screen: a new bill of 物业费 for 金桂苑, saved.
  m_mall.OpenFareBill();
  auto* bills = Window<TFareBillFrm>();
  ASSERT_TRUE(bills);
  TDialogDriver newBill;
  newBill.Then<TFareBillDlgFrm>([](TFareBillDlgFrm* d) {
    d->edtFare1->setCurrentIndex(d->edtFare1->findText(QStringLiteral("物业费")));
    d->edtCommunity1->SelectCommunityId(2);
    d->OkBtn1->click();
  });
  bills->tbNew1->trigger();
  ASSERT_TRUE(newBill.Done());
  ASSERT_EQ(bills->State(), TFareBillFrm::New);
  bills->tbSave1->trigger();
  ASSERT_EQ(bills->State(), TFareBillFrm::Saved) << Msgs().LastText().toStdString();
  ASSERT_EQ(Value("select count(*) from faredls where RoomId=30").toInt(), 1);
  const double billed = Value("select Fund from faredls where RoomId=30").toDouble();
  EXPECT_DOUBLE_EQ(billed, 1.5 * 66.6);
  bills->close();

  // The reading screen: meter W-301 picked, read at 12.
  m_mall.OpenReadingEntry();
  auto* reading = Window<TPosEditFrm>();
  ASSERT_TRUE(reading);
  reading->edtFare1->setCurrentIndex(reading->edtFare1->findText(QStringLiteral("水费")));
  TDialogDriver meter;
  meter.Then<TPickerFrm>([](TPickerFrm* f) { f->btnOk1->click(); });
  reading->btnMeter1->click();
  ASSERT_TRUE(meter.Done());
  EXPECT_EQ(reading->edtMeter1->text(), "W-301");
  reading->edtThePos1->setText("12");
  EXPECT_EQ(reading->edtFund1->text(), "30.00");
  reading->Button1->click();
  ASSERT_EQ(Value("select Fund from meterpos where MeterId=60").toDouble(), 30);
  reading->close();
  Settle();

  // Weeks later at the cashier's desk: both charges are late.
  TFixedClock later(QDateTime(QDate(2013, 4, 20), QTime(10, 0)));
  m_mall.OpenReceipt();
  auto* cashier = Window<TReceiptFrm>();
  ASSERT_TRUE(cashier);
  TDialogDriver resident;
  resident.Then<TPickerFrm>([](TPickerFrm* f) {
    f->edtValue1->insert(QStringLiteral("张三"));  // typed into the search box
    f->btnOk1->click();
  });
  cashier->Button1->click();
  ASSERT_TRUE(resident.Done());
  EXPECT_EQ(cashier->txtRoomNo1->text(), QStringLiteral("金桂苑1栋2单元301"));
  ASSERT_EQ(cashier->Lines()->RecordCount(), 2);
  double fare = 0, fine = 0;
  cashier->Lines()->Totals(fare, fine);
  EXPECT_DOUBLE_EQ(fare, 99.9 + 30);
  EXPECT_GT(fine, 0) << "both deadlines have passed";
  const int cash = 200;
  QTest::keyClicks(cashier->edtPayfund1, QString::number(cash));
  TDialogDriver noDiscount;
  noDiscount.Then<QDialog>([](QDialog* d) {
    d->findChild<TylEdit*>()->setText("0");
    d->findChildren<QPushButton*>().first()->click();
  });
  cashier->Button3->click();  // "优惠" 0: the change shows
  ASSERT_TRUE(noDiscount.Done());
  const double change = cash - (fare + fine);
  EXPECT_EQ(cashier->txtRetfund1->text(),
            QLocale::c().toString(RoundMoney(change), 'g', QLocale::FloatingPointShortest));
  Msgs().Clear();
  Msgs().Script({IMessageService::TAnswer::No});
  cashier->Button2->click();
  EXPECT_TRUE(Msgs().LastText().startsWith(QStringLiteral("收款成功, 收据编号 FK")));
  EXPECT_EQ(cashier->Lines()->RecordCount(), 0) << "nothing of the room is left to pay";
  EXPECT_DOUBLE_EQ(Value("select Retfund from receipt").toDouble(), RoundMoney(change));
  cashier->close();

  // The fee query: both charges paid on the day, with the late fee the cashier collected.
  m_mall.OpenFareQuery();
  auto* query = Window<TFareQueryFrm>();
  ASSERT_TRUE(query);
  query->edtPaid1->setCurrentIndex(0);  // "已收"
  query->btnFind1->click();
  TFareQuery* q = query->Query();
  ASSERT_EQ(q->RecordCount(), 2);
  double collectedFine = 0;
  for (q->First(); !q->Eof(); q->Next()) {
    EXPECT_EQ(q->FieldByName("RoomNo").AsString(), "301");
    EXPECT_EQ(q->FieldByName("Paydate").AsDateTime().date(), QDate(2013, 4, 20));
    collectedFine += q->FieldByName("FinefundCalc").AsFloat();
  }
  EXPECT_EQ(query->DBGrid1->FooterText("Farefund"), "129.90");
  EXPECT_NEAR(collectedFine, fine, 0.005)
      << "the bill line shows its stored fee, the reading its fee up to now";
  query->edtPaid1->setCurrentIndex(1);  // "未收"
  query->btnFind1->click();
  EXPECT_EQ(q->RecordCount(), 0);
  query->close();
  Settle();
}

}  // namespace
