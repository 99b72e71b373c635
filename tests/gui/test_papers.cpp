// The papers from their screens (offscreen): the bill generation asks for the month and refuses
// one already billed, the bill's title is edited and printed; the payment notices of a query,
// one page per room; the day-end report from the receipt list; and, over the demo estate, the
// receipt slip on both forms, a notice, the bill print and the day-end report laid out on one
// page each and written as PDF to $YLFMS_SHOTS.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QScopeGuard>
#include <QSet>
#include <QTemporaryDir>
#include <QToolButton>

#include "bizs/tbillpaper.h"
#include "bizs/tdayend.h"
#include "bizs/tfarebill.h"
#include "bizs/tfarebillset.h"
#include "bizs/tfarequery.h"
#include "bizs/tnoticepaper.h"
#include "bizs/tpapers.h"
#include "bizs/treceiptbill.h"
#include "bizs/treceiptset.h"
#include "data/tclock.h"
#include "data/tmoney.h"
#include "office/toperator.h"
#include "forms/tdayendfrm.h"
#include "forms/tfarebilldlgfrm.h"
#include "forms/tfarebillfrm.h"
#include "forms/tfarequeryfrm.h"
#include "forms/treceiptlistfrm.h"
#include "framework/printpaperrun.h"
#include "framework/tprojrep.h"
#include "framework/trepdocument.h"
#include "framework/tyldatetimepicker.h"
#include "framework/tylgridcx.h"
#include "guitools.h"
#include "maint/tcompany.h"
#include "maint/tdemobills.h"
#include "maint/tdemoestate.h"
#include "maint/tdemoreceipts.h"
#include "registergui.h"
#include "uis/tcombobox.h"

