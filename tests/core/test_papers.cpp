// The papers on both engines: payment notices per room with late fees to the notice day, the
// day-end report against the receipt list (and the deleted receipts it lists), the month a new
// bill offers and the bill print's summary.
#include <gtest/gtest.h>

#include "bizs/tbillpaper.h"
#include "bizs/tdayend.h"
#include "bizs/tfarebill.h"
#include "bizs/tnoticepaper.h"
#include "bizs/tpapers.h"
#include "bizs/treceiptbill.h"
#include "bizs/treceiptset.h"
#include "data/tclock.h"
#include "data/tmoney.h"
#include "data/tschema.h"
#include "data/tschemaupgrade.h"
#include "duesfixture.h"
#include "reports/trepdata.h"
#include "reports/trepexpander.h"
#include "objs/tfareitemset.h"
#include "tots/titemrecset.h"

namespace {

class PapersTest : public DuesFixture {
 protected:
  // Seeds the open charges the tests read back: room 10 ends with three (200, 80 and 20, fare 300
  // in all), room 20 with one of 150.50 and room 21 with one of 99.99, all on 2013-03-10; room 30
  // gets nothing.
  void SetUp() override {
    DuesFixture::SetUp();
    // When the base fixture skipped or failed, the seeding is not attempted.
    if (IsSkipped() || HasFatalFailure()) return;
    AddBillLine(1, 10, 200, At(2013, 3, 10));
    AddBillLine(2, 20, 150.5, At(2013, 3, 10));
    AddBillLine(3, 21, 99.99, At(2013, 3, 10));
    AddReading(5, 80, At(2013, 3, 10));
    AddShare(7, 10, 20, At(2013, 3, 10));
    // Receipts saved by the tests take this day, which the day-end tests filter on; it falls ten
    // days after the deadlines that the late-fee sums in the tests are worked from.
    SetBusinessNow(At(2013, 3, 20, 10));
  }
  void TearDown() override {
    // The business clock is set outside the fixture, so a null QDateTime clears the fixed day
    // before the base fixture tears down.
    SetBusinessNow(QDateTime());
    DuesFixture::TearDown();
  }

  // Collects every open charge of the room by the operator logged in.
  RReceipt Collect(int roomId, const QString& paykind, const QVariant& discount = QVariant()) {
    // Builds the receipt from the room's dues, sums fare and late fee over every line and pays
    // that total less the discount. Room 20 with a 0.5 discount gives 150.50 + 4.52 - 0.50 =
    // 154.52, the 15452 cents the day-end test expects for the deleted receipt. A failed save is
    // reported through EXPECT_TRUE, but the receipt is still returned.
    RReceipt r = Receipt(roomId, DuesOf(roomId), 0);
    double due = 0;
    for (const RReceiptdl& l : r.Lines) due += l.Farefund.toDouble() + l.Finefund.toDouble();
    r.Disfund = discount;
    // Rounding keeps the difference of two doubles at whole cents.
    r.Payfund = RoundMoney(due - discount.toDouble());
    r.Paykind = paykind;
    QString msg;
    EXPECT_TRUE(TReceiptBill::Save(r, &msg)) << msg.toStdString();
    return r;
  }

