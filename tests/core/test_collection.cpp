// The collection analysis per room and per fee item on both engines: the split into this month
// and other months, received and outstanding, the filters, sums to the cent, rows of fee items
// that are gone, and the chart series of the statistics screens.
#include <gtest/gtest.h>

#include <QFile>

#include "data/tclock.h"
#include "data/terrorlog.h"
#include "data/tmoney.h"
#include "homefolder.h"
#include "statsfixture.h"
#include "tots/thousesum.h"
#include "tots/titemrecset.h"
#include "tots/troomrecset.h"
#include "tots/troomsum.h"
#include "tots/tstatcharts.h"

namespace {

const QStringList Amounts{"Shlfund1", "Recfund1", "Unfund1",  "Shlfund0", "Recfund0",
                          "Unfund0",  "Shlfundt", "Recfundt", "Unfundt"};

// Fixture for the collection tests. Cells reads one row into the nine amount columns, and
// ExpectBalanced checks the sums that every computed table must keep. Both are static, so each
// case can apply them to a TRoomrecSet or a TItemrecSet, keyed by RoomId or ItemId.
class CollectionTest : public StatsFixture {
 protected:
  // The nine cells of a row in column order, in cents; -1 for an empty cell.
  static QList<qint64> Cells(const TDataTable& t, const QString& keyField, int key) {
    QList<qint64> out;
    for (const QString& f : Amounts) {
      // An empty cell comes back as no value and is written as -1, so a missing amount stays
      // distinct from an amount of 0.00. For example, an unpaid 10.00 gives 1000 under Unfund1 and
      // -1 under Recfund1.
      const std::optional<double> a = Amount(t, keyField, key, f);
      out << (a ? MoneyCents(*a) : -1);
    }
    return out;
  }

  // On every row: receivable = received + outstanding per month, each total the sum of its two
  // month columns; and the total row the sum of the rows, column by column.
  static void ExpectBalanced(const TDataTable& t, const QString& keyField) {
    // A null cell counts as zero cents here, so a row with Shlfund1 1000, Recfund1 empty and
    // Unfund1 1000 still balances as 1000 = 0 + 1000.
    auto cents = [&t](int r, const QString& f) {
      const QVariant& v = t.StorageCell(r, t.FieldIndex(f));
      return v.isNull() ? qint64(0) : MoneyCents(v.toDouble());
    };
    for (int r = 0; r < t.StorageRowCount(); ++r) {
      SCOPED_TRACE(r);
      // For each suffix (1 this month, 0 other months, t total), receivable equals received plus
      // outstanding.
      for (const char* m : {"1", "0", "t"})
        EXPECT_EQ(cents(r, QStringLiteral("Shlfund") + m),
                  cents(r, QStringLiteral("Recfund") + m) + cents(r, QStringLiteral("Unfund") + m));
      // Each total column equals its this-month column plus its other-months column. For example,
      // Shlfundt = Shlfund1 + Shlfund0.
      for (const char* k : {"Shlfund", "Recfund", "Unfund"})
        EXPECT_EQ(cents(r, QString::fromLatin1(k) + "t"),
                  cents(r, QString::fromLatin1(k) + "1") + cents(r, QString::fromLatin1(k) + "0"));
    }
    // Key 0 is the total row; its cents must match RowsCents for the same column.
    for (const QString& f : Amounts)
      EXPECT_EQ(Cents(Amount(t, keyField, 0, f)), RowsCents(t, keyField, f)) << f.toStdString();
  }
};

// The room table has 16 fields, and its nine Float amount columns sit at positions 7 to 15 in the
// Amounts order. The item table has 11 fields: a hidden ItemId first, the name second, and the
// amounts last. The '|' in a caption divides an upper title from a lower one.
TEST_P(CollectionTest, ColumnsWithTwoLevelTitles) {
  TRoomrecSet rooms;
  const QStringList captions{"本月费用|应收", "本月费用|已收", "本月费用|未收",
                             "往月费用|应收", "往月费用|已收", "往月费用|未收",
                             "合计|应收",     "合计|已收",     "合计|未收"};
  ASSERT_EQ(rooms.FieldCount(), 16);
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(rooms.FieldDef(7 + i).Name, Amounts.at(i));
    EXPECT_EQ(rooms.FieldDef(7 + i).Caption, captions.at(i));
    EXPECT_EQ(rooms.FieldDef(7 + i).Kind, TFieldKind::Float);
  }
  EXPECT_EQ(rooms.FieldDef(4).Name, QStringLiteral("RoomNo"));
  EXPECT_EQ(TRecSet::AmountNames(), Amounts);
  TItemrecSet items;
  ASSERT_EQ(items.FieldCount(), 11);
  EXPECT_EQ(items.FieldDef(0).Name, QStringLiteral("ItemId"));
  EXPECT_FALSE(items.FieldDef(0).Visible);
  EXPECT_EQ(items.FieldDef(1).Caption, QStringLiteral("费用名称"));
  EXPECT_EQ(items.FieldDef(10).Caption, captions.last());
}

