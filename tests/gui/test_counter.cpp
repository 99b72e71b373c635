// The cashier's desk driven through its widgets (offscreen): a room typed and collected with the
// keyboard alone, the receipt printed after collecting, the discount only within the operator's
// right, and the receipt slip laid out on one page.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "bizs/tpapers.h"
#include "bizs/treceiptbill.h"
#include "bizs/treceiptdlset.h"
#include "bizs/treceiptset.h"
#include "data/tclock.h"
#include "forms/treceiptfrm.h"
#include "forms/treceiptlistfrm.h"
#include "framework/tprojrep.h"
#include "framework/trepdocument.h"
#include "framework/treporterfrm.h"
#include "framework/treppreviewdlg.h"
#include "framework/tyledit.h"
#include "framework/tylgridcx.h"
#include "guitools.h"
#include "office/toperator.h"
#include "registergui.h"
#include "uis/tcombobox.h"

namespace {

// Adds one fare item, one bill with three charge lines, a resident of room 12 and two operators
// who differ in discount right and limit, and fixes the business clock.
class CounterTest : public RegisterGuiTest {
 protected:
  void SetUp() override {
    RegisterGuiTest::SetUp();
    // A failed connect in the base SetUp only returns from it; stopping here keeps the inserts off
    // a missing database.
    if (HasFatalFailure()) return;
    auto& db = TheDatabase();
    db.Execute(
        "insert into fareitems(Id, Name, KindId, Price, Periods, FineRate)values(1, '物业费', 3, 1, 1, 0)");
    db.Execute(
        "insert into farebill(Id, Code, FareId, Billman, BillTime)values(1, 'FY13030001', 1, 'sa', :T)",
        {MakeParam("T", QDateTime(QDate(2013, 3, 1), QTime(9, 0)))});
    // Room 30 (金桂苑 1栋 2单元 301): two months of 100.00; room 12 (翠湖花园 B楼 1单元 201): one.
    const struct {
      int Dl;
      int Room;
      int Month;
    } lines[] = {{1, 30, 1}, {2, 30, 2}, {3, 12, 1}};
    for (const auto& l : lines) {
      const QDate from(2013, l.Month, 1);
      db.Execute(
          "insert into faredls(dlId, MastId, RoomId, Price, Fund, Posdate1, Posdate2, Payline)values(:dl, 1, "
          ":Room, 1, 100, :P1, :P2, :P)",
          {MakeParam("dl", l.Dl), MakeParam("Room", l.Room), MakeParam("P1", from.startOfDay()),
           MakeParam("P2", QDate(2013, l.Month, from.daysInMonth()).startOfDay()),
           MakeParam("P", QDateTime(QDate(2013, 4, 10), QTime(0, 0)))});
    }
    db.Execute("insert into checkins(Id, RoomId, Name, Linktel)values(101, 12, '李四', '13900001111')");
    // wangcn has rights 10002 and 1002 but not 1003, and no discount limit.
    db.Execute(
        "insert into operator(LoginId, Name, Rights, DiscountLimit)values('wangcn', '王出纳', "
        "',10002,,1002,', "
        "null)");
    // likj also holds 1003, with a limit of 5, which is checked later as 5 % of the amount due.
    db.Execute(
        "insert into operator(LoginId, Name, Rights, DiscountLimit)values('likj', '李会计', "
        "',10002,,1002,,1003,', 5)");
    // Every "now" the forms read is 20 March 2013 9:00; TearDown puts back the real clock with an
    // empty QDateTime.
    SetBusinessNow(QDateTime(QDate(2013, 3, 20), QTime(9, 0)));
  }
  void TearDown() override {
    SetBusinessNow(QDateTime());
    RegisterGuiTest::TearDown();
  }
  static void LogIn(const char* login) {
    CurrentOperator().Clear();
    CurrentOperator().Load(QString::fromLatin1(login));
  }
};

TEST_F(CounterTest, TypingARoomAndCollectingWithTheKeyboardAlone) {
  LogIn("wangcn");
  TReceiptFrm frm;
  frm.show();
  // Offscreen, the form is made active by hand so the key clicks reach the focused room field.
  QApplication::setActiveWindow(&frm);
  frm.edtRoom1->setFocus();

  // A door number that two buildings share is refused with a plain sentence.
  QTest::keyClicks(frm.edtRoom1, "101");
  // Rooms 10 in B楼 and 20 in A楼 both have door 101, so the lookup finds two rooms and loads no
  // lines.
  QTest::keyClick(frm.edtRoom1, Qt::Key_Return);
  EXPECT_EQ(Msgs().LastText(), QStringLiteral("\r\n有2个房间符合 101, 请输入楼宇和单元, 或先选择楼宇.\t"));
  EXPECT_EQ(frm.Lines()->RecordCount(), 0);

  // The building, unit and door as clerks write them.
  frm.edtRoom1->clear();
  // Building, unit and door together match room 30 alone.
  frm.edtRoom1->insert(QStringLiteral("1栋2单元301"));  // Chinese comes through the input method
  QTest::keyClick(frm.edtRoom1, Qt::Key_Return);
  ASSERT_EQ(frm.Lines()->RecordCount(), 2);
  EXPECT_EQ(frm.txtRoomNo1->text(), QStringLiteral("金桂苑1栋2单元301"));
  EXPECT_EQ(frm.txtUser1->text(), QStringLiteral("张三")) << "name and phone apart";
  // Two charge lines of 100 give 200 due.
  EXPECT_EQ(frm.txtTotalfund1->text(), "200");
  EXPECT_EQ(frm.focusWidget(), frm.edtPayfund1) << "Enter moves on to the amount received";
  EXPECT_EQ(frm.txtRetfund1->text(), "") << "no change before anything is tendered";
  EXPECT_FALSE(frm.Button3->isEnabled()) << "this cashier may give no discount";
  EXPECT_EQ(frm.edtPaykind1->currentText(), QStringLiteral("现金")) << "the first method when none was used";

  QTest::keyClicks(frm.edtPayfund1, "250");
  // 250 tendered against 200 due leaves 50 change, updated as each key is typed.
  EXPECT_EQ(frm.txtRetfund1->text(), "50");
  Shot(&frm, QStringLiteral("counter_collect"));
  // The scripted No answers the print question, so no preview opens.
  Msgs().Script({IMessageService::TAnswer::No});
  QTest::keyClick(frm.edtPayfund1, Qt::Key_Return);
  ASSERT_EQ(Count("receipt"), 1);
  const QString code = Value("select Code from receipt").toString();
  EXPECT_EQ(Msgs().LastText(), QStringLiteral("收款成功, 收据编号 %1.\r\n是否打印收据?").arg(code));
  EXPECT_DOUBLE_EQ(Value("select Retfund from receipt").toDouble(), 50);
  EXPECT_EQ(Value("select Paykind from receipt").toString(), QStringLiteral("现金"));
  EXPECT_EQ(frm.Lines()->RecordCount(), 0) << "the room's charges are paid";
  EXPECT_EQ(frm.focusWidget(), frm.edtRoom1) << "ready for the next household";

  // The next household: the building chosen, the door alone; the method chosen last time stays
  // the default, so pick another one with the keyboard.
  frm.edtCommunity1->setCurrentIndex(frm.edtCommunity1->findText(QStringLiteral("翠湖花园")));
  // Each programmatic selection is followed by Changed by hand, the signal the form reacts to, so
  // the house list follows the community.
  emit frm.edtCommunity1->Changed();
  frm.edtHouse1->setCurrentIndex(frm.edtHouse1->findText(QStringLiteral("B楼")));
  emit frm.edtHouse1->Changed();
  // Selecting all lets the typed door replace the previous text.
  frm.edtRoom1->selectAll();
  QTest::keyClicks(frm.edtRoom1, "201");
  QTest::keyClick(frm.edtRoom1, Qt::Key_Return);
  // B楼 with door 201 is room 12, which has one charge of 100.
  ASSERT_EQ(frm.Lines()->RecordCount(), 1);
  EXPECT_EQ(frm.txtUser1->text(), QStringLiteral("李四"));
  EXPECT_EQ(frm.txtTel1->text(), QStringLiteral("13900001111"));
  frm.edtPaykind1->setCurrentIndex(frm.edtPaykind1->findText(QStringLiteral("微信")));
  QTest::keyClicks(frm.edtPayfund1, "100");
  Msgs().Script({IMessageService::TAnswer::No});
  QTest::keyClick(frm.edtPayfund1, Qt::Key_Return);
  EXPECT_EQ(Count("receipt"), 2);
  // The method last used is stored per operator.
  EXPECT_EQ(TReceiptBill::LastPaykind("wangcn"), QStringLiteral("微信"));
  frm.close();

  // A new form takes its default method from the operator's last receipt.
  TReceiptFrm again;
  EXPECT_EQ(again.edtPaykind1->currentText(), QStringLiteral("微信")) << "the last method used";
}

TEST_F(CounterTest, ThePrintAfterCollectingShowsTheSlip) {
  LogIn("wangcn");
  TReceiptFrm frm;
  frm.show();
  frm.edtRoom1->setText(QStringLiteral("B楼1单元201"));
  // EnterRoom looks the typed room up as Return does and reports whether one was found.
  ASSERT_TRUE(frm.EnterRoom());
  frm.edtPayfund1->setText("100");
  int pages = 0;
  TDialogDriver driver;
  driver.Then<TRepPreviewDlg>([&](TRepPreviewDlg* d) {
    pages = d->PageCount();
    Shot(d, QStringLiteral("counter_receipt_preview"));
    d->reject();
  });
  // Yes to the print question opens the slip preview, which the driver's step reads and closes.
  Msgs().Script({IMessageService::TAnswer::Yes});
  frm.Button2->click();
  EXPECT_TRUE(driver.Done()) << "the slip is shown to print";
  EXPECT_EQ(pages, 1);

  // The receipt list prints the selected receipt the same way.
  TReceiptListFrm list;
  list.show();
  list.btnFind1->click();
  ASSERT_EQ(list.Receipts()->RecordCount(), 1);
  EXPECT_EQ(list.DBGrid1->FooterText("Payfund"), "100.00") << "the totals row";
  TDialogDriver reprint;
  reprint
      .Then<TReporterFrm>([](TReporterFrm* f) {
        // Queued, so PreviewSelected runs once this step has returned and the reporter's loop
        // runs; its preview then becomes the modal widget the next step waits for.
        QMetaObject::invokeMethod(f, &TReporterFrm::PreviewSelected, Qt::QueuedConnection);
      })
      .Then<TRepPreviewDlg>([&](TRepPreviewDlg* d) {
        pages = d->PageCount();
        d->reject();
      });
  pages = 0;
  list.tbPrint1->click();
  EXPECT_TRUE(reprint.Done());
  EXPECT_EQ(pages, 1);
}

TEST_F(CounterTest, TheDiscountStaysWithinTheOperatorsRight) {
  // likj may give 5 % of the 200 due, a limit of 10.
  LogIn("likj");  // 5 % of the amount due
  TReceiptFrm frm;
  frm.show();
  frm.edtRoom1->setText(QStringLiteral("301"));
  ASSERT_TRUE(frm.EnterRoom());
  ASSERT_TRUE(frm.Button3->isEnabled());
  TDialogDriver driver;
  QString limit;
  driver
      .Then<QDialog>([&](QDialog* d) {
        for (QLabel* l : d->findChildren<QLabel*>())
          if (l->text() == "10") limit = l->text();
        d->findChild<TylEdit*>()->setText("10.01");
        d->findChildren<QPushButton*>().first()->click();
      })
      .Then<QDialog>([](QDialog* d) {
        d->findChild<TylEdit*>()->setText("10");
        d->findChildren<QPushButton*>().first()->click();
      });
  frm.Button3->click();
  EXPECT_TRUE(driver.Done());
  EXPECT_EQ(limit, "10") << "5 % of 200 is shown as the limit";
  // The first message shown is the refusal, with the limit written to two decimals.
  EXPECT_EQ(Msgs().Shown().first().Text, QStringLiteral("\r\n不能超出优惠权限10.00\t"));
  EXPECT_EQ(frm.txtDisfund1->text(), "10");

  // The cashier without the discount right: the button is off, and a discount is refused all
  // the same if one reaches the save.
  LogIn("wangcn");
  TReceiptFrm other;
  other.show();
  other.edtRoom1->setText(QStringLiteral("301"));
  ASSERT_TRUE(other.EnterRoom());
  EXPECT_FALSE(other.Button3->isEnabled());
  // SetDiscount puts a discount on the form past the disabled button, so the save's own check of
  // right 1003 is what refuses it.
  other.SetDiscount(5.0);
  other.edtPayfund1->setText("200");
  Msgs().Clear();
  other.Button2->click();
  EXPECT_EQ(Msgs().LastText(), QStringLiteral("对不起,您没有该功能的操作权限,请与管理员联系(1003)."));
  EXPECT_EQ(Count("receipt"), 0);
}

// The slip of a receipt with 20 charges fits one page of its half sheet; written as PDF to
// $YLFMS_SHOTS for looking at.
TEST_F(CounterTest, TheReceiptSlipOfTwentyChargesIsOnePage) {
  // The receipt is built in memory; the slip is laid out from it without touching the database.
  RReceipt r;
  r.Code = QStringLiteral("FK13030001");
  r.CommunityName = QStringLiteral("金桂苑");
  r.HouseName = QStringLiteral("1栋");
  r.UnitNo = QStringLiteral("2单元");
  r.RoomNo = QStringLiteral("301");
  r.Dwellman = QStringLiteral("张三");
  r.Bizdate = QDateTime(QDate(2013, 3, 20), QTime(0, 0));
  r.Billman = QStringLiteral("sa");
  r.Paykind = QStringLiteral("微信");
  r.Notes = QStringLiteral("一次交清全年费用");
  double fare = 0;
  // Charges alternate between two fees, two per month from January 2012 on; amounts 123.45 to
  // 142.45 sum to 20 × 123.45 + 190 = 2659.
  for (int i = 0; i < 20; ++i) {
    RReceiptdl l;
    l.FareName = i % 2 ? QStringLiteral("水费") : QStringLiteral("物业管理费");
    const QDate from = QDate(2012, 1, 1).addMonths(i / 2);
    l.Posdate1 = from.startOfDay();
    l.Posdate2 = QDate(from.year(), from.month(), from.daysInMonth()).startOfDay();
    l.Farefund = 123.45 + i;
    // The first four lines carry 3.2 of fine each, 12.8 in all, the receipt's Finefund.
    l.Finefund = i < 4 ? 3.2 : 0.0;
    fare += 123.45 + i;
    r.Lines.append(l);
  }
  r.Farefund = fare;
  r.Finefund = 12.8;
  r.Disfund = 0.25;
  r.Payfund = 3000.0;
  // Change is 3000 − (2659 + 12.8 − 0.25) = 328.45.
  r.Retfund = 3000.0 - (fare + 12.8 - 0.25);
  Papers::TReceiptPaper paper(r, true);
  TProjRep rep;
  rep.AddDataSets({paper.Header(), paper.Lines()});
  TRepDocument doc(Papers::TReceiptPaper::Layout(), rep);
  EXPECT_TRUE(doc.Problems().isEmpty()) << doc.Problems().join(", ").toStdString();
  // Lays the document out at 96 dots per inch and counts the pages, which must be one.
  EXPECT_EQ(doc.LayoutPictures(96), 1);
  const QString dir = qEnvironmentVariable("YLFMS_SHOTS");
  // The PDF is written only when the shots folder is set; the page count is checked either way.
  if (!dir.isEmpty()) {
    QDir().mkpath(dir);
    QString error;
    EXPECT_TRUE(doc.ExportPdf(QDir(dir).filePath("receipt_slip.pdf"), QStringLiteral("收据"), &error))
        << error.toStdString();
  }
}

}  // namespace
