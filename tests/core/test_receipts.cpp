// Receipts on both engines: collecting a room's charges, the money checks, charges that moved
// under the cashier (also on another workstation at the same moment), delete, audit, browsing and
// the receipt list.
#include <gtest/gtest.h>

#include <QThread>
#include <atomic>

#include "bizs/tfarebillset.h"
#include "bizs/tfarequery.h"
#include "bizs/treceiptbill.h"
#include "bizs/treceiptdlset.h"
#include "bizs/treceiptset.h"
#include "data/tclock.h"
#include "duesfixture.h"
#include "office/toperator.h"

namespace {

TEST(ReceiptMoney, ChangeAndDiscountLimitInCents) {
  const struct {
    const char* Name;
    double Total;
    QVariant Discount;
    double Received;
    QVariant Change;  // null: empty
  } cases[] = {
      {"discount 20", 300, 20.0, 300, 20.0}, {"no discount set", 300, QVariant(), 300, QVariant()},
      {"discount 0", 300, 0.0, 350, 50.0},   {"discount the whole total", 300, 300.0, 0, 0.0},
      {"cents exact", 0.3, 0.1, 0.2, 0.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const QVariant change = TReceiptBill::Change(c.Total, c.Discount, c.Received);
    ASSERT_EQ(change.isNull(), c.Change.isNull());
    if (!c.Change.isNull()) {
      EXPECT_EQ(qRound64(change.toDouble() * 100), qRound64(c.Change.toDouble() * 100));
    }
  }
  EXPECT_TRUE(TReceiptBill::DiscountAllowed(300, 300));
  EXPECT_FALSE(TReceiptBill::DiscountAllowed(300, 300.01));
  EXPECT_TRUE(TReceiptBill::DiscountAllowed(0.3, 0.1 + 0.2));  // 0.30000000000000004 is 30 cents
  EXPECT_EQ(TReceiptBill::DiscountRefusal(300), QStringLiteral("\r\n不能超出优惠权限300.00\t"));
}

class ReceiptTest : public DuesFixture {
 protected:
  void SetUp() override {
    DuesFixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    AddBillLine(1, 10, 200, At(2013, 3, 10));
    AddReading(5, 80, At(2013, 3, 10));
    AddShare(7, 10, 20, At(2013, 3, 10));
    // Before the deadlines: no late fee unless a test moves the clock.
    SetBusinessNow(At(2013, 3, 1));
  }
  void TearDown() override {
    SetBusinessNow(QDateTime());
    DuesFixture::TearDown();
  }
  int Unpaid(int roomId) { return DuesOf(roomId).size(); }
};

// Three unpaid charges, all ticked; unticking one lowers the totals; the receipt stores only the
// ticked ones with totals from its lines, and the dues then list only the one left.
TEST_P(ReceiptTest, CollectingTheTickedCharges) {
  TFixedClock clock(At(2013, 3, 15, 8));
  TReceiptdlSet lines;
  lines.SetRecords(DuesOf(10));
  ASSERT_EQ(lines.RecordCount(), 3);
  double fare = 0, fine = 0;
  lines.Totals(fare, fine);
  EXPECT_DOUBLE_EQ(fare, 300);
  EXPECT_DOUBLE_EQ(fine, 3.4);  // 3.00 + 0.40 + 0
  ASSERT_TRUE(lines.Locate("PosId", 5));
  lines.SetChecked(lines.RecNo(), false);
  lines.Totals(fare, fine);
  EXPECT_DOUBLE_EQ(fare, 220);
  EXPECT_DOUBLE_EQ(fine, 3.0);
  const RReceiptdls ticked = lines.GetCheckedRecords();
  ASSERT_EQ(ticked.size(), 2);
  EXPECT_EQ(lines.RecNo(), 1) << "the current row stays current";

  RReceipt r = Receipt(10, ticked, 250);
  r.Disfund = 20.0;
  r.Farefund = 999.0;  // what a label might say; the lines decide
  QString msg;
  ASSERT_TRUE(TReceiptBill::Save(r, &msg)) << msg.toStdString();
  EXPECT_GT(r.Id, 0);
  EXPECT_TRUE(r.Code.startsWith("FK"));
  EXPECT_EQ(r.Billman, "zhang");
  RReceipt stored;
  ASSERT_TRUE(TReceiptBill::Load(r.Id, stored));
  EXPECT_DOUBLE_EQ(stored.Farefund.toDouble(), 220);
  EXPECT_DOUBLE_EQ(stored.Finefund.toDouble(), 3);
  EXPECT_DOUBLE_EQ(stored.Disfund.toDouble(), 20);
  EXPECT_DOUBLE_EQ(stored.Payfund.toDouble(), 250);
  EXPECT_DOUBLE_EQ(stored.Retfund.toDouble(), 47);  // 250 - (223 - 20)
  EXPECT_EQ(stored.Dwellman, QStringLiteral("张三"));
  EXPECT_EQ(stored.RoomNo, "9");
  ASSERT_EQ(stored.Lines.size(), 2);
  EXPECT_EQ(stored.Lines[0].FaredlId.toInt(), 1);
  EXPECT_DOUBLE_EQ(stored.Lines[0].Finefund.toDouble(), 3);
  EXPECT_EQ(stored.Lines[1].FareName, QStringLiteral("电费分摊"));
  EXPECT_FALSE(stored.Lines[1].Farekind.isEmpty());
  EXPECT_DOUBLE_EQ(stored.Lines[1].Farefund.toDouble(), 20);

  const RReceiptdls left = DuesOf(10);
  ASSERT_EQ(left.size(), 1);
  EXPECT_EQ(left[0].PosId.toInt(), 5);

  // Without a discount the discount stays empty; the change of what was tendered is kept, and so
  // is the payment method.
  RReceipt second = Receipt(10, left, 100);
  second.Paykind = QStringLiteral("微信");
  ASSERT_TRUE(TReceiptBill::Save(second, &msg)) << msg.toStdString();
  ASSERT_TRUE(TReceiptBill::Load(second.Id, stored));
  EXPECT_TRUE(stored.Disfund.isNull());
  EXPECT_DOUBLE_EQ(stored.Retfund.toDouble(), 19.6);  // 100 - (80 + 0.40 late)
  EXPECT_EQ(stored.Paykind, QStringLiteral("微信"));
  EXPECT_EQ(TReceiptBill::LastPaykind("zhang"), QStringLiteral("微信"));
  EXPECT_EQ(TReceiptBill::LastPaykind("li"), QString());
  TReceiptSet list;
  ASSERT_EQ(list.Open(), 2);
  ASSERT_TRUE(list.Locate("Id", second.Id));
  EXPECT_EQ(list.FieldByName("Paykind").AsString(), QStringLiteral("微信"));
  EXPECT_EQ(Unpaid(10), 0);
}

// The counter's rights are checked where the work is done, whatever a screen offers: collecting,
// discounts within the operator's share of the amount due, auditing and deleting receipts.
TEST_P(ReceiptTest, CounterRightsAndTheDiscountLimitAreCheckedInTheCore) {
  const RReceiptdls due = DuesOf(10);  // 300.00
  const QString refusal = QStringLiteral("对不起,您没有该功能的操作权限,请与管理员联系(%1).");
  const struct {
    const char* Name;
    const char* Rights;
    QVariant Limit;
    QVariant Discount;
    QString Message;  // empty: stored
  } cases[] = {
      {"no right to collect", ",1003,", 100.0, QVariant(), refusal.arg(1002)},
      {"collect without a discount", ",1002,", QVariant(), QVariant(), {}},
      {"discount 0 needs no right", ",1002,", QVariant(), 0.0, {}},
      {"discount without the right", ",1002,", 100.0, 1.0, refusal.arg(1003)},
      {"the right without a limit", ",1002,,1003,", QVariant(), 0.01, "\r\n不能超出优惠权限0.00\t"},
      {"10 % of 300 is 30", ",1002,,1003,", 10.0, 30.0, {}},
      {"a cent beyond 10 %", ",1002,,1003,", 10.0, 30.01, "\r\n不能超出优惠权限30.00\t"},
      {"12.345 % is rounded down to the cent", ",1002,,1003,", 12.345, 37.04, "\r\n不能超出优惠权限37.03\t"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    LogIn("wang", QString::fromLatin1(c.Rights), c.Limit);
    RReceipt r = Receipt(10, due, 300);
    r.Disfund = c.Discount;
    QString msg;
    const bool saved = TReceiptBill::Save(r, &msg);
    EXPECT_EQ(saved, c.Message.isEmpty()) << msg.toStdString();
    EXPECT_EQ(msg, c.Message);
    if (saved) {
      LogIn("wang");
      ASSERT_TRUE(TReceiptBill::Delete(r.Id, &msg)) << msg.toStdString();
    }
  }
  EXPECT_EQ(Count("receipt"), 0);

  // The super user's limit is the whole amount due.
  LogIn("sa", QString(), QVariant());
  EXPECT_DOUBLE_EQ(CurrentOperator().DiscountCap(300), 300);
  RReceipt full = Receipt(10, due, 0);
  full.Disfund = 300.0;
  QString msg;
  ASSERT_TRUE(TReceiptBill::Save(full, &msg)) << msg.toStdString();

  ASSERT_TRUE(TReceiptBill::Delete(full.Id, &msg)) << msg.toStdString();

  // Audit and delete need their own rights; nothing changes without them.
  LogIn("zhang");
  RReceipt mine = Receipt(10, due, 300);
  ASSERT_TRUE(TReceiptBill::Save(mine, &msg)) << msg.toStdString();
  LogIn("zhang", ",1002,,1004,");
  EXPECT_FALSE(TReceiptBill::Delete(mine.Id, &msg));
  EXPECT_EQ(msg, refusal.arg(1005));
  EXPECT_EQ(Count("receipt"), 1);
  LogIn("li", ",1002,,1005,");
  EXPECT_FALSE(TReceiptBill::ToggleAudit(mine.Id, &msg));
  EXPECT_EQ(msg, refusal.arg(1004));
  EXPECT_TRUE(Value("select CheckTime from receipt").isNull());
  LogIn("li", ",1004,");
  EXPECT_TRUE(TReceiptBill::ToggleAudit(mine.Id, &msg)) << msg.toStdString();
}

TEST_P(ReceiptTest, RefusedReceiptsStoreNothing) {
  const RReceiptdls due = DuesOf(10);  // 300 in charges, no late fee before the deadline
  ASSERT_EQ(due.size(), 3);
  const struct {
    const char* Name;
    int RoomId;
    bool Lines;
    QVariant Discount;
    double Received;
    QString Message;
  } cases[] = {
      {"no room", 0, true, QVariant(), 300, "请先选择房号/住户."},
      {"no line", 10, false, QVariant(), 300, "没有选择要收取的费用."},
      {"discount a cent above", 10, true, 300.01, 300, "\r\n不能超出优惠权限300.00\t"},
      {"a cent short", 10, true, 20.0, 279.99, "实收金额279.99少于应收金额280.00, 不能收款."},
      {"short without discount", 10, true, QVariant(), 299.99, "实收金额299.99少于应收金额300.00, 不能收款."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    RReceipt r = Receipt(c.RoomId, c.Lines ? due : RReceiptdls(), c.Received);
    r.Disfund = c.Discount;
    QString msg;
    EXPECT_FALSE(TReceiptBill::Save(r, &msg));
    EXPECT_EQ(msg, c.Message);
    EXPECT_EQ(r.Id, 0);
  }
  EXPECT_EQ(Count("receipt"), 0);
  EXPECT_EQ(Count("receiptdls"), 0);

  // The whole total as discount is accepted: nothing to pay, no change.
  RReceipt r = Receipt(10, due, 0);
  r.Disfund = 300.0;
  QString msg;
  ASSERT_TRUE(TReceiptBill::Save(r, &msg)) << msg.toStdString();
  EXPECT_DOUBLE_EQ(r.Retfund.toDouble(), 0);
}

// A charge that changed, vanished or was paid after the cashier loaded the room: nothing of the
// receipt is stored, the message says which, and the room is to be loaded again.
TEST_P(ReceiptTest, ChargesThatMovedUnderTheCashier) {
  const struct {
    const char* Name;
    const char* Change;
    const char* Undo;
    const char* Message;
  } cases[] = {
      {"bill line amount", "update faredls set Fund=201 where dlId=1",
       "update faredls set Fund=200 where dlId=1", TReceiptBill::ChargeChangedText},
      {"share amount", "update meterposhare set FundShare=20.01 where Id=7",
       "update meterposhare set FundShare=20 where Id=7", TReceiptBill::ChargeChangedText},
      {"reading deleted", "delete from meterpos where Id=5",
       "insert into meterpos(Id, MeterId, UsePos, Price, Fund, Payline)values(5, 60, 12, 2, 80, null)",
       TReceiptBill::ChargeChangedText},
      {"paid meanwhile",
       "insert into receiptdls(dlId, MastId, FaredlId, PosId, PoshareId, Finefund)values(90, 90, 0, 0, 7, 0)",
       "delete from receiptdls where dlId=90", TReceiptBill::ChargePaidText},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const RReceiptdls due = DuesOf(10);
    ASSERT_EQ(due.size(), 3);
    Db().Execute(QString::fromLatin1(c.Change));
    RReceipt r = Receipt(10, due, 400);
    QString msg;
    bool reload = false;
    EXPECT_FALSE(TReceiptBill::Save(r, &msg, &reload));
    EXPECT_EQ(msg, QString::fromUtf8(c.Message));
    EXPECT_TRUE(reload);
    EXPECT_EQ(r.Id, 0);
    EXPECT_EQ(Count("receipt"), 0);
    EXPECT_EQ(Value("select count(*) from receiptdls where MastId<>90").toInt(), 0);
    Db().Execute(QString::fromLatin1(c.Undo));
  }
  // With everything as the cashier saw it, the same receipt goes through.
  RReceipt r = Receipt(10, DuesOf(10), 400);
  QString msg;
  EXPECT_TRUE(TReceiptBill::Save(r, &msg)) << msg.toStdString();
}

// A room owing many charges of all three kinds, more bill lines than one check statement takes:
// one charge among them moved (changed by a cent, deleted, paid by another receipt) or the
// receipt lists one twice. Each refuses the whole receipt; the untouched receipt goes through.
TEST_P(ReceiptTest, OneMovedChargeAmongManyRefusesTheReceipt) {
  TTransaction tx(Db());
  for (int dl = 100; dl < 400; ++dl) AddBillLine(dl, 10, 50 + dl % 7 + 0.25, At(2013, 3, 10));
  for (int id = 20; id < 25; ++id) AddReading(id, 10 + id, At(2013, 3, 10));
  for (int id = 30; id < 35; ++id) AddShare(id, 10, 4.5 + id, At(2013, 3, 10));
  tx.Commit();
  const int charges = 3 + 300 + 5 + 5;
  const struct {
    const char* Name;
    const char* Change;
    const char* Undo;
    bool Twice;
    const char* Message;
  } cases[] = {
      {"a bill line of the second group a cent up", "update faredls set Fund=Fund+0.01 where dlId=390",
       "update faredls set Fund=Fund-0.01 where dlId=390", false, TReceiptBill::ChargeChangedText},
      {"a bill line of the first group deleted", "delete from faredls where dlId=101",
       "insert into faredls(dlId, MastId, RoomId, Price, Fund)values(101, 101, 10, 1, 54.25)", false,
       TReceiptBill::ChargeChangedText},
      {"one reading a cent down", "update meterpos set Fund=Fund-0.01 where Id=22",
       "update meterpos set Fund=Fund+0.01 where Id=22", false, TReceiptBill::ChargeChangedText},
      {"one share paid by another receipt",
       "insert into receiptdls(dlId, MastId, FaredlId, PosId, PoshareId, Finefund)values(90, 90, 0, 0, 33, "
       "0)",
       "delete from receiptdls where dlId=90", false, TReceiptBill::ChargePaidText},
      {"one bill line paid by another receipt",
       "insert into receiptdls(dlId, MastId, FaredlId, PosId, PoshareId, Finefund)values(90, 90, 350, 0, 0, "
       "0)",
       "delete from receiptdls where dlId=90", false, TReceiptBill::ChargePaidText},
      {"one charge listed twice", nullptr, nullptr, true, TReceiptBill::ChargeChangedText},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    RReceiptdls due = DuesOf(10);
    ASSERT_EQ(due.size(), charges);
    if (c.Twice) due.append(due.at(150));
    if (c.Change) Db().Execute(QString::fromLatin1(c.Change));
    RReceipt r = Receipt(10, due, 100000);
    QString msg;
    bool reload = false;
    EXPECT_FALSE(TReceiptBill::Save(r, &msg, &reload));
    EXPECT_EQ(msg, QString::fromUtf8(c.Message));
    EXPECT_TRUE(reload);
    EXPECT_EQ(r.Id, 0);
    EXPECT_EQ(Count("receipt"), 0);
    EXPECT_EQ(Value("select count(*) from receiptdls where MastId<>90").toInt(), 0);
    if (c.Undo) Db().Execute(QString::fromLatin1(c.Undo));
  }
  RReceipt r = Receipt(10, DuesOf(10), 100000);
  QString msg;
  ASSERT_TRUE(TReceiptBill::Save(r, &msg)) << msg.toStdString();
  EXPECT_EQ(Value("select count(*) from receiptdls where MastId=" + QString::number(r.Id)).toInt(), charges);
  EXPECT_EQ(Unpaid(10), 0);
}

// Two cashiers collect the same charge at once on two workstations. The other one holds its save
// open; this one waits for it, then sees the charge paid: one receipt stored, the other refused
// with the plain message and nothing of it stored.
TEST_P(ReceiptTest, TwoWorkstationsCollectingOneCharge) {
  if (!IsPg()) GTEST_SKIP() << "the local file has one writer";
  const QString schema = Value("select current_schema()").toString();
  const RReceiptdls due = DuesOf(10);
  std::atomic<int> phase{0};
  QString otherError;
  QThread* other = QThread::create([&] {
    TDatabase db;
    if (!db.Connect(TestConnectionString(TSqlEngine::PostgreSQL, QString()))) {
      otherError = "no connection";
      phase = 3;
      return;
    }
    try {
      db.Execute(QStringLiteral("set search_path to %1").arg(schema));
      db.BeginTrans();
      // The other workstation's save, as it runs: lock the charge, write receipt and line.
      db.ExecuteCount("update faredls set Fund=Fund where dlId=1");
      db.Execute("insert into receipt(Id, Code, RoomId, Billman)values(50, 'FK99990001', 10, 'li')");
      db.Execute("insert into receiptdls(dlId, MastId, FaredlId, PosId, PoshareId)values(500, 50, 1, 0, 0)");
      phase = 1;
      QThread::msleep(700);
      // Marked before the commit: the other save is released by the commit itself and may
      // finish before this thread runs again.
      phase = 2;
      db.CommitTrans();
    } catch (const EYlError& e) {
      otherError = e.Message();
    }
    phase = 2;
  });
  other->start();
  while (phase == 0) QThread::msleep(10);
  ASSERT_TRUE(otherError.isEmpty()) << otherError.toStdString();
  RReceipt r = Receipt(10, due, 300);
  QString msg;
  bool reload = false;
  EXPECT_FALSE(TReceiptBill::Save(r, &msg, &reload));
  EXPECT_EQ(phase.load(), 2) << "the save waited for the other one";
  EXPECT_EQ(msg, QString::fromUtf8(TReceiptBill::ChargePaidText));
  EXPECT_TRUE(reload);
  other->wait();
  delete other;
  EXPECT_EQ(Count("receipt"), 1);
  EXPECT_EQ(Count("receiptdls"), 1);
  // Reloaded, the room offers the two charges left, and they can be collected.
  const RReceiptdls left = DuesOf(10);
  ASSERT_EQ(left.size(), 2);
  RReceipt again = Receipt(10, left, 100);
  EXPECT_TRUE(TReceiptBill::Save(again, &msg)) << msg.toStdString();
}

// The same race at the database level only: two lines for one charge can never both be stored.
TEST_P(ReceiptTest, OneChargeIsNeverStoredTwice) {
  StoreReceipt(1, 10, {{0, 1}});
  EXPECT_THROW(StoreReceipt(2, 10, {{0, 1}}), EDatabaseError);
}

TEST_P(ReceiptTest, DeleteMakesTheChargesUnpaidAgain) {
  RReceipt r = Receipt(10, DuesOf(10), 300);
  QString msg;
  ASSERT_TRUE(TReceiptBill::Save(r, &msg)) << msg.toStdString();
  EXPECT_EQ(Unpaid(10), 0);

  LogIn("li");
  EXPECT_FALSE(TReceiptBill::Delete(r.Id, &msg));
  EXPECT_EQ(msg, QStringLiteral("\r\n操作员li不是单据的编制人zhang,不允许删除."));
  EXPECT_EQ(Count("receiptdls"), 3) << "the lines come back with the rollback";

  LogIn("zhang");
  ASSERT_TRUE(TReceiptBill::ToggleAudit(r.Id, &msg)) << msg.toStdString();
  EXPECT_FALSE(TReceiptBill::Delete(r.Id, &msg));
  EXPECT_EQ(msg, QStringLiteral("\r\n单据已经被其他用户zhang审核,不允许删除."));
  ASSERT_TRUE(TReceiptBill::ToggleAudit(r.Id, &msg)) << msg.toStdString();

  ASSERT_TRUE(TReceiptBill::Delete(r.Id, &msg)) << msg.toStdString();
  EXPECT_EQ(Count("receipt"), 0);
  EXPECT_EQ(Count("receiptdls"), 0);
  EXPECT_EQ(Unpaid(10), 3);
  EXPECT_FALSE(TReceiptBill::Delete(r.Id, &msg));
  EXPECT_EQ(msg, QStringLiteral("\r\n记录已经被其他用户删除."));
}

TEST_P(ReceiptTest, AuditIsGuardedAndOnlyItsAuditorWithdrawsIt) {
  StoreReceipt(1, 10, {{0, 1}});
  QString msg;
  LogIn("li");  // auditing needs the right to audit receipts, not being the maker
  ASSERT_TRUE(TReceiptBill::ToggleAudit(1, &msg)) << msg.toStdString();
  EXPECT_EQ(Value("select Checkman from receipt where Id=1").toString(), "li");
  EXPECT_FALSE(Value("select CheckTime from receipt where Id=1").isNull());
  LogIn("zhang");
  EXPECT_FALSE(TReceiptBill::ToggleAudit(1, &msg));
  EXPECT_EQ(msg, QStringLiteral("不能反审核该单据,因为您不是该单据的审核人."));
  EXPECT_EQ(Value("select Checkman from receipt where Id=1").toString(), "li");
  LogIn("li");
  ASSERT_TRUE(TReceiptBill::ToggleAudit(1, &msg)) << msg.toStdString();
  EXPECT_TRUE(Value("select CheckTime from receipt where Id=1").isNull());
  // Withdrawn: the auditor's column holds empty text, not null.
  EXPECT_EQ(Value("select count(0) from receipt where Id=1 and Checkman=''").toInt(), 1);
  EXPECT_EQ(Value("select count(0) from receipt where Checkman is null").toInt(), 0);
  EXPECT_FALSE(TReceiptBill::ToggleAudit(99, &msg));
  EXPECT_FALSE(msg.isEmpty());
}

TEST_P(ReceiptTest, BrowsingAndTheReceiptList) {
  AddResident(103, 10, QStringLiteral("张小三"));
  AddOwner(202, 10, QStringLiteral("钱一"));
  AddOwner(203, 10, QStringLiteral("钱二"));
  AddBillLine(2, 20, 50, At(2013, 3, 10));
  StoreReceipt(3, 10, {{0, 1}});
  StoreReceipt(5, 10, {{1, 5}});
  StoreReceipt(8, 20, {{0, 2}}, 0, "li");
  EXPECT_EQ(TReceiptBill::PriorId(3), 0);
  EXPECT_EQ(TReceiptBill::PriorId(8), 5);
  EXPECT_EQ(TReceiptBill::NextId(3), 5);
  EXPECT_EQ(TReceiptBill::NextId(8), 0);
  RReceipt r;
  EXPECT_FALSE(TReceiptBill::Load(4, r));
  ASSERT_TRUE(TReceiptBill::Load(5, r));
  ASSERT_EQ(r.Lines.size(), 1);
  EXPECT_EQ(r.Lines[0].FareName, QStringLiteral("水费"));
  EXPECT_DOUBLE_EQ(r.Lines[0].UsePos.toDouble(), 12);

  TReceiptSet list;
  const struct {
    const char* Name;
    std::function<void(TReceiptWhere&)> Set;
    QList<int> Ids;
  } cases[] = {
      {"all, once each", [](TReceiptWhere&) {}, {3, 5, 8}},
      {"by cashier", [](TReceiptWhere& w) { w.SetValue("Billman", "li"); }, {8}},
      {"by the other resident",
       [](TReceiptWhere& w) { w.SetValue("Roomkey", QStringLiteral("小三")); },
       {3, 5}},
      {"by door number", [](TReceiptWhere& w) { w.SetValue("Roomkey", "101"); }, {8}},
      {"typed quote", [](TReceiptWhere& w) { w.SetValue("Roomkey", "' or 1=1 --"); }, {}},
      {"by building", [](TReceiptWhere& w) { w.SetValue("HouseId", 4); }, {8}},
      {"by day",
       [](TReceiptWhere& w) {
         w.SetValue("Bizdate1", At(2013, 3, 20, 12));
         w.SetValue("Bizdate2", At(2013, 3, 20, 8));
       },
       {3, 5, 8}},
      {"by key", [](TReceiptWhere& w) { w.SetValue("Id", 5); }, {5}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    list.Where()->Reset();
    c.Set(*list.Where());
    ASSERT_GE(list.Open(), 0) << Msgs().LastText().toStdString();
    QList<int> ids;
    for (list.First(); !list.Eof(); list.Next()) ids.append(list.FieldByName("Id").AsInteger());
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, c.Ids);
  }
}

// Receipts and fee bills are listed by code, a month's codes in the order they were given also
// past 9999, then by making time; documents without a code come first. The same on both engines.
TEST_P(ReceiptTest, DocumentListsRunInCodeOrderThenTime) {
  const struct {
    int Id;
    const char* Code;  // nullptr: none
    QDateTime Made;
  } rows[] = {{101, "13039999010000", At(2013, 3, 28)}, {102, "13030002", At(2013, 3, 2)},
              {103, "13039999", At(2013, 3, 27)},       {104, "13020005", At(2013, 2, 10)},
              {105, nullptr, At(2013, 1, 5)},           {106, nullptr, At(2013, 1, 4)},
              {107, "13039999010001", At(2013, 3, 1)}};
  const QList<int> expected{106, 105, 104, 102, 103, 101, 107};
  const struct {
    const char* Table;
    const char* Prefix;
    std::function<QList<int>()> List;
  } lists[] = {{"receipt", "FK",
                [] {
                  TReceiptSet set;
                  QList<int> ids;
                  if (set.Open() < 0) return ids;
                  for (set.First(); !set.Eof(); set.Next()) ids.append(set.FieldByName("Id").AsInteger());
                  return ids;
                }},
               {"farebill", "FY", [] {
                  TFareBillSet set;
                  QList<int> ids;
                  if (set.Open() < 0) return ids;
                  for (set.First(); !set.Eof(); set.Next()) ids.append(set.FieldByName("Id").AsInteger());
                  return ids;
                }}};
  for (const auto& l : lists) {
    SCOPED_TRACE(l.Table);
    Db().Execute(QStringLiteral("delete from %1").arg(l.Table));
    for (const auto& r : rows)
      Db().Execute(
          QStringLiteral("insert into %1(Id, Code, BillTime)values(:Id, :Code, :BillTime)").arg(l.Table),
          {MakeParam("Id", r.Id),
           MakeParam("Code", r.Code ? QVariant(QString::fromLatin1(l.Prefix) + r.Code) : QVariant()),
           MakeParam("BillTime", r.Made)});
    EXPECT_EQ(l.List(), expected);
  }
}

YL_ENGINE_SUITE(ReceiptTest);

}  // namespace