// The clock is fixed at 20 March 2013, so only March 2013 counts as this month. March 2012, April
// 2013 and a charge with no date all fall under other months. A paid 10.00 always fills both the
// receivable and the received cells of its month and of the total.
TEST_P(CollectionTest, ThisMonthIsYearAndMonthOfTheBusinessClock) {
  TFixedClock clock(At(2013, 3, 20, 9));
  // x marks an empty cell, the same -1 that Cells writes.
  const qint64 x = -1;
  const struct {
    const char* Name;
    TKind Kind;
    QVariant Date;
    bool Paid;
    QList<qint64> Cells;  // the row's and the total row's nine cells for an amount of 10.00
  } cases[] = {
      {"paid this month", Bill, At(2013, 3, 5), true, {1000, 1000, x, x, x, x, 1000, 1000, x}},
      {"unpaid this month", Bill, At(2013, 3, 5), false, {1000, x, 1000, x, x, x, 1000, x, 1000}},
      {"first moment of the month", Reading, At(2013, 3, 1), false, {1000, x, 1000, x, x, x, 1000, x, 1000}},
      {"last minute of the month",
       Share,
       At(2013, 3, 31, 23, 59),
       true,
       {1000, 1000, x, x, x, x, 1000, 1000, x}},
      {"paid last month", Reading, At(2013, 2, 28, 23, 59), true, {x, x, x, 1000, 1000, x, 1000, 1000, x}},
      {"same month last year", Bill, At(2012, 3, 10), false, {x, x, x, 1000, x, 1000, 1000, x, 1000}},
      {"next month", Share, At(2013, 4, 1), false, {x, x, x, 1000, x, 1000, 1000, x, 1000}},
      {"no date", Bill, QVariant(), true, {x, x, x, 1000, 1000, x, 1000, 1000, x}},
  };
  TRoomrecSet rooms;
  TItemrecSet items;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // Every charge and receipt table is emptied before each case, so each case's row and total row
    // hold only its one charge.
    Db().Execute("delete from faredls");
    Db().Execute("delete from farebill");
    Db().Execute("delete from meterposhare");
    Db().Execute("delete from meterpos");
    Db().Execute("delete from receiptdls");
    Db().Execute("delete from receipt");
    int item = 0;
    // Each kind of charge is expected under its own fee item: a bill line under item 1, a reading
    // under item 2, a share under item 3.
    if (c.Kind == Bill) {
      AddBillLine(1, 10, 1, 10.00, c.Date);
      item = 1;
    } else if (c.Kind == Reading) {
      AddReading(1, 60, 10.00, c.Date);
      item = 2;
    } else {
      AddShare(1, 10, 10.00, c.Date);
      item = 3;
    }
    if (c.Paid) Pay(c.Kind, 1);
    ASSERT_TRUE(rooms.Compute());
    EXPECT_EQ(Cells(rooms, "RoomId", 10), c.Cells);
    EXPECT_EQ(Cells(rooms, "RoomId", 0), c.Cells);
    // Room 20 has no charges, so all nine of its cells are empty.
    EXPECT_EQ(Cells(rooms, "RoomId", 20), QList<qint64>(9, x));
    ASSERT_TRUE(items.Compute());
    EXPECT_EQ(Cells(items, "ItemId", item), c.Cells);
    EXPECT_EQ(Cells(items, "ItemId", 0), c.Cells);
  }
}

