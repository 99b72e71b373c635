// Fee bills on both engines: generation, lines, save, load, delete, audit, the ownership texts and
// the guards against paid lines and charges made twice.
#include <gtest/gtest.h>

#include <QThread>
#include <atomic>

#include "bizs/documentrules.h"
#include "bizs/tfarebill.h"
#include "bizs/tfarebillset.h"
#include "data/eylerror.h"
#include "data/tclock.h"
#include "data/trecordset.h"
#include "office/toperator.h"
#include "registerfixture.h"

namespace {

QDateTime Day(int y, int m, int d) {
  return QDateTime(QDate(y, m, d), QTime(0, 0));
}

// The business clock stands at 2013-05-20 in these tests.
QDateTime Tomorrow() {
  return QDateTime(QDate(2013, 5, 21), QTime(0, 0));
}

class BillTest : public RegisterFixture {
 protected:
  void SetUp() override {
    RegisterFixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    m_clock = std::make_unique<TFixedClock>(QDateTime(QDate(2013, 5, 20), QTime(10, 0)));
    AddItem(1, "物业费", 3, 1.2, 1);
    AddItem(2, "卫生费", 1, 10, 3);
    AddItem(3, "车位费", 5, 100, 1);
    AddItem(4, "电梯费", 4, 0.5, 1);
    AddItem(6, "无周期", 1, 5, 0);
    Db().Execute("update rooms set UseArea=60 where Id=10");
    LogIn("zhang");
  }
  void TearDown() override {
    CurrentOperator().Clear();
    m_clock.reset();
    RegisterFixture::TearDown();
  }

  std::unique_ptr<TFixedClock> m_clock;

  void AddItem(int id, const char* name, int kind, double price, int periods) {
    Db().Execute(
        "insert into fareitems(Id, Name, KindId, Price, Periods, FineRate)values(:Id, :Name, :KindId, "
        ":Price, "
        ":Periods, 0)",
        {MakeParam("Id", id), MakeParam("Name", QString::fromUtf8(name)), MakeParam("KindId", kind),
         MakeParam("Price", price), MakeParam("Periods", periods)});
  }

  static void LogIn(const QString& login, const QString& rights = QStringLiteral(",1001,,1006,,1008,")) {
    CurrentOperator().Clear();
    CurrentOperator().LoginId = login;
    CurrentOperator().Rights = rights;
  }

  // A stored bill of one line per (room, end) of fee item fareId, made by maker.
  int StoreBill(int fareId, const QList<QPair<int, QDateTime>>& ends, const QString& maker = "zhang") {
    const int id = Value("select max(Id) from farebill").toInt() + 1;
    Db().Execute(
        "insert into farebill(Id, Code, FareId, Billman, BillTime)values(:Id, :Code, :FareId, :Billman, "
        ":BillTime)",
        {MakeParam("Id", id), MakeParam("Code", QStringLiteral("FY0001%1").arg(id, 4, 10, QChar('0'))),
         MakeParam("FareId", fareId), MakeParam("Billman", maker),
         MakeParam("BillTime", QDateTime::currentDateTime())});
    for (const auto& [room, end] : ends) {
      const int dl = Value("select max(dlId) from faredls").toInt() + 1;
      Db().Execute(
          "insert into faredls(dlId, MastId, RoomId, Price, Fund, Posdate1, Posdate2, Payline)values(:dlId, "
          ":MastId, :RoomId, 10, 10, :Posdate1, :Posdate2, :Payline)",
          {MakeParam("dlId", dl), MakeParam("MastId", id), MakeParam("RoomId", room),
           MakeParam("Posdate1", end.addMonths(-1).addDays(1)), MakeParam("Posdate2", end),
           MakeParam("Payline", end.addMonths(1))});
    }
    return id;
  }

  // A receipt that pays bill line dlId.
  void Pay(int dlId) {
    const int id = Value("select max(Id) from receipt").toInt() + 1;
    Db().Execute("insert into receipt(Id, Code, Billman)values(:Id, :Code, 'zhang')",
                 {MakeParam("Id", id), MakeParam("Code", QStringLiteral("FK%1").arg(id))});
    Db().Execute(
        "insert into receiptdls(dlId, MastId, FaredlId, PosId, PoshareId)values(:Id, :Id, :FaredlId, 0, 0)",
        {MakeParam("Id", id), MakeParam("FaredlId", dlId)});
  }