namespace {

// Fixture: fare item 1 priced 1.5 with a fine rate of 0.003, January bill 1 with a 100.00 line for
// each of five rooms due by February 10, and the business clock on February 20, so every unpaid
// line is ten days late.
class PapersScreenTest : public RegisterGuiTest {
 protected:
  void SetUp() override {
    RegisterGuiTest::SetUp();
    // Skips the inserts when the base setup already failed fatally.
    if (HasFatalFailure()) return;
    auto& db = TheDatabase();
    db.Execute(
        "insert into fareitems(Id, Name, KindId, Price, Periods, FineRate)values(1, '物业费', 3, 1.5, 1, "
        "0.003)");
    // The January header is what makes the generation test find January billed and propose
    // February.
    db.Execute(
        "insert into farebill(Id, Code, Title, FareId, Billman, BillTime)values(1, 'FY13010001', "
        "'2013年01月物业费', 1, 'sa', :T)",
        {MakeParam("T", QDateTime(QDate(2013, 1, 1), QTime(9, 0)))});
    // January of every room is billed; rooms 30 and 12 still owe it.
    int dl = 0;
    // The lines get dlId 1 to 5 through ++dl, each covering January 1 to 31.
    for (int room : {10, 11, 12, 20, 30})
      db.Execute(
          "insert into faredls(dlId, MastId, RoomId, Price, Fund, Posdate1, Posdate2, Payline)values(:dl, 1, "
          ":Room, 1.5, 100, :P1, :P2, :P)",
          {MakeParam("dl", ++dl), MakeParam("Room", room), MakeParam("P1", QDate(2013, 1, 1).startOfDay()),
           MakeParam("P2", QDate(2013, 1, 31).startOfDay()),
           MakeParam("P", QDate(2013, 2, 10).startOfDay())});
    // February 20 is ten days past the February 10 deadline: 100 × 0.003 × 10 = 3.00 late fee per
    // room.
    SetBusinessNow(QDateTime(QDate(2013, 2, 20), QTime(9, 0)));
  }
  void TearDown() override {
    // Clears the fixed business time so it does not carry into other tests.
    SetBusinessNow(QDateTime());
    RegisterGuiTest::TearDown();
  }
  // Pays the January charge of the room in cash (zero late fee when before the deadline).
  static RReceipt Pay(int room, const QString& paykind) {
    TFareQuery q;
    // Resets the filter first so only this room's unpaid lines are due.
    q.Where()->Reset();
    q.Where()->SetValue("RoomId", room);
    q.Where()->SetValue("IsPaid", false);
    q.Open();
    RReceipt r;
    r.RoomId = room;
    r.Bizdate = BusinessToday().startOfDay();
    r.Lines = q.DueLines();
    double due = 0;
    // For one January line on February 20: 100.00 + 3.00 = 103.00.
    for (const RReceiptdl& l : r.Lines) due += l.Farefund.toDouble() + l.Finefund.toDouble();
    r.Payfund = RoundMoney(due);
    r.Paykind = paykind;
    QString msg;
    // EXPECT, not ASSERT, because gtest's fatal assertions cannot be used in a function that
    // returns a value.
    EXPECT_TRUE(TReceiptBill::Save(r, &msg)) << msg.toStdString();
    return r;
  }
};

TEST_F(PapersScreenTest, GenerationOffersTheNextMonthAndRefusesOneBilledByName) {
  auto* f = TFareBillFrm::Open();
  TFareBillDlgFrm dlg;
  dlg.edtFare1->setCurrentIndex(dlg.edtFare1->findText(QStringLiteral("物业费")));
  // The proposed period is the month after the latest billed one.
  EXPECT_EQ(dlg.edtPeriod1->AsDate(), QDate(2013, 2, 1)) << "the month after January";
  EXPECT_EQ(dlg.edtTitle1->text(), QStringLiteral("2013年02月物业费"));

  // January again: refused with the month named, nothing generated.
  dlg.edtPeriod1->SetAsDate(QDate(2013, 1, 15));
  EXPECT_EQ(dlg.edtTitle1->text(), QStringLiteral("2013年01月物业费"));
  dlg.accept();
  // GenerateFrom refuses the billed month, shows a message and leaves the form out of the New
  // state.
  f->GenerateFrom(dlg.Header());
  EXPECT_TRUE(Msgs().LastText().contains(QStringLiteral("2013年01月的物业费已经生成过")))
      << Msgs().LastText().toStdString();
  EXPECT_NE(f->State(), TFareBillFrm::New);

  // February with a title of the office's own, changed once more on the screen before saving.
  TFareBillDlgFrm feb;
  feb.edtFare1->setCurrentIndex(feb.edtFare1->findText(QStringLiteral("物业费")));
  // setText alone does not emit textEdited; emitting it marks the title as typed, so picking a
  // community on the next line does not replace it.
  feb.edtTitle1->setText(QStringLiteral("二月物业费"));
  emit feb.edtTitle1->textEdited(feb.edtTitle1->text());
  feb.edtCommunity1->SelectCommunityId(2);
  EXPECT_EQ(feb.edtTitle1->text(), QStringLiteral("二月物业费")) << "a typed title stays";
  feb.accept();
  f->GenerateFrom(feb.Header());
  // Saving below needs the form in the New state; a refusal message is printed if not.
  ASSERT_EQ(f->State(), TFareBillFrm::New) << Msgs().LastText().toStdString();
  EXPECT_EQ(f->lblTitle1->text(), QStringLiteral("二月物业费"));
  f->edtTitle1->setText(QStringLiteral("2013年2月物业管理费"));
  // Emitted for the same reason: the edited title is the one saved.
  emit f->edtTitle1->textEdited(f->edtTitle1->text());
  ASSERT_TRUE(f->SaveClick()) << Msgs().LastText().toStdString();
  // Id<>1 selects the bill just saved, the January one being Id 1.
  EXPECT_EQ(Value("select Title from farebill where Id<>1").toString(),
            QStringLiteral("2013年2月物业管理费"));
  // The new lines start on February 1, the generated month.
  EXPECT_EQ(TDataTable::ToDateTime(Value("select min(Posdate1) from faredls where MastId<>1")).date(),
            QDate(2013, 2, 1));
  f->close();
  Settle();
}

TEST_F(PapersScreenTest, TheNoticeScreenPrintsOnePagePerRoomOfTheQuery) {
  // Rooms 10, 11 and 20 pay, leaving 12 and 30 owing.
  Pay(10, QStringLiteral("现金"));
  Pay(11, QStringLiteral("现金"));
  Pay(20, QStringLiteral("现金"));
  TFareQueryFrm notice(TFareQueryFrm::TMode::Notice);
  notice.show();
  EXPECT_EQ(notice.edtNoticeDate1->AsDate(), QDate(2013, 2, 20));
  // The due date is the notice date plus 15 days: February 20 + 15 = March 7.
  EXPECT_EQ(notice.edtDueBy1->AsDate(), QDate(2013, 3, 7));
  notice.Find();
  // With true, every owing room of the query is listed, in no order the test relies on, hence the
  // set comparison.
  const QList<int> rooms = notice.NoticeRooms(true);
  EXPECT_EQ(QSet<int>(rooms.begin(), rooms.end()), (QSet<int>{12, 30}));
  notice.DBGrid1->setFocus();
  EXPECT_EQ(notice.NoticeRooms(false).size(), 1);

  int pages = -1;
  TDialogDriver driver;
  // The handler runs on the preview dialog opened by the click below: processEvents lets it build,
  // updatePreview lays the pages out before counting, and reject closes it so the click returns.
  driver.Then<QPrintPreviewDialog>([&pages](QPrintPreviewDialog* d) {
    QApplication::processEvents();
    auto* w = d->findChild<QPrintPreviewWidget*>();
    if (w) {
      w->updatePreview();
      pages = w->pageCount();
    }
    d->reject();
  });
  notice.tbNoticeAll1->click();
  // Done confirms the handler actually ran.
  EXPECT_TRUE(driver.Done());
  EXPECT_EQ(pages, 2) << "one page for each of the two rooms that owe";

  // The notice of one room: ten days late at 0.003 a day on 100.00.
  const Papers::TNoticeBook book({30}, QDate(2013, 2, 20));
  ASSERT_EQ(book.Count(), 1);
  Papers::TNoticePaper paper(book.At(0), QDate(2013, 2, 20), QDate(2013, 3, 7));
  EXPECT_EQ(paper.Header()->FieldByName("Capitals").AsString(), QStringLiteral("壹佰零叁元整"));
  Settle();
}

TEST_F(PapersScreenTest, TheDayEndReportOfTheReceiptListsFilter) {
  Pay(10, QStringLiteral("现金"));
  Pay(11, QStringLiteral("微信"));
  // The third receipt is kept to be deleted below, so the day has two receipts and one deletion.
  const RReceipt third = Pay(20, QStringLiteral("现金"));
  QString msg;
  ASSERT_TRUE(TReceiptBill::Delete(third.Id, &msg)) << msg.toStdString();
  TReceiptListFrm list;
  list.show();
  list.edtBizdate1->SetChecked(true);
  list.edtBizdate1->SetAsDate(QDate(2013, 2, 20));
  list.edtBizdate2->SetChecked(true);
  list.edtBizdate2->SetAsDate(QDate(2013, 2, 20));
  // The day-end screen takes its dates from the list's filter.
  TDayEndFrm* dayEnd = list.OpenDayEnd();
  ASSERT_TRUE(dayEnd);
  EXPECT_EQ(list.Receipts()->RecordCount(), 2);
  EXPECT_EQ(dayEnd->edtBizdate1->AsDate(), QDate(2013, 2, 20));
  const auto& t = dayEnd->Report()->Totals();
  EXPECT_EQ(t.Receipts, 2);
  // Each 100.00 with ten days' late fee of 3.00.
  EXPECT_EQ(t.Received, 20600);
  EXPECT_EQ(t.ReceivedByMethod.value(QStringLiteral("现金")), 10300);
  EXPECT_EQ(t.ReceivedByMethod.value(QStringLiteral("微信")), 10300);
  // The deleted receipt is counted apart; the list above shows only the two kept.
  EXPECT_EQ(t.Deleted, 1);
  EXPECT_EQ(dayEnd->DBGrid1->model()->rowCount(), 1);
  EXPECT_EQ(dayEnd->DBGrid2->model()->rowCount(), 2);
  EXPECT_EQ(dayEnd->DBGrid3->model()->rowCount(), 1);
  // Another day: nothing.
  dayEnd->edtBizdate1->SetAsDate(QDate(2013, 2, 21));
  dayEnd->edtBizdate2->SetAsDate(QDate(2013, 2, 21));
  // Find re-reads with the new dates; February 21 has no receipts and no deletions.
  dayEnd->Find();
  EXPECT_EQ(dayEnd->Report()->Totals().Receipts, 0);
  EXPECT_EQ(dayEnd->Report()->Totals().Deleted, 0);
  Settle();
}

// Lays the paper out for pictures and writes it as PDF into dir; answers its page count.
int Paper(const TRepTemplate& tpl, const QList<TDataTable*>& sets, const QString& dir, const QString& name) {
  // Puts the data sets into one report and lays the template over them; any template problem is
  // reported with the paper's name.
  TProjRep rep;
  rep.AddDataSets(sets);
  TRepDocument doc(tpl, rep);
  EXPECT_TRUE(doc.Problems().isEmpty())
      << name.toStdString() << ": " << doc.Problems().join(", ").toStdString();
  QString error;
  // Writes name.pdf into dir.
  EXPECT_TRUE(doc.ExportPdf(QDir(dir).filePath(name + ".pdf"), name, &error)) << error.toStdString();
  // The returned count is of the layout at 96 dpi, which the callers expect to be one page.
  return doc.LayoutPictures(96);
}

// The papers over the demo estate, each on one page.
TEST_F(PapersScreenTest, ThePapersOfTheDemoEstateFitTheirPages) {
  // Drops the fixture's fixed date before the demo data is filled.
  SetBusinessNow(QDateTime());
  // Empties detail tables before their masters and the estate tables last, so the demo fill starts
  // from empty tables.
  for (const char* t : {"receiptdls", "receipt", "faredls", "farebill", "fareitems", "checkins", "sales",
                        "rooms", "houses", "community"})
    TheDatabase().Execute(QStringLiteral("delete from %1").arg(QString::fromLatin1(t)));
  QString message;
  ASSERT_TRUE(TDemoEstate::Fill(message)) << message.toStdString();
  ASSERT_TRUE(TDemoBills::Fill(message)) << message.toStdString();
  ASSERT_TRUE(TDemoReceipts::Fill(message)) << message.toStdString();
  // The demo office's name and contact, as the program reads them at start.
  TheCompany().Load();
  // TheCompany is shared by the whole program; the guard resets it when the test ends.
  const auto forget = qScopeGuard([] { TheCompany() = TCompany(); });
  EXPECT_EQ(TheCompany().CompanyName, QStringLiteral("筠栎物业服务有限公司"));
  QTemporaryDir temp;
  // Files go to $YLFMS_SHOTS when set, else to a temporary directory removed at the end.
  const QString dir =
      qEnvironmentVariableIsEmpty("YLFMS_SHOTS") ? temp.path() : qEnvironmentVariable("YLFMS_SHOTS");
  QDir().mkpath(dir);

  // The latest receipt of the most charges a slip is made for (20), on both forms.
  const int receiptId =
      Value(
          "select MastId from receiptdls group by MastId having count(*)<=20 order by count(*) "
          "desc, MastId desc")
          .toInt();
  RReceipt r;
  ASSERT_TRUE(TReceiptBill::Load(receiptId, r));
  Papers::TReceiptPaper slip(r, false);
  EXPECT_EQ(Paper(Papers::TReceiptPaper::Layout(), {slip.Header(), slip.Lines()}, dir, "paper_receipt_slip"),
            1);
  EXPECT_EQ(Paper(Papers::TReceiptPaper::ContinuousLayout(), {slip.Header(), slip.Lines()}, dir,
                  "paper_receipt_241mm"),
            1);

  // The notices of the first rooms that owe: one page each.
  TFareQueryFrm notice(TFareQueryFrm::TMode::Notice);
  notice.Find();
  QList<int> rooms = notice.NoticeRooms(true);
  ASSERT_FALSE(rooms.isEmpty());
  // Only the first twelve owing rooms are checked.
  rooms = rooms.mid(0, 12);
  const Papers::TNoticeBook book(rooms, BusinessToday());
  ASSERT_GT(book.Count(), 0);
  // The room with the most charges is the hardest to fit on one page; its notice is the one
  // written out.
  int most = 0;
  for (int i = 0; i < book.Count(); ++i)
    if (book.At(i).Charges.size() > book.At(most).Charges.size()) most = i;
  // Every notice is laid out without export and must fit one page.
  for (int i = 0; i < book.Count(); ++i) {
    Papers::TNoticePaper paper(book.At(i), BusinessToday(), BusinessToday().addDays(15));
    TProjRep rep;
    rep.AddDataSets({paper.Header(), paper.Lines()});
    TRepDocument doc(Papers::TNoticePaper::Layout(), rep);
    EXPECT_EQ(doc.LayoutPictures(96), 1) << "room " << book.At(i).RoomId;
  }
  Papers::TNoticePaper shown(book.At(most), BusinessToday(), BusinessToday().addDays(15));
  EXPECT_EQ(Paper(Papers::TNoticePaper::Layout(), {shown.Header(), shown.Lines()}, dir, "paper_notice"), 1);
  // The papers are kept alive in run because the callback hands out their tables for each index
  // while the PDF is written.
  std::vector<std::unique_ptr<Papers::TNoticePaper>> run;
  for (int i = 0; i < qMin(3, book.Count()); ++i)
    run.push_back(
        std::make_unique<Papers::TNoticePaper>(book.At(i), BusinessToday(), BusinessToday().addDays(15)));
  QString error;
  EXPECT_TRUE(ExportPaperRunPdf(
      QDir(dir).filePath("paper_notices_run.pdf"), QStringLiteral("缴费通知单"), int(run.size()),
      [&run](int i) {
        return QList<TDataTable*>{run[i]->Header(), run[i]->Lines()};
      },
      Papers::TNoticePaper::Layout(), &error))
      << error.toStdString();

  // A bill of one building for its next month, made and saved as the bill screen does.
  auto* f = TFareBillFrm::Open();
  RFare made;
  made.FareId = Value("select min(Id) from fareitems where KindId=3").toInt();
  made.Periods = 1;
  made.HouseId = Value("select min(Id) from houses").toInt();
  made.Billman = CurrentOperator().LoginId;
  made.BillTime = QDateTime::currentDateTime();
  // The month after the latest one billed for this item and building; the empty QVariant leaves
  // the community unset.
  const QDate month = TFareBill::NextUnbilledPeriod(made.FareId, QVariant(), made.HouseId);
  made.Period = month.startOfDay();
  made.Title =
      TFareBill::DefaultTitle(month, Value("select Name from fareitems where Id=(select min(Id) from "
                                           "fareitems where KindId=3)")
                                         .toString());
  TFareBill bill;
  ASSERT_TRUE(bill.Generate(made, &message)) << message.toStdString();
  ASSERT_TRUE(bill.Save(&message)) << message.toStdString();
  // The bill layout reads its header as a table, so the saved bill is opened again by Id.
  TFareBillSet header;
  header.Where()->SetValue(QStringLiteral("Id"), bill.Master().Id);
  ASSERT_GE(header.Open(), 1);
  Papers::TBillPaper billPaper(bill.Master(), bill.Details()->AsDatas());
  const int billPages =
      Paper(Papers::TBillPaper::Layout(), {&header, bill.Details(), billPaper.Summary()}, dir, "paper_bill");
  EXPECT_GE(billPages, 1);
  // Only a bill of at most 30 lines is required to fit on one page.
  if (bill.Details()->RecordCount() <= 30) {
    EXPECT_EQ(billPages, 1);
  }
  f->close();

  // The accountant's latest receipt was taken in error: deleted, it is listed apart on its day.
  const int wrong = Value("select max(Id) from receipt where Billman='likj' and CheckTime is null").toInt();
  ASSERT_GT(wrong, 0);
  const QDateTime wrongMade =
      TDataTable::ToDateTime(Value(QStringLiteral("select BillTime from receipt where Id=%1").arg(wrong)));
  {
    // The deletion is done as that login, four minutes after the receipt was made; the operator is
    // restored before the block ends, and the fixed clock ends with the block.
    const TOperator me = CurrentOperator();
    CurrentOperator().Load(QStringLiteral("likj"));
    const TFixedClock minutesLater(wrongMade.addSecs(240), TClockScope::Everywhere);
    ASSERT_TRUE(TReceiptBill::Delete(wrong, &message)) << message.toStdString();
    CurrentOperator() = me;
  }
  // The day-end report of that day.
  TReceiptSet list;
  list.Where()->Reset();
  // The report covers only the day the deleted receipt was made.
  const QDateTime day = wrongMade.date().startOfDay();
  list.Where()->SetValue("Bizdate1", day);
  list.Where()->SetValue("Bizdate2", day);
  ASSERT_GE(list.Open(), 1);
  Papers::TDayEndReport report;
  // The report is opened with the same filter as the list, so their receipt counts must agree.
  ASSERT_TRUE(report.Open(*list.Where()));
  EXPECT_EQ(report.Totals().Receipts, list.RecordCount());
  EXPECT_EQ(report.Totals().Deleted, 1);
  EXPECT_EQ(Paper(Papers::TDayEndReport::Layout(),
                  {report.Header(), report.Days(), report.DayMethods(), report.Methods(), report.Deleted()},
                  dir, "paper_dayend"),
            1);
  Settle();
}

}  // namespace