// The progress callback moves the clock to April after the first step and returns true so the
// compute goes on. All three charges (10 + 20 + 40) still land in this month, 7000 cents, with
// nothing under other months. This shows the month is fixed before the charges are read.
TEST_P(CollectionTest, NowIsReadOnceForTheWholeCompute) {
  TFixedClock clock(At(2013, 3, 20, 9));
  AddBillLine(1, 10, 1, 10.00, At(2013, 3, 5));
  AddReading(1, 60, 20.00, At(2013, 3, 6));
  AddShare(1, 10, 40.00, At(2013, 3, 7));
  TRoomrecSet rooms;
  // The clock moves to April while the charges are read.
  ASSERT_TRUE(rooms.Compute([](int done, int) {
    if (done == 1) SetBusinessNow(QDateTime(QDate(2013, 4, 1), QTime(0, 0)));
    return true;
  }));
  EXPECT_EQ(Cents(Amount(rooms, "RoomId", 10, "Shlfund1")), 7000);
  EXPECT_FALSE(Amount(rooms, "RoomId", 10, "Shlfund0").has_value());
}

// The date bounds pick which charges are counted, while this month and other months still follow
// the clock. With To at 31 March, midnight, bill 3 (00:00) is counted and bill 4 (08:00) is not.
// This month is then 10 + 40 = 5000, and paid January adds 2000, making a total of 7000.
TEST_P(CollectionTest, DateRangeChoosesChargesNotTheSplit) {
  TFixedClock clock(At(2013, 3, 20, 9));
  AddBillLine(1, 10, 1, 10.00, At(2013, 3, 5));
  AddBillLine(2, 10, 1, 20.00, At(2013, 1, 5));
  AddBillLine(3, 10, 1, 40.00, At(2013, 3, 31));
  AddBillLine(4, 10, 1, 80.00, At(2013, 3, 31, 8));
  Pay(Bill, 2);
  const qint64 x = -1;
  const struct {
    const char* Name;
    QVariant From, To;
    QList<qint64> Cells;
  } cases[] = {
      {"no bounds", QVariant(), QVariant(), {13000, x, 13000, 2000, 2000, x, 15000, 2000, 13000}},
      {"wide bounds", At(2012, 1, 1), At(2013, 12, 31), {13000, x, 13000, 2000, 2000, x, 15000, 2000, 13000}},
      {"up to the 31st at midnight",
       QVariant(),
       At(2013, 3, 31),
       {5000, x, 5000, 2000, 2000, x, 7000, 2000, 5000}},
      {"March alone", At(2013, 3, 1), At(2013, 3, 31), {5000, x, 5000, x, x, x, 5000, x, 5000}},
      {"January alone", At(2013, 1, 1), At(2013, 1, 31), {x, x, x, 2000, 2000, x, 2000, 2000, x}},
  };
  TRoomrecSet rooms;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // Reset clears the previous case's bounds; a null QVariant leaves that side open.
    rooms.Where()->Reset();
    rooms.Where()->SetValue("Bizdate1", c.From);
    rooms.Where()->SetValue("Bizdate2", c.To);
    ASSERT_TRUE(rooms.Compute());
    EXPECT_EQ(Cells(rooms, "RoomId", 10), c.Cells);
    EXPECT_EQ(Cells(rooms, "RoomId", 0), c.Cells);
  }
}

// A mixed month of an estate: every kind of charge, paid and unpaid, this month and before.
class CollectionEstateTest : public CollectionTest {
 protected:
  // The estate data has 45 bill lines that rotate over nine rooms. Every third line is dated March
  // 2013, and the rest fall in months of 2012. The lines alternate between items 1 and 4, and
  // every fourth is paid. The amounts end in half a cent (50.005 + 1.3 i), so the sums are checked
  // to the cent after rounding. Six readings and six shares are then added, with some of them
  // paid.
  void SetUp() override {
    CollectionTest::SetUp();
    // When the base setup skipped the engine or failed, no data is written.
    if (IsSkipped() || HasFatalFailure()) return;
    int dl = 0;
    const QList<int> rooms{10, 11, 12, 20, 21, 30, 31, 40, 50};
    for (int i = 0; i < 45; ++i) {
      const int room = rooms.at(i % rooms.size());
      const QDateTime when = i % 3 == 0 ? At(2013, 3, 1 + i % 20) : At(2012, 1 + i % 12, 15);
      AddBillLine(++dl, room, 1 + (i % 2) * 3, 50.005 + i * 1.3, when);  // 物业费 or 停车费
      if (i % 4 == 0) Pay(Bill, dl);
    }
    for (int i = 1; i <= 6; ++i) {
      AddReading(i, i % 2 ? 60 : 62, 12.34 * i, At(2013, 2 + i % 2, 10));
      if (i % 3 == 0) Pay(Reading, i);
      AddShare(i, rooms.at(i), 0.1 * i + 0.005, At(2013, 3 - i % 2, 12));
      if (i % 2 == 0) Pay(Share, i);
    }
  }
  // As a member, this clock is set when the fixture is built, before SetUp adds charges. It stays
  // fixed until the fixture is destroyed.
  TFixedClock m_clock{QDateTime(QDate(2013, 3, 20), QTime(9, 0))};
};