  static RFare Header(int fareId, int periods, const QVariant& community = {}, const QVariant& house = {}) {
    RFare h;
    h.FareId = fareId;
    h.Periods = periods;
    h.CommunityId = community;
    h.HouseId = house;
    h.Billman = CurrentOperator().LoginId;
    return h;
  }

  static QList<int> Rooms(TFareBill& bill) {
    QList<int> out;
    for (const RFaredl& l : bill.Details()->AsDatas()) out << l.RoomId;
    return out;
  }

  static const RFaredl* LineOf(const RFaredls& lines, int roomId) {
    for (const RFaredl& l : lines)
      if (l.RoomId == roomId) return &l;
    return nullptr;
  }

  // Generates a bill of item fareId for building house and saves it; answers its key.
  int GenerateAndSave(TFareBill& bill, int fareId, int periods, const QVariant& house) {
    QString msg;
    EXPECT_TRUE(bill.Generate(Header(fareId, periods, {}, house), &msg)) << msg.toStdString();
    EXPECT_TRUE(bill.Save(&msg)) << msg.toStdString();
    return bill.Master().Id;
  }
};
YL_ENGINE_SUITE(BillTest);

TEST_P(BillTest, GenerationStartsAfterEachRoomsLatestPeriod) {
  StoreBill(2, {{10, Day(2013, 3, 31)}, {11, Day(1982, 12, 31)}});
  StoreBill(2, {{10, Day(2012, 12, 31)}});  // an older period of room 10 in another bill
  StoreBill(1, {{12, Day(2013, 6, 30)}});   // another fee item does not count
  TFareBill bill;
  QString msg;
  ASSERT_TRUE(bill.Generate(Header(2, 3, {}, 3), &msg)) << msg.toStdString();
  EXPECT_EQ(bill.Master().Id, 0);
  const RFaredls lines = bill.Details()->AsDatas();
  ASSERT_EQ(Rooms(bill), (QList<int>{11, 13, 10, 12}));  // unit, then door number as text

  const RFaredl* r10 = LineOf(lines, 10);
  EXPECT_EQ(r10->Posdate1.toDateTime(), Day(2013, 4, 1));
  EXPECT_EQ(r10->Posdate2.toDateTime(), Day(2013, 6, 30));
  EXPECT_EQ(r10->Payline.toDateTime(), Day(2013, 7, 30));
  EXPECT_DOUBLE_EQ(r10->Fund.toDouble(), 10);
  EXPECT_EQ(r10->dlId, 0);
  // Ended long ago and never billed both start tomorrow.
  EXPECT_EQ(LineOf(lines, 11)->Posdate1.toDateTime(), Tomorrow());
  EXPECT_EQ(LineOf(lines, 12)->Posdate1.toDateTime(), Tomorrow());

  // Added by hand to a bill without it, the long-ago room continues the day after its old end.
  ASSERT_TRUE(bill.Generate(Header(2, 3, {}, 4)));
  RRoom room;
  room.Id = 11;
  room.Name = "10";
  bill.AddRoomLine(room);
  const RFaredl added = bill.Details()->AsDatas().last();
  EXPECT_EQ(added.RoomId, 11);
  EXPECT_EQ(added.Posdate1.toDateTime(), Day(1983, 1, 1));
  EXPECT_EQ(added.Posdate2.toDateTime(), Day(1983, 3, 31));
}

TEST_P(BillTest, RoomsSelectedByCommunityBuildingFloorAndResidents) {
  struct TCase {
    const char* Name;
    QVariant Community, House, Floor, CheckinOnly;
    QList<int> Rooms;
  } cases[] = {
      {"every room", {}, {}, {}, {}, {40, 50, 10, 11, 13, 12, 20, 21, 30, 31}},
      {"one community", 1, {}, {}, {}, {10, 11, 13, 12, 20, 21}},
      {"one building", {}, 4, {}, {}, {20, 21}},
      {"floor 5 and above, no floor dropped", {}, {}, 5, {}, {50, 10, 11, 21}},
      {"only rooms with a resident", {}, {}, {}, true, {10, 20, 30}},
      {"community, floor and residents together", 1, {}, 5, true, {10}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    RFare h = Header(2, 3, c.Community, c.House);
    h.FloorFrom = c.Floor;
    h.CheckinOnly = c.CheckinOnly;
    TFareBill bill;
    ASSERT_TRUE(bill.Generate(h));
    QList<int> rooms = Rooms(bill);
    QList<int> expected = c.Rooms;
    std::sort(rooms.begin(), rooms.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(rooms, expected);
  }
}

TEST_P(BillTest, LineAmountsFollowTheItemsMethod) {
  Db().Execute("update rooms set BuildArea=88.33 where Id=10");
  TFareBill bill;
  ASSERT_TRUE(bill.Generate(Header(1, 1, {}, 3)));  // price 1.2 times building area
  const RFaredls lines = bill.Details()->AsDatas();
  EXPECT_EQ(LineOf(lines, 10)->Fund.toDouble(), 106.0);  // 105.996 in cents
  EXPECT_EQ(LineOf(lines, 11)->Fund.toDouble(), 1.2 * 91.5);

  Db().Execute("update rooms set BuildArea=null where Id=12");
  ASSERT_TRUE(bill.Generate(Header(1, 1, {}, 3)));
  EXPECT_EQ(LineOf(bill.Details()->AsDatas(), 12)->Fund.toDouble(), 0.0);

  ASSERT_TRUE(bill.Generate(Header(4, 1, {}, 3)));  // usable area: only room 10 has one
  EXPECT_DOUBLE_EQ(LineOf(bill.Details()->AsDatas(), 10)->Fund.toDouble(), 30);
  EXPECT_EQ(LineOf(bill.Details()->AsDatas(), 11)->Fund.toDouble(), 0.0);
}

TEST_P(BillTest, EachRoomOnceAndAddedLinesContinueTheLineOnScreen) {
  AddResident(103, 10, QStringLiteral("张三家属"));  // room 10 now has two resident rows
  TFareBill bill;
  ASSERT_TRUE(bill.Generate(Header(2, 3, {}, 3)));
  EXPECT_EQ(Rooms(bill).count(10), 1);

  RFare h = Header(2, 3, {}, 3);
  h.CheckinOnly = true;
  ASSERT_TRUE(bill.Generate(h));
  EXPECT_EQ(Rooms(bill), QList<int>{10});

  // Room 10's unsaved line ends three months after tomorrow: a second line continues after it.
  const QDateTime end = bill.Details()->AsDatas().first().Posdate2.toDateTime();
  RRoom room;
  room.Id = 10;
  bill.AddRoomLine(room);
  bill.AddRoomLine(room);
  const RFaredls lines = bill.Details()->AsDatas();
  ASSERT_EQ(lines.size(), 3);
  EXPECT_EQ(lines.at(1).Posdate1.toDateTime(), end.addDays(1));
  EXPECT_EQ(lines.at(2).Posdate1.toDateTime(), lines.at(1).Posdate2.toDateTime().addDays(1));
}

TEST_P(BillTest, GenerationRefusedWithoutItemOrCycle) {
  TFareBill bill;
  bill.NewBill();
  QString msg;
  EXPECT_FALSE(bill.Generate(Header(0, 0), &msg));
  EXPECT_EQ(msg, QStringLiteral("请选择费用项目."));
  EXPECT_FALSE(bill.Generate(Header(99, 1), &msg));
  EXPECT_EQ(msg, QStringLiteral("请选择费用项目."));
  EXPECT_FALSE(bill.Generate(Header(6, 0), &msg));
  EXPECT_EQ(msg, QStringLiteral("费用项目的收费周期至少为1个月,请先修改费用项目."));
  EXPECT_TRUE(bill.Details()->IsEmpty());
}

TEST_P(BillTest, SaveStoresKeysAndASecondSaveUpdates) {
  TFareBill bill;
  const int id = GenerateAndSave(bill, 2, 3, 3);
  ASSERT_EQ(id, 1);
  EXPECT_EQ(Count("faredls"), 4);
  EXPECT_TRUE(bill.Master().Code.startsWith("FY"));
  EXPECT_EQ(bill.Master().Code.size(), 10);
  EXPECT_EQ(bill.Master().Billman, "zhang");
  EXPECT_TRUE(bill.Master().BillTime.isValid());
  for (const RFaredl& l : bill.Details()->AsDatas()) EXPECT_GT(l.dlId, 0);

  // A changed amount and a second save: the same rows are updated, nothing inserted.
  bill.Details()->First();
  bill.Details()->Edit();
  bill.Details()->FundFld().SetValue(99.0);
  bill.Details()->Post();
  QString msg;
  ASSERT_TRUE(bill.Save(&msg)) << msg.toStdString();
  EXPECT_EQ(Count("farebill"), 1);
  EXPECT_EQ(Count("faredls"), 4);
  EXPECT_EQ(bill.Master().Id, id);
  EXPECT_EQ(Value("select count(0) from faredls where MastId=1 and Fund=10").toInt(), 3);

  // Another bill gets another code.
  TFareBill other;
  GenerateAndSave(other, 1, 1, 4);
  EXPECT_NE(other.Master().Code, bill.Master().Code);
  EXPECT_EQ(Value("select count(distinct Code) from farebill").toInt(), 2);
}

TEST_P(BillTest, SaveRemovesLinesNoLongerInTheBill) {
  TFareBill bill;
  const int id = GenerateAndSave(bill, 2, 3, 3);
  bill.Details()->First();
  const int removed = bill.Details()->dlIdFld().AsInteger();
  bill.Details()->Delete();
  QString msg;
  ASSERT_TRUE(bill.Save(&msg)) << msg.toStdString();
  EXPECT_EQ(Count("faredls"), 3);
  EXPECT_EQ(Value(QStringLiteral("select count(0) from faredls where dlId=%1").arg(removed)).toInt(), 0);

  while (!bill.Details()->IsEmpty()) bill.Details()->Delete();
  ASSERT_TRUE(bill.Save(&msg)) << msg.toStdString();
  EXPECT_EQ(Count("faredls"), 0);
  EXPECT_EQ(Count("farebill"), 1);
  EXPECT_TRUE(bill.Load(id));
  EXPECT_TRUE(bill.Details()->IsEmpty());
}

TEST_P(BillTest, SavesLinesHiddenByTheLocalFilter) {
  TFareBill bill;
  ASSERT_TRUE(bill.Generate(Header(2, 3, {}, 3)));
  bill.Details()->SetFilter([](const TDataTable& t, int row) { return t.StorageCell(row, 2).toInt() == 10; });
  EXPECT_EQ(bill.Details()->RecordCount(), 1);
  ASSERT_TRUE(bill.Save());
  EXPECT_EQ(Count("faredls"), 4);
}

TEST_P(BillTest, LoadReadsHeaderAndLinesAndLaterEditsRecompute) {
  TFareBill bill;
  const int id = GenerateAndSave(bill, 3, 1, 4);  // price typed per line
  // A stored amount that differs from the rule stays as stored when loaded.
  Db().Execute("update faredls set Fund=1 where RoomId=20");
  TFareBill loaded;
  ASSERT_TRUE(loaded.Load(id));
  EXPECT_EQ(loaded.Master().FareName, QStringLiteral("车位费"));
  EXPECT_EQ(loaded.Master().FarekindId, 5);
  EXPECT_EQ(loaded.Master().Periods, 1);
  EXPECT_TRUE(loaded.Master().CheckTime.isNull());
  const RFaredls lines = loaded.Details()->AsDatas();
  ASSERT_EQ(lines.size(), 2);
  EXPECT_EQ(LineOf(lines, 20)->Fund.toDouble(), 1.0);
  EXPECT_EQ(LineOf(lines, 20)->HouseName, QStringLiteral("A楼"));
  EXPECT_EQ(LineOf(lines, 20)->CommunityName, QStringLiteral("翠湖花园"));

  // A price typed into the grid moves the amount at once.
  TFaredlSet* d = loaded.Details();
  ASSERT_TRUE(d->flags(d->index(0, TFaredlSet::ColPrice)) & Qt::ItemIsEditable);
  EXPECT_FALSE(d->flags(d->index(0, TFaredlSet::ColFund)) & Qt::ItemIsEditable);
  EXPECT_FALSE(d->flags(d->index(0, TFaredlSet::ColRoomName)) & Qt::ItemIsEditable);
  ASSERT_TRUE(d->setData(d->index(0, TFaredlSet::ColPrice), QStringLiteral("120.5")));
  EXPECT_EQ(d->Cell(0, TFaredlSet::ColFund).toDouble(), 120.5);

  EXPECT_FALSE(loaded.Load(999));
  EXPECT_EQ(loaded.Master().Id, id);
}

TEST_P(BillTest, PaidLinesAreNeitherChangedNorDeleted) {
  TFareBill bill;
  const int id = GenerateAndSave(bill, 2, 3, 4);
  const int paidLine = Value("select min(dlId) from faredls where RoomId=20").toInt();
  Pay(paidLine);
  ASSERT_TRUE(bill.Load(id));
  TFaredlSet* d = bill.Details();
  ASSERT_TRUE(d->Locate("dlId", paidLine));
  EXPECT_TRUE(d->CurrentIsPaid());
  EXPECT_FALSE(d->flags(d->index(d->RecNo(), TFaredlSet::ColPosdate1)) & Qt::ItemIsEditable);
  EXPECT_FALSE(d->setData(d->index(d->RecNo(), TFaredlSet::ColPosdate1), QStringLiteral("2020-01-01")));

  // Unchanged, the bill saves again.
  QString msg;
  EXPECT_TRUE(bill.Save(&msg)) << msg.toStdString();

  // Changed behind the grid, or removed: refused, naming the room; nothing stored changes.
  ASSERT_TRUE(d->Locate("dlId", paidLine));
  d->Edit();
  d->FundFld().SetValue(1.0);
  d->Post();
  EXPECT_FALSE(bill.Save(&msg));
  EXPECT_EQ(msg, QStringLiteral("翠湖花园A楼1-101的费用已经收款,不允许修改或删除."));
  ASSERT_TRUE(d->Locate("dlId", paidLine));
  d->Delete();
  EXPECT_FALSE(bill.Save(&msg));
  EXPECT_EQ(msg, QStringLiteral("翠湖花园A楼1-101的费用已经收款,不允许修改或删除."));
  EXPECT_EQ(Value(QStringLiteral("select Fund from faredls where dlId=%1").arg(paidLine)).toDouble(), 10.0);

  // The bill itself cannot be deleted; its lines stay.
  ASSERT_TRUE(bill.Load(id));
  EXPECT_FALSE(bill.Delete(&msg));
  EXPECT_EQ(msg, QStringLiteral("翠湖花园A楼1-101的费用已经收款,不允许删除单据."));
  EXPECT_EQ(Count("faredls"), 2);
  EXPECT_EQ(Count("farebill"), 1);
}

TEST_P(BillTest, OwnershipTextsOfSaveDeleteAndAudit) {
  TFareBill bill;
  const int id = GenerateAndSave(bill, 2, 3, 4);
  QString msg;

  LogIn("li");
  EXPECT_FALSE(bill.Save(&msg));
  EXPECT_EQ(msg, QStringLiteral("操作员li不是单据的编制人zhang,不允许修改."));
  EXPECT_FALSE(bill.Delete(&msg));
  EXPECT_EQ(msg, QStringLiteral("操作员li不是单据的编制人zhang,不允许删除."));
  EXPECT_EQ(Count("faredls"), 2);  // the refused header delete kept the lines

  // Audited by li (auditing does not need the maker).
  ASSERT_TRUE(bill.ToggleAudit());
  EXPECT_EQ(bill.Master().Checkman, "li");
  EXPECT_FALSE(bill.Master().CheckTime.isNull());
  const QString auditedAt =
      Value("select CheckTime from farebill").toDateTime().toString("yyyy-MM-dd HH:mm:ss");

  LogIn("zhang");
  EXPECT_FALSE(bill.Save(&msg));
  EXPECT_EQ(msg, QStringLiteral("单据已经被用户li在%1时审核.").arg(auditedAt));
  EXPECT_FALSE(bill.Delete(&msg));
  EXPECT_EQ(msg, QStringLiteral("单据已经被其他用户li审核,不允许删除."));
  EXPECT_EQ(Count("faredls"), 2);

  // Only the auditor withdraws.
  Msgs().Clear();
  EXPECT_FALSE(bill.ToggleAudit());
  EXPECT_EQ(Msgs().LastText(), QStringLiteral("\r\n不能反审核该单据,因为您不是该单据的审核人.\t"));
  LogIn("li");
  ASSERT_TRUE(bill.ToggleAudit());
  EXPECT_TRUE(bill.Master().CheckTime.isNull());
  EXPECT_EQ(bill.Master().Checkman, "");
  EXPECT_TRUE(Value("select CheckTime from farebill").isNull());
  // The withdrawn audit stores empty text for the auditor, not null.
  EXPECT_EQ(Count("farebill where Checkman=''"), 1);
  EXPECT_EQ(Count("farebill where Checkman is null"), 0);

  // Deleted meanwhile.
  LogIn("zhang");
  Db().Execute("delete from farebill");
  EXPECT_FALSE(bill.Save(&msg));
  EXPECT_EQ(msg, QStringLiteral("单据已经被删除."));
  EXPECT_FALSE(bill.Delete(&msg));
  EXPECT_EQ(msg, QStringLiteral("记录已经被其他用户删除."));
  EXPECT_EQ(Count("faredls"), 2);
  (void)id;
}

TEST_P(BillTest, ReceiptDeleteTextsAreFramed) {
  const TDocumentRules receipts(TDocumentRules::TKind::Receipt);
  EXPECT_EQ(receipts.DeleteRefusal(5, "zhang"), QStringLiteral("\r\n记录已经被其他用户删除."));
  Db().Execute("insert into receipt(Id, Code, Billman)values(5, 'FK1', 'li')");
  EXPECT_EQ(receipts.DeleteRefusal(5, "zhang"),
            QStringLiteral("\r\n操作员zhang不是单据的编制人li,不允许删除."));
  EXPECT_EQ(receipts.DeleteRefusal(5, "li"), QStringLiteral("\r\n未知原因.\t"));
  EXPECT_EQ(receipts.UpdateRefusal(5, "li"), QStringLiteral("主表update未返回正确标识,未知原因."));
  Db().Execute("update receipt set Checkman='wang', CheckTime=:T where Id=5",
               {MakeParam("T", QDateTime(QDate(2013, 3, 5), QTime(9, 30)))});
  EXPECT_EQ(receipts.DeleteRefusal(5, "li"), QStringLiteral("\r\n单据已经被其他用户wang审核,不允许删除."));
  EXPECT_EQ(receipts.UpdateRefusal(5, "li"),
            QStringLiteral("单据已经被用户wang在2013-03-05 09:30:00时审核."));
}

TEST_P(BillTest, AuditGuardedInItsUpdate) {
  TFareBill bill;
  const int id = GenerateAndSave(bill, 2, 3, 4);
  TFareBill stale;
  ASSERT_TRUE(stale.Load(id));

  ASSERT_TRUE(bill.ToggleAudit());  // zhang audits
  // The stale copy still shows the bill unaudited; its audit must not overwrite zhang's.
  LogIn("li");
  Msgs().Clear();
  EXPECT_FALSE(stale.ToggleAudit());
  EXPECT_TRUE(Msgs().LastText().contains(QStringLiteral("单据已经被用户zhang在")));
  EXPECT_EQ(Value("select Checkman from farebill").toString(), "zhang");
  EXPECT_EQ(stale.Master().Checkman, "zhang");  // reloaded

  // A copy that shows zhang's audit; meanwhile zhang withdraws and li audits. The stale
  // withdrawal passes the check in memory but the guarded update refuses it.
  LogIn("zhang");
  TFareBill old;
  ASSERT_TRUE(old.Load(id));
  ASSERT_TRUE(bill.ToggleAudit());
  LogIn("li");
  TFareBill fresh;
  ASSERT_TRUE(fresh.Load(id));
  ASSERT_TRUE(fresh.ToggleAudit());
  LogIn("zhang");
  Msgs().Clear();
  EXPECT_FALSE(old.ToggleAudit());
  EXPECT_EQ(Msgs().LastText(), QStringLiteral("\r\n不能反审核该单据,因为您不是该单据的审核人.\t"));
  EXPECT_EQ(old.Master().Checkman, "li");
  EXPECT_EQ(Value("select Checkman from farebill").toString(), "li");

  // Without the audit right nothing happens.
  LogIn("wang", ",10002,");
  Msgs().Clear();
  EXPECT_THROW(old.ToggleAudit(), EAbort);
  EXPECT_EQ(Value("select Checkman from farebill").toString(), "li");
}

TEST_P(BillTest, SameItemRoomAndStartDayIsNotChargedTwice) {
  // Two workstations generate the same bill before either saves.
  TFareBill first, second;
  ASSERT_TRUE(first.Generate(Header(2, 3, {}, 4)));
  ASSERT_TRUE(second.Generate(Header(2, 3, {}, 3)));
  RRoom room;
  room.Id = 20;
  room.Name = "101";
  room.HouseName = QStringLiteral("A楼");
  room.CommunityName = QStringLiteral("翠湖花园");
  room.UnitNo = "1";
  second.AddRoomLine(room);  // room 20 in both
  QString msg;
  ASSERT_TRUE(first.Save(&msg)) << msg.toStdString();
  EXPECT_FALSE(second.Save(&msg));
  EXPECT_EQ(msg, QStringLiteral("翠湖花园A楼1-101已有同一起收日期的该项费用,不能重复收费."));
  EXPECT_EQ(Count("faredls"), 2);
  EXPECT_EQ(Count("farebill"), 1);

  // An overlap typed by hand (another start day) is allowed.
  TFaredlSet* d = second.Details();
  ASSERT_TRUE(d->Locate("RoomId", 20));
  ASSERT_TRUE(d->setData(d->index(d->RecNo(), TFaredlSet::ColPosdate1),
                         Tomorrow().addDays(1).toString("yyyy-MM-dd")));
  EXPECT_TRUE(second.Save(&msg)) << msg.toStdString();
  EXPECT_EQ(Count("faredls"), 7);
}

// Another workstation on its own connection: holds the fee item's save open while this one saves
// the same rooms. The save here waits for it and then refuses the rooms it charged.
TEST_P(BillTest, TwoWorkstationsSavingTheSameChargesAtOnce) {
  if (!IsPg()) GTEST_SKIP() << "the local file has one writer";
  const QString schema = Value("select current_schema()").toString();
  TFareBill mine;
  ASSERT_TRUE(mine.Generate(Header(2, 3, {}, 4)));
  const QDateTime start = mine.Details()->AsDatas().first().Posdate1.toDateTime();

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
      auto q = db.Run("select pg_advisory_xact_lock(cast(:Space as integer), cast(:FareId as integer))",
                      {MakeParam("Space", 5101), MakeParam("FareId", 2)}, {}, &otherError);
      if (q) q->finish();
      db.Execute("insert into farebill(Id, Code, FareId, Billman)values(50, 'FY99990001', 2, 'li')");
      db.Execute(
          "insert into faredls(dlId, MastId, RoomId, Price, Fund, Posdate1)values(500, 50, 21, 10, 10, :P)",
          {MakeParam("P", start)});
      phase = 1;
      QThread::msleep(700);
      // Marked before the commit: the commit frees the lock, and the waiting save may return
      // before this thread runs again.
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
  QString msg;
  EXPECT_FALSE(mine.Save(&msg));  // waits for the other save, then sees its line
  EXPECT_EQ(phase.load(), 2);
  EXPECT_EQ(msg, QStringLiteral("翠湖花园A楼1-501已有同一起收日期的该项费用,不能重复收费."));
  other->wait();
  delete other;
  EXPECT_EQ(Count("faredls"), 1);
}

TEST_P(BillTest, NavigationAndTheBillList) {
  TFareBill a, b, c;
  const int id1 = GenerateAndSave(a, 2, 3, 3);
  const int id2 = GenerateAndSave(b, 1, 1, 4);
  const int id3 = GenerateAndSave(c, 2, 3, 5);
  EXPECT_EQ(TFareBill::PriorId(id1), 0);
  EXPECT_EQ(TFareBill::PriorId(id3), id2);
  EXPECT_EQ(TFareBill::NextId(id1), id2);
  EXPECT_EQ(TFareBill::NextId(id3), 0);
  int latest = 0;
  EXPECT_TRUE(TFareBill::LatestId(latest));
  EXPECT_EQ(latest, id3);

  TFareBillSet list;
  ASSERT_EQ(list.Open(), 3);
  EXPECT_EQ(list.FieldByName("FareName").AsString(), QStringLiteral("卫生费"));
  EXPECT_EQ(list.FieldByName("Periods").AsInteger(), 3);
  list.Where()->SetValue("FareItemId", 2);
  EXPECT_EQ(list.Open(), 2);
  list.Where()->SetValue("Id", id3);
  ASSERT_EQ(list.Open(), 1);
  EXPECT_EQ(list.FieldByName("Code").AsString(), c.Master().Code);

  Db().Execute("delete from faredls");
  Db().Execute("delete from farebill");
  EXPECT_FALSE(TFareBill::LatestId(latest));
}

TEST_P(BillTest, NewBillEmptiesTheBill) {
  TFareBill bill;
  GenerateAndSave(bill, 2, 3, 3);
  bill.NewBill();
  EXPECT_EQ(bill.Master().Id, 0);
  EXPECT_EQ(bill.Master().FareId, 1);
  EXPECT_EQ(bill.Master().FarekindId, 1);
  EXPECT_TRUE(bill.Master().CheckTime.isNull());
  EXPECT_TRUE(bill.Details()->IsEmpty());
  EXPECT_EQ(bill.Details()->Item().Id, 1);
}

}  // namespace

namespace {

// Generation for a chosen month: every line starts on the month's first day, and a month that a
// selected room already has a line of the item for (whole or in part) is refused by name,
// leaving the bill in memory as it was.
TEST_P(BillTest, GenerationForAMonthRefusesAMonthAlreadyBilled) {
  TFareBill bill;
  QString msg;
  RFare h = Header(2, 3, {}, 3);  // quarterly, building 3
  h.Period = Day(2013, 7, 1);
  ASSERT_TRUE(bill.Generate(h, &msg)) << msg.toStdString();
  const RFaredls lines = bill.Details()->AsDatas();
  ASSERT_EQ(lines.size(), 4);
  for (const RFaredl& l : lines) {
    EXPECT_EQ(l.Posdate1.toDateTime(), Day(2013, 7, 1));
    EXPECT_EQ(l.Posdate2.toDateTime(), Day(2013, 9, 30));
    EXPECT_EQ(l.Payline.toDateTime(), Day(2013, 10, 30));
  }
  ASSERT_TRUE(bill.Save(&msg)) << msg.toStdString();
  const int saved = bill.Master().Id;
  const QString code = bill.Master().Code;

  const struct {
    QDateTime Month;
    QVariant House;
    bool Refused;
  } cases[] = {
      {Day(2013, 7, 1), 3, true},    // the same month
      {Day(2013, 9, 1), 3, true},    // inside the quarter billed
      {Day(2013, 5, 1), 3, true},    // a quarter that runs into July
      {Day(2013, 10, 1), 3, false},  // the next quarter
      {Day(2013, 7, 1), 4, false},   // rooms not billed yet
  };
  for (const auto& c : cases) {
    RFare next = Header(2, 3, {}, c.House);
    next.Period = c.Month;
    TFareBill other;
    ASSERT_TRUE(other.Load(saved));
    EXPECT_EQ(other.Generate(next, &msg), !c.Refused) << c.Month.toString().toStdString();
    if (c.Refused) {
      EXPECT_TRUE(msg.contains(TFareBill::PeriodText(c.Month.date()))) << msg.toStdString();
      EXPECT_TRUE(msg.contains(code)) << msg.toStdString();
      EXPECT_EQ(other.Master().Id, saved) << "a refusal leaves the bill shown as it was";
    }
  }
  EXPECT_EQ(TFareBill::PeriodText(QDate(2027, 1, 1)), QStringLiteral("2027年01月"));
}

}  // namespace