  // Hands back the expander's problems so that each test can require there to be none.
  static QString Expanded(TRepData& data, const QString& body, QStringList* problems) {
    const TRepExpansion e = TRepExpander(data).Expand(body);
    *problems = e.Problems;
    return e.Html;
  }
};

TEST_P(PapersTest, EachRoomsNoticeHoldsItsOpenChargesWithLateFeesToTheNoticeDay) {
  // The clock stands before the charges' deadlines, so the 6.80 of late fees below can only come
  // from the notice day passed to the book.
  SetBusinessNow(At(2013, 3, 1, 9));
  const QDate day(2013, 3, 20);
  // Room 30 owes nothing and gets no notice; the others keep the order given.
  const Papers::TNoticeBook book({20, 10, 30, 20}, day);
  // Room 20 is given twice but yields one notice, placed where it was first mentioned.
  ASSERT_FALSE(book.Failed());
  ASSERT_EQ(book.Count(), 2);
  EXPECT_EQ(book.At(0).RoomId, 20);
  const Papers::TNotice& ten = book.At(1);
  EXPECT_EQ(ten.RoomId, 10);
  ASSERT_EQ(ten.Charges.size(), 3);
  // Ten whole days after the deadlines: 200 x 10 x 0.003, 80 x 10 x 0.001, the share's item has no rate.
  qint64 fine = 0;
  for (const Papers::TNoticeCharge& c : ten.Charges) fine += MoneyCents(c.Finefund);
  EXPECT_EQ(fine, 680);

  // The paper takes the notice, its day and the date to pay by; the header adds fare and late fee
  // (30000 + 680 = 30680 cents) and writes that total in capitals.
  Papers::TNoticePaper paper(ten, day, QDate(2013, 4, 5));
  TDataTable* h = paper.Header();
  EXPECT_EQ(MoneyCents(h->FieldByName("Farefund").AsFloat()), 30000);
  EXPECT_EQ(MoneyCents(h->FieldByName("Finefund").AsFloat()), 680);
  EXPECT_EQ(MoneyCents(h->FieldByName("Total").AsFloat()), 30680);
  EXPECT_EQ(h->FieldByName("Capitals").AsString(), QStringLiteral("叁佰零陆元捌角整"));
  EXPECT_EQ(paper.Lines()->RecordCount(), 3);
  TRepData data;
  paper.AddTo(data);
  QStringList problems;
  // Expanding the notice layout against the paper's data must resolve without problems and show
  // only this room's figures.
  const QString html = Expanded(data, Papers::TNoticePaper::Layout().Body, &problems);
  EXPECT_TRUE(problems.isEmpty()) << problems.join(", ").toStdString();
  EXPECT_TRUE(html.contains(QStringLiteral("叁佰零陆元捌角整")));
  EXPECT_TRUE(html.contains(QStringLiteral("2013年4月5日"))) << "the date to pay by";
  EXPECT_TRUE(html.contains(QStringLiteral("306.80")));
  EXPECT_FALSE(html.contains(QStringLiteral("150.50"))) << "another household's charge";

  // A charge paid meanwhile leaves the notice; a long list of rooms, read in one pass over the
  // open charges, gives the same notices as rooms read one by one.
  StoreReceipt(1, 10, {{0, 1}});
  // Thirty-two rooms, of which 1000 to 1029 owe nothing and add no notice; room 20 keeps its
  // single 150.50 charge.
  QList<int> many{10, 20};
  for (int id = 1000; id < 1030; ++id) many.append(id);
  const Papers::TNoticeBook after(many, day);
  ASSERT_EQ(after.Count(), 2);
  EXPECT_EQ(after.At(0).RoomId, 10);
  EXPECT_EQ(after.At(0).Charges.size(), 2);
  EXPECT_EQ(after.At(1).Charges.size(), 1);
  EXPECT_EQ(MoneyCents(after.At(1).Charges.at(0).Farefund), 15050);

  // Thirty months owed by room 11 do not fit a page: one row per fee item, the sums unchanged.
  for (int i = 0; i < 30; ++i) {
    // Each month from January 2010 gets a line of 10.01 for room 11, its period the whole month
    // and its deadline two months after the start; the thirty lines sum to 300.30.
    const QDate from = QDate(2010, 1, 1).addMonths(i);
    Db().Execute(
        "insert into faredls(dlId, MastId, RoomId, Price, Fund, Posdate1, Posdate2, Payline)values(:dl, 1, "
        "11, 1, "
        "10.01, :P1, :P2, :P3)",
        {MakeParam("dl", 100 + i), MakeParam("P1", from.startOfDay()),
         MakeParam("P2", from.addMonths(1).addDays(-1).startOfDay()),
         MakeParam("P3", from.addMonths(2).startOfDay())});
  }
  const Papers::TNoticeBook owed({11}, day);
  ASSERT_EQ(owed.Count(), 1);
  ASSERT_EQ(owed.At(0).Charges.size(), 30);
  Papers::TNoticePaper grouped(owed.At(0), day, QDate(2013, 4, 5));
  ASSERT_EQ(grouped.Lines()->RecordCount(), 1);
  // The single row's period runs from the first month to the thirtieth (2010-01 plus 29 months is
  // 2012-06) with the count of lines, and its fare is 30 x 10.01 = 300.30.
  EXPECT_EQ(grouped.Lines()->FieldByName("Period").AsString(), QStringLiteral("2010-01至2012-06 共30笔"));
  EXPECT_EQ(MoneyCents(grouped.Lines()->FieldByName("Farefund").AsFloat()), 30030);
  // With a single row, the header and the row must carry the same fare and the same total.
  EXPECT_EQ(grouped.Header()->FieldByName("Farefund").AsFloat(),
            grouped.Lines()->FieldByName("Farefund").AsFloat());
  EXPECT_EQ(MoneyCents(grouped.Header()->FieldByName("Total").AsFloat()),
            MoneyCents(grouped.Lines()->FieldByName("Total").AsFloat()));
}

TEST_P(PapersTest, DayEndTotalsEqualTheReceiptListAndSplitByMethod) {
  // The first operator collects one receipt in cash and one discounted receipt; the second
  // operator then collects room 21 without a payment method.
  Collect(10, QStringLiteral("现金"));
  const RReceipt twenty = Collect(20, QStringLiteral("微信"), 0.5);
  LogIn("li");
  Collect(21, QString());
  // li may not delete zhang's receipt: nothing is kept of the refused delete.
  QString msg;
  EXPECT_FALSE(TReceiptBill::Delete(twenty.Id, &msg));
  EXPECT_EQ(Count("receiptdel"), 0);
  LogIn("zhang");
  ASSERT_TRUE(TReceiptBill::Delete(twenty.Id, &msg)) << msg.toStdString();
  EXPECT_EQ(Count("receiptdel"), 1);
  // Once its receipt is deleted, room 20's charges are open again, so this collection by card pays
  // 150.50 + 4.52.
  Collect(20, QStringLiteral("刷卡"));

  // Filtered by each operator or by none: only the first operator's list holds the deleted
  // receipt, which received 154.52.
  const struct {
    const char* Name;
    QVariant Billman;
    int Deleted;
  } cases[] = {{"every cashier", QVariant(), 1}, {"zhang", "zhang", 1}, {"li", "li", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TReceiptSet list;
    list.Where()->Reset();
    list.Where()->SetValue("Bizdate1", At(2013, 3, 20));
    list.Where()->SetValue("Bizdate2", At(2013, 3, 20));
    list.Where()->SetValue("Billman", c.Billman);
    ASSERT_GE(list.Open(), 1);
    // The test's own sums of the same list, in cents. Received is paid less returned, and a
    // receipt without a method is counted under the report's NoMethod key so that the maps can be
    // compared.
    qint64 fare = 0, fine = 0, discount = 0, received = 0;
    QMap<QString, qint64> byMethod;
    for (list.First(); !list.Eof(); list.Next()) {
      fare += MoneyCents(list.FieldByName("Farefund").AsFloat());
      fine += MoneyCents(list.FieldByName("Finefund").AsFloat());
      discount += MoneyCents(list.FieldByName("Disfund").AsFloat());
      const qint64 kept = MoneyCents(list.FieldByName("Payfund").AsFloat()) -
                          MoneyCents(list.FieldByName("Retfund").AsFloat());
      received += kept;
      const QString method = list.FieldByName("Paykind").AsString();
      byMethod[method.isEmpty() ? Papers::TDayEndReport::NoMethod : method] += kept;
    }

    Papers::TDayEndReport report;
    // The report is opened with the same filter the list used, so both cover the same receipts.
    ASSERT_TRUE(report.Open(*list.Where()));
    const auto& t = report.Totals();
    EXPECT_EQ(t.Receipts, list.RecordCount());
    EXPECT_EQ(t.Farefund, fare);
    EXPECT_EQ(t.Finefund, fine);
    EXPECT_EQ(t.Disfund, discount);
    EXPECT_EQ(t.Received, received);
    EXPECT_EQ(t.ReceivedByMethod, byMethod);
    EXPECT_EQ(t.Deleted, c.Deleted);
    EXPECT_EQ(t.DeletedReceived, c.Deleted ? 15452 : 0);
    EXPECT_EQ(report.Deleted()->RecordCount(), c.Deleted);
    EXPECT_EQ(report.Methods()->RecordCount(), byMethod.size());
    EXPECT_EQ(MoneyCents(report.Header()->FieldByName("Received").AsFloat()), received);
    EXPECT_EQ(report.Header()->FieldByName("Capitals").AsString(), MoneyCapitals(double(received) / 100));
    TRepData data;
    report.AddTo(data);
    QStringList problems;
    Expanded(data, Papers::TDayEndReport::Layout().Body, &problems);
    EXPECT_TRUE(problems.isEmpty()) << problems.join(", ").toStdString();
  }
  // Every cashier, ten days after the deadlines (late fee 0.003 a day): 300 + 6.80 in cash, 150.50
  // + 4.52 by card, 99.99 + 3.00 without a method; the deleted receipt (155.02 less 0.50 by
  // WeChat) counts nowhere but in its own list.
  TReceiptSet list;
  list.Where()->Reset();
  Papers::TDayEndReport all;
  ASSERT_TRUE(all.Open(*list.Where()));
  const QMap<QString, qint64> expected{{QStringLiteral("现金"), 30680},
                                       {QStringLiteral("刷卡"), 15502},
                                       {Papers::TDayEndReport::NoMethod, 10299}};
  EXPECT_EQ(all.Totals().ReceivedByMethod, expected);
  EXPECT_EQ(all.Days()->RecordCount(), 2) << "one row for each cashier of the day";
  // The deleted list carries the code of room 20's first receipt.
  EXPECT_EQ(all.Deleted()->FieldByName("Code").AsString(), twenty.Code);
}

// The collection analysis by payment method: only the charges receipts of that method paid.
TEST_P(PapersTest, TheCollectionAnalysisOfOnePaymentMethod) {
  Collect(10, QStringLiteral("现金"));
  Collect(20, QStringLiteral("刷卡"));
  // Finds the storage row whose first cell is 0 and returns the named column in cents: -1 when
  // that cell is null, -2 when no such row exists.
  auto total = [](TItemrecSet& items, const char* column) -> qint64 {
    for (int r = 0; r < items.StorageRowCount(); ++r)
      if (items.StorageCell(r, 0).toInt() == 0) {
        const QVariant v = items.StorageCell(r, items.FieldIndex(QString::fromLatin1(column)));
        return v.isNull() ? -1 : MoneyCents(v.toDouble());
      }
    return -2;
  };
  // Without a method, room 21's 99.99 is still open; with a method the open column is null, and
  // for a method that no receipt used the received column is null too.
  const struct {
    const char* Name;
    QVariant Paykind;
    qint64 Received, Open;
  } cases[] = {{"every method", QVariant(), 30000 + 15050, 9999},
               {"cash", QStringLiteral("现金"), 30000, -1},
               {"card", QStringLiteral("刷卡"), 15050, -1},
               {"a method nobody used", QStringLiteral("支付宝"), -1, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TItemrecSet items;
    items.Where()->SetValue("Paykind", c.Paykind);
    ASSERT_TRUE(items.Compute());
    EXPECT_EQ(total(items, "Recfundt"), c.Received);
    EXPECT_EQ(total(items, "Unfundt"), c.Open);
  }
}

TEST_P(PapersTest, DeletedReceiptsArriveWithTheUpgrade) {
  auto& db = Db();
  // Puts the database back to version 5 without the deleted-receipts table, so the upgrade has to
  // create it.
  db.Execute("drop table receiptdel");
  db.Execute("update schemaversion set Version=5");
  // Clears the statements cached before the drop so that none of them is reused against the
  // dropped table.
  db.ClearStatementCache();
  QString message;
  ASSERT_TRUE(TSchemaUpgrade::Upgrade(db, &message)) << message.toStdString();
  EXPECT_TRUE(TSchema::ExistingTables(db).contains(QStringLiteral("receiptdel")));
  const RReceipt r = Collect(10, QStringLiteral("现金"));
  QString msg;
  ASSERT_TRUE(TReceiptBill::Delete(r.Id, &msg)) << msg.toStdString();
  // The row the delete keeps holds what the receipt received, 300 + 6.80, along with its code.
  EXPECT_EQ(Value("select Received from receiptdel").toLongLong(), 30680);
  EXPECT_EQ(Value("select Code from receiptdel").toString(), r.Code);
}

TEST_P(PapersTest, TheNextUnbilledMonthAndTheBillSummary) {
  SetBusinessNow(At(2013, 3, 5));
  // Item 1 is billed for January in community 1; community 2 and item 2 never were.
  EXPECT_EQ(TFareBill::NextUnbilledPeriod(1, QVariant(), QVariant()), QDate(2013, 2, 1));
  // With no community given, item 1's January bill makes February the offer, as it does for
  // community 1; community 2 and item 2 get March, the month of the business clock.
  EXPECT_EQ(TFareBill::NextUnbilledPeriod(1, 1, QVariant()), QDate(2013, 2, 1));
  EXPECT_EQ(TFareBill::NextUnbilledPeriod(1, 2, QVariant()), QDate(2013, 3, 1));
  EXPECT_EQ(TFareBill::NextUnbilledPeriod(2, QVariant(), QVariant()), QDate(2013, 3, 1));
  // A period that ends inside a month: the offer is the month after.
  Db().Execute(
      "insert into faredls(dlId, MastId, RoomId, Price, Fund, Posdate1, Posdate2, Payline)values(9, 1, 30, "
      "1, 5, "
      ":P1, :P2, :P3)",
      {MakeParam("P1", At(2013, 3, 1)), MakeParam("P2", At(2013, 3, 14)), MakeParam("P3", At(2013, 4, 14))});
  // Room 30's line under bill 1 runs to 2013-03-14, so community 2's offer moves from March to
  // April, and the call with third argument 5 gets April as well.
  EXPECT_EQ(TFareBill::NextUnbilledPeriod(1, 2, QVariant()), QDate(2013, 4, 1));
  EXPECT_EQ(TFareBill::NextUnbilledPeriod(1, QVariant(), 5), QDate(2013, 4, 1));

  // The month offered for community 1 is generated with its title; January is refused by name.
  RFare h;
  h.FareId = 1;
  h.Periods = 1;
  h.CommunityId = 1;
  h.Billman = "zhang";
  h.Period = QDateTime(QDate(2013, 2, 1), QTime(0, 0));
  // The default title joins the year and month with the item name; generating January again is
  // refused with a message that names the month and the item.
  h.Title = TFareBill::DefaultTitle(QDate(2013, 2, 1), QStringLiteral("物业费"));
  TFareBill bill;
  QString msg;
  ASSERT_TRUE(bill.Generate(h, &msg)) << msg.toStdString();
  EXPECT_EQ(bill.Master().Title, QStringLiteral("2013年02月物业费"));
  h.Period = QDateTime(QDate(2013, 1, 1), QTime(0, 0));
  TFareBill refused;
  EXPECT_FALSE(refused.Generate(h, &msg));
  EXPECT_TRUE(msg.startsWith(QStringLiteral("2013年01月的物业费已经生成过"))) << msg.toStdString();

  const RFaredls lines = bill.Details()->AsDatas();
  ASSERT_FALSE(lines.isEmpty());
  qint64 cents = 0;
  for (const RFaredl& l : lines) cents += MoneyCents(l.Fund.toDouble());
  // The summary counts one room per detail line, totals their amounts (the cents summed above) and
  // writes that total in capitals.
  Papers::TBillPaper paper(bill.Master(), lines);
  TDataTable* s = paper.Summary();
  EXPECT_EQ(s->FieldByName("Title").AsString(), QStringLiteral("2013年02月物业费"));
  EXPECT_EQ(s->FieldByName("Period").AsString(), QStringLiteral("2013年2月"));
  EXPECT_EQ(s->FieldByName("Rooms").AsInteger(), lines.size());
  EXPECT_EQ(MoneyCents(s->FieldByName("Total").AsFloat()), cents);
  EXPECT_EQ(s->FieldByName("Capitals").AsString(), MoneyCapitals(double(cents) / 100));
}

YL_ENGINE_SUITE(PapersTest);

}  // namespace