// TRoomSum's TotalFund is compared with the receivable totals of both views. With Payif set, it is
// compared with the received total of the room view.
TEST_P(CollectionEstateTest, EveryRowBalancesAndAgreesWithTheFeeSummary) {
  TRoomrecSet rooms;
  ASSERT_TRUE(rooms.Compute());
  ExpectBalanced(rooms, "RoomId");
  TItemrecSet items;
  ASSERT_TRUE(items.Compute());
  ExpectBalanced(items, "ItemId");
  TRoomSum sums;
  ASSERT_TRUE(sums.Compute());
  // Every charge has a listed room: the three tables count the same money.
  const qint64 all = Cents(Amount(sums, "RoomId", 0, "TotalFund"));
  EXPECT_GT(all, 0);
  EXPECT_EQ(Cents(Amount(rooms, "RoomId", 0, "Shlfundt")), all);
  EXPECT_EQ(Cents(Amount(items, "ItemId", 0, "Shlfundt")), all);
  for (int room : {10, 20, 31}) {
    SCOPED_TRACE(room);
    EXPECT_EQ(Cents(Amount(rooms, "RoomId", room, "Shlfundt")),
              Cents(Amount(sums, "RoomId", room, "TotalFund")));
  }
  sums.Where()->SetValue("Payif", true);
  ASSERT_TRUE(sums.Compute());
  EXPECT_EQ(Cents(Amount(rooms, "RoomId", 0, "Recfundt")), Cents(Amount(sums, "RoomId", 0, "TotalFund")));
}

// Choosing item 4 keeps all five rows. Only item 4 and the total row are filled, and they match
// the unfiltered item 4 row.
TEST_P(CollectionEstateTest, ItemViewWithAnItemChosen) {
  TItemrecSet items;
  ASSERT_TRUE(items.Compute());
  const QList<qint64> parking = Cells(items, "ItemId", 4);
  // Rows by kind, then Id; every fee item has one, then the total row.
  QList<int> keys;
  for (int r = 0; r < items.StorageRowCount(); ++r) keys << items.StorageCell(r, 0).toInt();
  EXPECT_EQ(keys, QList<int>({4, 2, 3, 1, 0}));
  EXPECT_EQ(Text(items, "ItemId", 0, "ItemName").toString(), QStringLiteral("合计"));

  items.Where()->SetValue("ItemId", 4);
  ASSERT_TRUE(items.Compute());
  EXPECT_EQ(items.StorageRowCount(), 5);
  EXPECT_EQ(Cells(items, "ItemId", 4), parking);
  EXPECT_EQ(Cells(items, "ItemId", 0), parking);
  for (int other : {1, 2, 3}) EXPECT_EQ(Cells(items, "ItemId", other), QList<qint64>(9, -1)) << other;

  // Per room, the same choice counts only that item's charges.
  TRoomrecSet rooms;
  // Per room, the total row and the sum of the room rows both equal item 4's receivable total.
  // Room 13 is listed even though it has no charges.
  rooms.Where()->SetValue("ItemId", 4);
  ASSERT_TRUE(rooms.Compute());
  EXPECT_EQ(Cells(rooms, "RoomId", 0), parking);
  EXPECT_EQ(RowsCents(rooms, "RoomId", "Shlfundt"), parking.at(6));
  EXPECT_EQ(Cells(rooms, "RoomId", 13), QList<qint64>(9, -1));  // no charges at all
}

// Listed excludes the total row. Community 1 lists six rooms but charges only five, so one listed
// room has no charges. The per-item view always keeps five rows.
TEST_P(CollectionEstateTest, CommunityAndBuildingChoices) {
  const struct {
    const char* Name;
    QVariant CommunityId, HouseId;
    QList<int> Rooms;  // of the estate's charged rooms, those chosen
    int Listed;        // the rooms listed per room
  } cases[] = {
      {"community 1", 1, QVariant(), {10, 11, 12, 20, 21}, 6},
      {"community 2", 2, QVariant(), {30, 31}, 2},
      {"building 4", QVariant(), 4, {20, 21}, 2},
      {"building of another community", 2, 4, {}, 0},
  };
  TRoomrecSet all;
  ASSERT_TRUE(all.Compute());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    qint64 expected = 0;
    // The expected amount is the sum of the chosen rooms' totals from the unfiltered run.
    for (int room : c.Rooms) expected += Cents(Amount(all, "RoomId", room, "Shlfundt"));
    // Per room the choice lists the rooms; per item it chooses the charges through their rooms.
    TRoomrecSet rooms;
    rooms.Where()->SetValue("CommunityId", c.CommunityId);
    rooms.Where()->SetValue("HouseId", c.HouseId);
    ASSERT_TRUE(rooms.Compute());
    EXPECT_EQ(rooms.StorageRowCount() - 1, c.Listed);
    EXPECT_EQ(Cents(Amount(rooms, "RoomId", 0, "Shlfundt")), expected);
    TItemrecSet items;
    items.Where()->SetValue("CommunityId", c.CommunityId);
    items.Where()->SetValue("HouseId", c.HouseId);
    ASSERT_TRUE(items.Compute());
    EXPECT_EQ(items.StorageRowCount(), 5);
    EXPECT_EQ(Cents(Amount(items, "ItemId", 0, "Shlfundt")), expected);
    ExpectBalanced(items, "ItemId");
  }
}

// Room 10 gets a second resident yet still shows as one row. Charges with room 0 or the unknown
// room 88 are left out per room, so both room 10 and the total are 1000. Per item they still
// count: item 1 is 10 + 100 = 11000, item 3 is 100000, and the total is 10 + 100 + 1000 + 5 =
// 111500.
TEST_P(CollectionTest, RoomWithTwoResidentsAndChargesWithoutARoom) {
  TFixedClock clock(At(2013, 3, 20, 9));
  AddResident(103, 10, QStringLiteral("张小三"));
  AddBillLine(1, 10, 1, 10.00, At(2013, 3, 5));
  AddBillLine(2, 0, 1, 100.00, At(2013, 3, 5));  // no room
  AddShare(1, 0, 1000.00, At(2013, 3, 5));       // no room
  AddBillLine(3, 88, 4, 5.00, At(2013, 3, 5));   // a room that does not exist
  TRoomrecSet rooms;
  ASSERT_TRUE(rooms.Compute());
  EXPECT_EQ(RowsWith(rooms, "RoomId", 10), 1);
  EXPECT_EQ(Text(rooms, "RoomId", 10, "Dwellman").toString(), QStringLiteral("张小三"));
  EXPECT_EQ(RowsWith(rooms, "RoomId", 0), 1);
  EXPECT_EQ(Cents(Amount(rooms, "RoomId", 10, "Shlfundt")), 1000);
  EXPECT_EQ(Cents(Amount(rooms, "RoomId", 0, "Shlfundt")), 1000);

  // Per item every charge has its item's row, once, whatever its room.
  TItemrecSet items;
  ASSERT_TRUE(items.Compute());
  EXPECT_EQ(Cents(Amount(items, "ItemId", 1, "Shlfundt")), 11000);
  EXPECT_EQ(Cents(Amount(items, "ItemId", 3, "Shlfundt")), 100000);
  EXPECT_EQ(Cents(Amount(items, "ItemId", 0, "Shlfundt")), 111500);
  // A chosen community takes only charges of its rooms.
  items.Where()->SetValue("CommunityId", 1);
  ASSERT_TRUE(items.Compute());
  EXPECT_EQ(Cents(Amount(items, "ItemId", 0, "Shlfundt")), 1000);
}

// Item 9 is deleted after it is charged, item 8 never existed, and bill 3 has no item. Their rows
// follow the listed items: first gone items by Id, then the no-item row, then the total. The total
// is 500 + 70 + 3.30 + 1 = 57430.
TEST_P(CollectionTest, RowsOfFeeItemsGoneAndOfChargesWithoutOne) {
  TFixedClock clock(At(2013, 3, 20, 9));
  AddItem(9, QStringLiteral("装修押金"), 5);
  AddBillLine(1, 10, 9, 500.00, At(2013, 3, 5));
  AddBillLine(2, 20, 8, 70.00, At(2013, 1, 5));  // item 8 never existed
  Db().Execute("delete from fareitems where Id=9");
  AddBillLine(3, 20, QVariant(), 3.30, At(2013, 3, 5));
  AddBillLine(4, 30, 1, 1.00, At(2013, 3, 5));
  Pay(Bill, 1);
  TItemrecSet items;
  ASSERT_TRUE(items.Compute());
  QList<int> keys;
  for (int r = 0; r < items.StorageRowCount(); ++r) keys << items.StorageCell(r, 0).toInt();
  EXPECT_EQ(keys, QList<int>({4, 2, 3, 1, 8, 9, TItemrecSet::NoItemRowId, 0}));
  EXPECT_EQ(Text(items, "ItemId", 9, "ItemName").toString(), QStringLiteral("已删除的费用项目(9)"));
  EXPECT_EQ(Text(items, "ItemId", -1, "ItemName").toString(), QStringLiteral("未指明费用项目"));
  EXPECT_EQ(Cells(items, "ItemId", 9), QList<qint64>({50000, 50000, -1, -1, -1, -1, 50000, 50000, -1}));
  EXPECT_EQ(Cents(Amount(items, "ItemId", -1, "Unfund1")), 330);
  EXPECT_EQ(Cents(Amount(items, "ItemId", 0, "Shlfundt")), 57430);
  ExpectBalanced(items, "ItemId");

  // The per-room view counts the same charges.
  TRoomrecSet rooms;
  ASSERT_TRUE(rooms.Compute());
  EXPECT_EQ(Cents(Amount(rooms, "RoomId", 0, "Shlfundt")), 57430);
}

// Dropping receiptdls makes every later compute fail. The statement cache is cleared so the next
// compute prepares its statements against the changed schema.
TEST_P(CollectionTest, FailingComputeLeavesAnEmptyTableAndLogs) {
  THomeFolder home;
  AddBillLine(1, 10, 1, 10.00, At(2013, 3, 5));
  TItemrecSet items;
  ASSERT_TRUE(items.Compute());
  ASSERT_EQ(items.StorageRowCount(), 5);
  Db().Execute("drop table receiptdls");
  Db().ClearStatementCache();
  // The same checks run on an item set that has already computed and on a fresh room set. The
  // unique_ptr owns and deletes only the fresh one.
  for (TRecSet* set : std::initializer_list<TRecSet*>{&items, new TRoomrecSet}) {
    std::unique_ptr<TRecSet> owner(set == &items ? nullptr : set);
    ASSERT_FALSE(set->Compute());
    EXPECT_FALSE(set->Stopped());
    EXPECT_EQ(set->StorageRowCount(), 0);
    EXPECT_FALSE(set->ControlsDisabled());
    EXPECT_TRUE(set->ErrorText().contains(QStringLiteral("收费状况分析")));
    EXPECT_FALSE(set->ErrorText().contains("receiptdls", Qt::CaseInsensitive));
  }
  // No message is shown. The failure leaves the set with no rows, controls enabled and not
  // stopped. The error text names the screen, and the table name appears only in the error log.
  EXPECT_TRUE(Msgs().Shown().isEmpty());
  QFile log(ErrorLogPath());
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  EXPECT_TRUE(QString::fromUtf8(log.readAll()).contains("receiptdls", Qt::CaseInsensitive));
}

// Only items with money receivable get a bar. The rate is received over receivable: for 物业费 it is
// (100 + 40) / (100 + 60 + 40) = 0.7. The water reading of 30.00, paid and dated February, counts
// as received from other months.
TEST_P(CollectionTest, CollectionChartSeries) {
  TFixedClock clock(At(2013, 3, 20, 9));
  AddBillLine(1, 10, 1, 100.00, At(2013, 3, 5));
  AddBillLine(2, 20, 1, 60.00, At(2013, 3, 5));
  AddBillLine(3, 10, 1, 40.00, At(2013, 1, 5));
  AddReading(1, 60, 30.00, At(2013, 2, 5));
  AddBillLine(4, 10, 4, 0.00, At(2013, 3, 5));  // a charge of nothing: nothing receivable
  Pay(Bill, 1);
  Pay(Bill, 3);
  Pay(Reading, 1);
  TItemrecSet items;
  ASSERT_TRUE(items.Compute());
  const QList<TCollectionBar> bars = CollectionSeries(items);
  // 停车费 (nothing receivable), 电费 (no charges) and the total row have no bar; 水费 before 物业费.
  ASSERT_EQ(bars.size(), 2);
  EXPECT_EQ(bars[0].name, QStringLiteral("水费"));
  EXPECT_DOUBLE_EQ(bars[0].received0, 30.0);
  EXPECT_DOUBLE_EQ(bars[0].received1 + bars[0].unpaid1 + bars[0].unpaid0, 0.0);
  EXPECT_DOUBLE_EQ(bars[0].rate, 1.0);
  EXPECT_EQ(bars[1].name, QStringLiteral("物业费"));
  EXPECT_DOUBLE_EQ(bars[1].received1, 100.0);
  EXPECT_DOUBLE_EQ(bars[1].unpaid1, 60.0);
  EXPECT_DOUBLE_EQ(bars[1].received0, 40.0);
  EXPECT_DOUBLE_EQ(bars[1].unpaid0, 0.0);
  EXPECT_DOUBLE_EQ(bars[1].rate, 140.0 / 200.0);

  TItemrecSet empty;
  // A set that has never computed gives no bars.
  EXPECT_TRUE(CollectionSeries(empty).isEmpty());
}

// Houses are ordered by total, highest first: A楼 300, B楼 150, then C楼 and 金桂苑1栋 with 20 each.
// values holds one list per item, with one entry per house.
TEST_P(CollectionTest, BuildingChartSeries) {
  AddHouse(7, QStringLiteral("C楼"), 1);
  AddRoom(70, "101", 7, "1", 1);
  AddBillLine(1, 10, 1, 100.00, At(2013, 3, 5));  // building 3
  AddBillLine(2, 11, 4, 50.00, At(2013, 3, 5));   // building 3
  AddBillLine(3, 20, 1, 300.00, At(2013, 3, 5));  // building 4
  AddBillLine(4, 30, 1, 20.00, At(2013, 3, 5));   // building 5
  AddShare(1, 70, 20.00, At(2013, 3, 5));         // building 7 (C楼): the same total as building 5
  THouseSum houses;
  ASSERT_TRUE(houses.Compute());

  const THouseStack all = HouseStackSeries(houses);
  // Ties keep the table's order: community, then building.
  EXPECT_EQ(all.houses, QStringList({"翠湖花园A楼", "翠湖花园B楼", "翠湖花园C楼", "金桂苑1栋"}));
  EXPECT_EQ(all.items, QStringList({"物业费", "电费", "停车费"}));
  ASSERT_EQ(all.values.size(), 3);
  EXPECT_EQ(all.values[0], QList<double>({300, 100, 0, 20}));
  EXPECT_EQ(all.values[1], QList<double>({0, 0, 20, 0}));
  EXPECT_EQ(all.values[2], QList<double>({0, 50, 0, 0}));

  // Limiting to two houses also drops the items that have nothing in those houses, which here is
  // 电费.
  const THouseStack top = HouseStackSeries(houses, 2);
  EXPECT_EQ(top.houses, QStringList({"翠湖花园A楼", "翠湖花园B楼"}));
  EXPECT_EQ(top.items, QStringList({"物业费", "停车费"}));
  EXPECT_EQ(top.values, QList<QList<double>>({{300, 100}, {0, 50}}));
}

// Each suite's parameterized tests run on every engine the macro supplies.
YL_ENGINE_SUITE(CollectionTest);
YL_ENGINE_SUITE(CollectionEstateTest);

}  // namespace
