// The fee summary per room and per building on both engines: rows, fee-item columns, the
// filters, charges without a listed row, fee items that are gone, sums to the cent, and a compute
// that fails or is stopped.
#include <gtest/gtest.h>

#include <QFile>

#include "data/terrorlog.h"
#include "data/tlocalfilter.h"
#include "data/tmoney.h"
#include "homefolder.h"
#include "statsfixture.h"
#include "tots/thousesum.h"
#include "tots/troomsum.h"

namespace {

using TCells = QList<QPair<const char*, std::optional<double>>>;
// Shorthand for a cell that must stay empty (null), which ExpectCells tells apart from a zero
// amount.
constexpr std::nullopt_t None = std::nullopt;

// Fixture for the two summary sets, TRoomSum and THouseSum. YL_ENGINE_SUITE at the end runs each
// TEST_P once per engine parameter. Each test seeds its own charges through the StatsFixture
// helpers.
class FeeSummaryTest : public StatsFixture {
 protected:
  // Charges of rooms 10, 20 and 30 (community 2), of all three kinds, some paid:
  //   bill 1  room 10 物业费 100.00 paid      bill 2  room 10 停车费 30.00
  //   reading 1  room 10 水费 12.50 paid     share 1  room 20 电费 5.25
  //   share 2  room 10 电费 4.75 paid        bill 3  room 30 物业费 88.00
  //   reading 2  room 30 水费 7.10
  void AddCharges() {
    // A bill line takes line id, room, fee item, amount and time. Item 1 shows up as column m1
    // (物业费) and item 4 as m4 (停车费), as the column test below checks.
    AddBillLine(1, 10, 1, 100.00, At(2013, 3, 1));
    AddBillLine(2, 10, 4, 30.00, At(2013, 3, 1));
    // A reading names a meter (60 here, 62 below) and not a room, so the room it is summed under
    // comes through that meter.
    AddReading(1, 60, 12.50, At(2013, 3, 2));
    AddShare(1, 20, 5.25, At(2013, 3, 3));
    AddShare(2, 10, 4.75, At(2013, 3, 3));
    AddBillLine(3, 30, 1, 88.00, At(2013, 3, 1));
    AddReading(2, 62, 7.10, At(2013, 3, 2));
    // Only these three charges are paid. So a paid-only summary of room 10 is 100.00 + 12.50 +
    // 4.75 = 117.25, and rooms 20 and 30 get nothing.
    Pay(Bill, 1);
    Pay(Reading, 1);
    Pay(Share, 2);
  }

  // Checks only the listed fields of the row whose keyField equals key. Amounts are compared as
  // whole cents, so 12.5 + 7.1 summed in double still matches 19.6. An ASSERT here returns from
  // this helper only, so the calling test goes on with its next check.
  static void ExpectCells(const TDataTable& t, const QString& keyField, int key, const TCells& cells) {
    ASSERT_GE(RowOf(t, keyField, key), 0) << "no row " << key;
    for (const auto& [field, expected] : cells) {
      SCOPED_TRACE(QStringLiteral("row %1, %2").arg(key).arg(QString::fromLatin1(field)).toStdString());
      const std::optional<double> got = Amount(t, keyField, key, QString::fromLatin1(field));
      // None must find a null cell and a number must find a non-null one, so an empty cell and
      // 0.00 never pass for each other.
      ASSERT_EQ(got.has_value(), expected.has_value());
      if (expected) {
        EXPECT_EQ(Cents(got), Cents(expected));
      }
    }
  }

  // Field names in column order, so a whole column layout can be compared against one list.
  static QStringList Names(const TDataTable& t) {
    QStringList names;
    for (int c = 0; c < t.FieldCount(); ++c) names << t.FieldDef(c).Name;
    return names;
  }
};

TEST_P(FeeSummaryTest, ColumnsOfBothTablesFromTheFeeItems) {
  TRoomSum rooms;
  // Seven fixed descriptive fields come first, then one m<id> column per fee item, then TotalFund
  // last.
  EXPECT_EQ(Names(rooms), QStringList({"RoomId", "CommunityName", "HouseName", "UnitNo", "RoomNo", "Dwellman",
                                       "Dwelltel", "m1", "m2", "m3", "m4", "TotalFund"}));
  const QStringList captions{"",         "小区",   "楼幢", "单元", "房号",   "住户",
                             "住户电话", "物业费", "水费", "电费", "停车费", "合计"};
  for (int c = 0; c < rooms.FieldCount(); ++c) {
    EXPECT_EQ(rooms.FieldDef(c).Caption, captions.at(c));
    // Only the key field in column 0 is hidden; every other column, amounts included, is visible.
    EXPECT_EQ(rooms.FieldDef(c).Visible, c > 0);
  }
  EXPECT_EQ(rooms.FieldDef(7).Kind, TFieldKind::Float);
  // The columns exist and the set is open before any Compute; it is just empty.
  EXPECT_TRUE(rooms.Active());
  EXPECT_EQ(rooms.RecordCount(), 0);

  THouseSum houses;
  EXPECT_EQ(Names(houses), QStringList({"HouseId", "HouseName", "m1", "m2", "m3", "m4", "TotalFund"}));
  EXPECT_EQ(houses.FieldDef(1).Caption, QStringLiteral("楼宇名称"));
  EXPECT_FALSE(houses.FieldDef(0).Visible);
}

TEST_P(FeeSummaryTest, RowsOfRoomsAndBuildingsThenTheTotalRow) {
  TRoomSum rooms;
  ASSERT_TRUE(rooms.Compute());
  // Every room, by community, building, unit and door number; then the total row.
  QList<int> keys;
  for (int r = 0; r < rooms.StorageRowCount(); ++r) keys << rooms.StorageCell(r, 0).toInt();
  // Ten rooms plus the total row. The total row's key is 0 and it stays last whatever the order of
  // the rooms.
  ASSERT_EQ(keys.size(), 11);
  EXPECT_EQ(keys.last(), 0);
  EXPECT_TRUE(rooms.OwnTotalRow()) << "a printed layout must not sum the total row again";
  EXPECT_EQ(QSet<int>(keys.begin(), keys.end()), QSet<int>({10, 11, 12, 13, 20, 21, 30, 31, 40, 50, 0}));
  EXPECT_LT(keys.indexOf(13), keys.indexOf(12));  // unit 1 before unit 2
  EXPECT_LT(keys.indexOf(12), keys.indexOf(20));  // building 3 before building 4
  EXPECT_LT(keys.indexOf(21), keys.indexOf(30));  // community 1 before community 2
  EXPECT_EQ(Text(rooms, "RoomId", 10, "CommunityName").toString(), QStringLiteral("翠湖花园"));
  EXPECT_EQ(Text(rooms, "RoomId", 10, "HouseName").toString(), QStringLiteral("B楼"));
  EXPECT_EQ(Text(rooms, "RoomId", 10, "UnitNo").toString(), QStringLiteral("1"));
  EXPECT_EQ(Text(rooms, "RoomId", 10, "RoomNo").toString(), QStringLiteral("9"));
  EXPECT_EQ(Text(rooms, "RoomId", 10, "Dwellman").toString(), QStringLiteral("张三"));
  // The total row carries its label in RoomNo and leaves the other text fields empty.
  EXPECT_EQ(Text(rooms, "RoomId", 0, "RoomNo").toString(), QStringLiteral("合计"));
  for (const char* f : {"CommunityName", "HouseName", "UnitNo", "Dwellman", "Dwelltel"})
    EXPECT_TRUE(Text(rooms, "RoomId", 0, f).toString().isEmpty()) << f;
  // No charge at all: every amount cell stays empty, the total row's too.
  for (int r = 0; r < rooms.StorageRowCount(); ++r)
    for (int c = 7; c < rooms.FieldCount(); ++c) EXPECT_TRUE(rooms.StorageCell(r, c).isNull());

  THouseSum houses;
  ASSERT_TRUE(houses.Compute());
  // Four buildings plus the total row, which again comes last (row index 4) with key 0.
  ASSERT_EQ(houses.StorageRowCount(), 5);
  // A building's name joins its community's name to its own, as 翠湖花园 and B楼 do for room 10.
  EXPECT_EQ(Text(houses, "HouseId", 3, "HouseName").toString(), QStringLiteral("翠湖花园B楼"));
  EXPECT_EQ(Text(houses, "HouseId", 5, "HouseName").toString(), QStringLiteral("金桂苑1栋"));
  EXPECT_EQ(Text(houses, "HouseId", 6, "HouseName").toString(), QStringLiteral("孤楼"));
  EXPECT_EQ(Text(houses, "HouseId", 0, "HouseName").toString(), QStringLiteral("合计"));
  EXPECT_EQ(houses.StorageCell(4, 0).toInt(), 0);
}

TEST_P(FeeSummaryTest, PaidUnpaidAllAndNoChoice) {
  AddCharges();
  // Each case gives the expected cells of rooms 10, 20 and 30 and of the total row. With no
  // choice, room 10 is 100 + 12.5 + 4.75 + 30 = 147.25 and the total is 147.25 + 5.25 + 95.1 =
  // 247.6. Unpaid leaves 30 + 5.25 + 95.1 = 130.35.
  const struct {
    const char* Name;
    QVariant Payif;
    TCells Room10, Room20, Room30, Total;
  } cases[] = {
      {"no choice",
       QVariant(),
       {{"m1", 100.0}, {"m2", 12.5}, {"m3", 4.75}, {"m4", 30.0}, {"TotalFund", 147.25}},
       {{"m1", None}, {"m2", None}, {"m3", 5.25}, {"m4", None}, {"TotalFund", 5.25}},
       {{"m1", 88.0}, {"m2", 7.1}, {"m3", None}, {"TotalFund", 95.1}},
       {{"m1", 188.0}, {"m2", 19.6}, {"m3", 10.0}, {"m4", 30.0}, {"TotalFund", 247.6}}},
      {"paid",
       true,
       {{"m1", 100.0}, {"m2", 12.5}, {"m3", 4.75}, {"m4", None}, {"TotalFund", 117.25}},
       {{"m3", None}, {"TotalFund", None}},
       {{"m1", None}, {"m2", None}, {"TotalFund", None}},
       {{"m1", 100.0}, {"m2", 12.5}, {"m3", 4.75}, {"m4", None}, {"TotalFund", 117.25}}},
      {"unpaid",
       false,
       {{"m1", None}, {"m2", None}, {"m3", None}, {"m4", 30.0}, {"TotalFund", 30.0}},
       {{"m3", 5.25}, {"TotalFund", 5.25}},
       {{"m1", 88.0}, {"m2", 7.1}, {"TotalFund", 95.1}},
       {{"m1", 88.0}, {"m2", 7.1}, {"m3", 5.25}, {"m4", 30.0}, {"TotalFund", 130.35}}},
  };
  TRoomSum rooms;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // Reset first, so a Payif left from the previous case does not narrow the next one.
    rooms.Where()->Reset();
    // A null Payif sets no value at all. That differs from setting false, which asks for unpaid
    // charges only.
    if (!c.Payif.isNull()) rooms.Where()->SetValue("Payif", c.Payif);
    ASSERT_TRUE(rooms.Compute());
    ExpectCells(rooms, "RoomId", 10, c.Room10);
    ExpectCells(rooms, "RoomId", 20, c.Room20);
    ExpectCells(rooms, "RoomId", 30, c.Room30);
    ExpectCells(rooms, "RoomId", 0, c.Total);
    // Room 11 has no charge, so every amount stays null whatever the Payif choice.
    ExpectCells(rooms, "RoomId", 11,
                {{"m1", None}, {"m2", None}, {"m3", None}, {"m4", None}, {"TotalFund", None}});
  }
}

TEST_P(FeeSummaryTest, ChargesOfRoomsOutsideTheChoiceChangeNothing) {
  AddCharges();
  // Community 1 holds rooms 10 and 20, so its total is 147.25 + 5.25 = 152.5. Building 4 holds
  // rooms 20 and 21 and only 5.25. A building outside the chosen community lists no room.
  const struct {
    const char* Name;
    QVariant CommunityId, HouseId;
    QList<int> Rooms;  // the rooms listed
    double Total;
  } cases[] = {
      {"community 1", 1, QVariant(), {10, 11, 12, 13, 20, 21}, 152.5},
      {"community 2", 2, QVariant(), {30, 31}, 95.1},
      {"building 4", QVariant(), 4, {20, 21}, 5.25},
      {"building of another community", 2, 3, {}, 0},
  };
  TRoomSum rooms;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    rooms.Where()->Reset();
    // Both keys are set on every case, a null QVariant standing for no choice.
    rooms.Where()->SetValue("CommunityId", c.CommunityId);
    rooms.Where()->SetValue("HouseId", c.HouseId);
    ASSERT_TRUE(rooms.Compute());
    QList<int> listed;
    // The condition r + 1 < count leaves out the total row, which is the last storage row.
    for (int r = 0; r + 1 < rooms.StorageRowCount(); ++r) listed << rooms.StorageCell(r, 0).toInt();
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, c.Rooms);
    EXPECT_EQ(Cents(Amount(rooms, "RoomId", 0, "TotalFund")), MoneyCents(c.Total));
    // The amount is checked once on the total row and once through RowsCents over the rows.
    EXPECT_EQ(RowsCents(rooms, "RoomId", "TotalFund"), MoneyCents(c.Total));
  }

  THouseSum houses;
  houses.Where()->SetValue("CommunityId", 1);
  ASSERT_TRUE(houses.Compute());
  // Buildings 3 and 4 of community 1, plus the total row.
  ASSERT_EQ(houses.StorageRowCount(), 3);
  ExpectCells(houses, "HouseId", 3,
              {{"m1", 100.0}, {"m2", 12.5}, {"m3", 4.75}, {"m4", 30.0}, {"TotalFund", 147.25}});
  ExpectCells(houses, "HouseId", 4, {{"m3", 5.25}, {"TotalFund", 5.25}});
  ExpectCells(houses, "HouseId", 0,
              {{"m1", 100.0}, {"m2", 12.5}, {"m3", 10.0}, {"m4", 30.0}, {"TotalFund", 152.5}});
}

TEST_P(FeeSummaryTest, DateBoundsHoldTheirDayAtMidnight) {
  // Each kind of charge once at midnight of the last day and once later that day.
  AddBillLine(1, 10, 1, 1.00, At(2013, 3, 31));
  AddBillLine(2, 10, 1, 2.00, At(2013, 3, 31, 0, 1));
  AddReading(1, 60, 4.00, At(2013, 3, 31));
  AddReading(2, 60, 8.00, At(2013, 3, 31, 18));
  AddShare(1, 10, 16.00, At(2013, 3, 31));
  AddShare(2, 10, 32.00, At(2013, 3, 31, 9));
  AddBillLine(3, 10, 1, 64.00, At(2013, 2, 28, 23, 59));
  // Counted only when no bound is set: the no-bounds m1 is 1 + 2 + 64 + 128 = 195, while from
  // March to April 1 gives just 3.
  AddBillLine(4, 10, 1, 128.00, QVariant());  // a bill without a date
  // m1 holds bills of 1.00 at midnight, 2.00 at 00:01, 64.00 on 28 February and 128.00 undated. m2
  // holds readings of 4 and 8, and m3 shares of 16 and 32. Both bounds lose their time of day, and
  // the upper one is compared at midnight. So "up to the 31st" gives 64 + 1 = 65, 4 and 16, and
  // "the 31st alone" from 12:00 still counts the midnight charges.
  const struct {
    const char* Name;
    QVariant From, To;
    std::optional<double> Item1, Item2, Item3;
  } cases[] = {
      {"no bounds", QVariant(), QVariant(), 195.0, 12.0, 48.0},
      {"up to the 31st", QVariant(), At(2013, 3, 31), 65.0, 4.0, 16.0},
      {"up to the 31st, time of day ignored", QVariant(), At(2013, 3, 31, 23, 59), 65.0, 4.0, 16.0},
      {"from the 31st", At(2013, 3, 31), QVariant(), 3.0, 12.0, 48.0},
      {"the 31st alone", At(2013, 3, 31, 12), At(2013, 3, 31), 1.0, 4.0, 16.0},
      {"from March", At(2013, 3, 1), At(2013, 4, 1), 3.0, 12.0, 48.0},
      {"nothing in range", At(2013, 5, 1), At(2013, 5, 31), None, None, None},
  };
  TRoomSum rooms;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    rooms.Where()->Reset();
    rooms.Where()->SetValue("Bizdate1", c.From);
    rooms.Where()->SetValue("Bizdate2", c.To);
    ASSERT_TRUE(rooms.Compute());
    // Only room 10 is charged here, so the total row must equal it in each column.
    ExpectCells(rooms, "RoomId", 10, {{"m1", c.Item1}, {"m2", c.Item2}, {"m3", c.Item3}});
    ExpectCells(rooms, "RoomId", 0, {{"m1", c.Item1}, {"m2", c.Item2}, {"m3", c.Item3}});
  }
}

TEST_P(FeeSummaryTest, RoomWithTwoResidentsListedOnceWithTheLatest) {
  // A second resident of room 10. The summary must not repeat the room or its charges once per
  // resident.
  AddResident(103, 10, QStringLiteral("张小三"));
  AddCharges();
  // Both sets are made up front, and owner deletes each one at the end of its iteration.
  // FieldDef(0).Name is the key field, RoomId or HouseId.
  for (TFareSum* set : std::initializer_list<TFareSum*>{new TRoomSum, new THouseSum}) {
    std::unique_ptr<TFareSum> owner(set);
    ASSERT_TRUE(set->Compute());
    // Still 247.6, as with AddCharges alone, so the second resident doubles no charge on either
    // set.
    EXPECT_EQ(Cents(Amount(*set, set->FieldDef(0).Name, 0, "TotalFund")), MoneyCents(247.6));
    EXPECT_EQ(RowsCents(*set, set->FieldDef(0).Name, "TotalFund"), MoneyCents(247.6));
  }
  TRoomSum rooms;
  ASSERT_TRUE(rooms.Compute());
  EXPECT_EQ(RowsWith(rooms, "RoomId", 10), 1);
  // The row shows resident 103, 张小三, and not the fixture's 张三.
  EXPECT_EQ(Text(rooms, "RoomId", 10, "Dwellman").toString(), QStringLiteral("张小三"));
  ExpectCells(rooms, "RoomId", 10, {{"TotalFund", 147.25}});
}

TEST_P(FeeSummaryTest, ChargeWithoutAListedRowIsCountedNowhere) {
  AddCharges();
  // Room 0 shares the total row's key. Its charges must neither add to the total nor make a second
  // row with key 0.
  AddBillLine(10, 0, 1, 1000.00, At(2013, 3, 1));   // room 0
  AddBillLine(11, 77, 1, 2000.00, At(2013, 3, 1));  // a room that does not exist
  AddShare(10, 0, 3000.00, At(2013, 3, 3));
  // Room 50 is listed per room, so its 9.00 joins m4 (30 + 9 = 39) and the total (247.6 + 9 =
  // 256.6). The 1000, 2000 and 3000 above count nowhere.
  AddBillLine(12, 50, 4, 9.00, At(2013, 3, 1));  // room 50 of building 99, which does not exist
  TRoomSum rooms;
  ASSERT_TRUE(rooms.Compute());
  ExpectCells(rooms, "RoomId", 0, {{"m1", 188.0}, {"m3", 10.0}, {"m4", 39.0}, {"TotalFund", 256.6}});
  ExpectCells(rooms, "RoomId", 50, {{"m4", 9.0}, {"TotalFund", 9.0}});
  EXPECT_EQ(RowsWith(rooms, "RoomId", 0), 1);
  EXPECT_EQ(RowsCents(rooms, "RoomId", "TotalFund"), MoneyCents(256.6));

  // Per building room 50 has no listed building either.
  THouseSum houses;
  ASSERT_TRUE(houses.Compute());
  // Without room 50's 9.00, the building total is back to 247.6 and m4 to 30.
  ExpectCells(houses, "HouseId", 0, {{"m1", 188.0}, {"m4", 30.0}, {"TotalFund", 247.6}});
  EXPECT_EQ(RowsCents(houses, "HouseId", "TotalFund"), MoneyCents(247.6));
}

TEST_P(FeeSummaryTest, ChargesOfFeeItemsGoneOrUnnamedKeepAColumn) {
  AddCharges();
  // Item 7 gets two lines and is then deleted, so its charges point at an item that no longer
  // exists.
  AddItem(7, QStringLiteral("装修押金"), 5);
  AddBillLine(20, 10, 7, 500.00, At(2013, 3, 1));
  AddBillLine(21, 20, 7, 250.00, At(2013, 3, 1));
  Db().Execute("delete from fareitems where Id=7");
  AddBillLine(22, 20, QVariant(), 3.30, At(2013, 3, 1));  // a bill without a fee item
  // Meter 63 in room 21 has no fee item, so the reading on it lands in m0 together with the
  // item-less bill: 3.3 + 1.2 = 4.5.
  Db().Execute("insert into meters(Id, Code, ItemId, RoomId)values(63, 'S63', null, 21)");
  AddReading(30, 63, 1.20, At(2013, 3, 2));

  TRoomSum rooms;
  ASSERT_TRUE(rooms.Compute());
  // Extra columns come after m1 to m4, with the deleted item's m7 before the unnamed m0 and
  // TotalFund still last.
  EXPECT_EQ(Names(rooms).mid(7), QStringList({"m1", "m2", "m3", "m4", "m7", "m0", "TotalFund"}));
  EXPECT_EQ(rooms.FieldDef(rooms.FieldIndex("m7")).Caption, QStringLiteral("已删除的费用项目(7)"));
  EXPECT_EQ(rooms.FieldDef(rooms.FieldIndex("m0")).Caption, QStringLiteral("未指明费用项目"));
  // Room 10: 147.25 + 500 = 647.25. Room 20: 5.25 + 250 + 3.3 = 258.55. Total: 247.6 + 750 + 4.5 =
  // 1002.1.
  ExpectCells(rooms, "RoomId", 10, {{"m7", 500.0}, {"m0", None}, {"TotalFund", 647.25}});
  ExpectCells(rooms, "RoomId", 20, {{"m7", 250.0}, {"m0", 3.3}, {"TotalFund", 258.55}});
  ExpectCells(rooms, "RoomId", 21, {{"m0", 1.2}, {"TotalFund", 1.2}});
  ExpectCells(rooms, "RoomId", 0, {{"m7", 750.0}, {"m0", 4.5}, {"TotalFund", 1002.1}});

  // The column goes again once no charge needs it.
  Db().Execute("delete from faredls where dlId in (20, 21, 22)");
  Db().Execute("delete from meterpos where Id=30");
  // A new Compute rebuilds the columns from the charges it finds, so m7 and m0 drop out.
  ASSERT_TRUE(rooms.Compute());
  EXPECT_EQ(Names(rooms).mid(7), QStringList({"m1", "m2", "m3", "m4", "TotalFund"}));
}

TEST_P(FeeSummaryTest, FeeItemColumnsFollowTheItemsAtEachCompute) {
  TRoomSum rooms;
  // Item 5 does not exist yet, so neither does its column.
  ASSERT_EQ(rooms.FieldIndex("m5"), -1);
  ASSERT_TRUE(rooms.Compute());
  // A grid filter and sort are set after the first Compute; the filter leaves one row.
  TLocalFilter::FieldContains(rooms, "Dwellman", QStringLiteral("李四"));
  rooms.SetSortText("RoomNo DESC");
  ASSERT_EQ(rooms.RecordCount(), 1);
  // A new item and a renamed item between two Computes, plus a charge so that column m5 has a
  // value.
  AddItem(5, QStringLiteral("有线电视费"), 1);
  Db().Execute("update fareitems set Name='物业管理费' where Id=1");
  AddBillLine(1, 11, 5, 24.00, At(2013, 3, 1));
  ASSERT_TRUE(rooms.Compute());
  ASSERT_GE(rooms.FieldIndex("m5"), 0);
  EXPECT_EQ(rooms.FieldDef(rooms.FieldIndex("m5")).Caption, QStringLiteral("有线电视费"));
  EXPECT_EQ(rooms.FieldDef(rooms.FieldIndex("m1")).Caption, QStringLiteral("物业管理费"));
  ExpectCells(rooms, "RoomId", 11, {{"m5", 24.0}, {"TotalFund", 24.0}});
  // Other columns: the screen's filter could point at any of them and is dropped; the sort keeps
  // its fields.
  EXPECT_EQ(rooms.RecordCount(), 11);
  EXPECT_EQ(rooms.SortText(), QStringLiteral("RoomNo DESC"));
  rooms.First();
  EXPECT_EQ(rooms.FieldByName("RoomNo").AsString(), QStringLiteral("合计"));  // Chinese after digits
}

TEST_P(FeeSummaryTest, TotalRowIsTheSumOfTheRowsToTheCent) {
  // Amounts whose double sums drift, and amounts stored with a fraction of a cent (each charge
  // counts as its rounded amount).
  int dl = 100;
  // Thirty rounds over the six rooms of community 1. Each round adds one line under item 1 on even
  // rounds and item 2 on odd ones, rising from 0.10 to 0.39, plus a 33.335 line under item 4.
  for (int i = 0; i < 30; ++i) {
    const int room = QList<int>{10, 11, 12, 13, 20, 21}.at(i % 6);
    AddBillLine(++dl, room, 1 + i % 2, 0.1 + 0.01 * i, At(2013, 3, 1));
    AddBillLine(++dl, room, 4, 33.335, At(2013, 3, 1));
  }
  // In double, 0.7 + 0.1 + 0.2 comes out a hair under 1.0, yet m3 must show exactly 100 cents.
  AddShare(1, 20, 0.7, At(2013, 3, 3));
  AddShare(2, 20, 0.1, At(2013, 3, 3));
  AddShare(3, 20, 0.2, At(2013, 3, 3));
  for (TFareSum* set : std::initializer_list<TFareSum*>{new TRoomSum, new THouseSum}) {
    std::unique_ptr<TFareSum> owner(set);
    ASSERT_TRUE(set->Compute());
    const QString key = set->FieldDef(0).Name;
    for (const char* f : {"m1", "m2", "m3", "m4", "TotalFund"}) {
      SCOPED_TRACE(f);
      // For each column, the total row and the rows' sum, both in cents, must agree.
      EXPECT_EQ(Cents(Amount(*set, key, 0, f)), RowsCents(*set, key, f));
    }
    // 30 x 33.34, each line rounded before it is added.
    EXPECT_EQ(Cents(Amount(*set, key, 0, "m4")), 30 * 3334);
    EXPECT_EQ(Cents(Amount(*set, key, 0, "m3")), 100);
    // On every row TotalFund is the sum of its fee-item cells.
    for (int r = 0; r < set->StorageRowCount(); ++r) {
      qint64 sum = 0;
      for (const char* f : {"m1", "m2", "m3", "m4"}) {
        const QVariant& v = set->StorageCell(r, set->FieldIndex(f));
        // Null cells count as 0, and each cell is rounded to cents before it is added.
        if (!v.isNull()) sum += MoneyCents(v.toDouble());
      }
      const QVariant& t = set->StorageCell(r, set->FieldIndex("TotalFund"));
      EXPECT_EQ(t.isNull() ? 0 : MoneyCents(t.toDouble()), sum) << "row " << r;
    }
  }
}

TEST_P(FeeSummaryTest, TheGridsFilterAndSortPlayNoPart) {
  AddCharges();
  TRoomSum rooms;
  ASSERT_TRUE(rooms.Compute());
  // The screen shows only room 20 and sorts by total, descending.
  TLocalFilter::FieldContains(rooms, "Dwellman", QStringLiteral("李四"));
  rooms.SetSortText("TotalFund DESC");
  ASSERT_EQ(rooms.RecordCount(), 1);
  // A charge added after the grid is filtered. Room 10 is outside the filter but must still be
  // summed.
  AddBillLine(9, 10, 1, 1.00, At(2013, 3, 1));
  ASSERT_TRUE(rooms.Compute());
  // Room 10 rises from 147.25 to 148.25, and the total from 247.6 to 248.6.
  ExpectCells(rooms, "RoomId", 10, {{"m1", 101.0}, {"TotalFund", 148.25}});
  ExpectCells(rooms, "RoomId", 0, {{"TotalFund", 248.6}});
  // The same columns came again: the screen's filter and sort stay.
  EXPECT_EQ(rooms.RecordCount(), 1);
  EXPECT_EQ(rooms.SortText(), QStringLiteral("TotalFund DESC"));
}

TEST_P(FeeSummaryTest, FailureOrStopLeavesAnEmptyTable) {
  THomeFolder home;
  AddCharges();
  TRoomSum rooms;
  ASSERT_TRUE(rooms.Compute());
  ASSERT_GT(rooms.RecordCount(), 0);

  // Stopped by the user at each point it is asked.
  for (int stopAt = 0; stopAt <= 5; ++stopAt) {
    SCOPED_TRACE(stopAt);
    QList<int> seen;
    // The callback gets the steps done and the step count, 5. It stops at the first call whose
    // done reaches stopAt, so stopAt 0 stops on the very first call.
    ASSERT_FALSE(rooms.Compute([&](int done, int total) {
      EXPECT_EQ(total, 5);
      seen << done;
      return done < stopAt;
    }));
    // A stop leaves Stopped set and re-enables the controls. It also clears the rows that the
    // earlier successful Compute left.
    EXPECT_TRUE(rooms.Stopped());
    EXPECT_EQ(rooms.StorageRowCount(), 0);
    EXPECT_FALSE(rooms.ControlsDisabled());
    EXPECT_EQ(seen.last(), stopAt);
  }
  QList<int> seen;
  ASSERT_TRUE(rooms.Compute([&](int done, int) {
    seen << done;
    return true;
  }));
  // A full run calls back six times: once at 0 and once for each of the five steps.
  EXPECT_EQ(seen, QList<int>({0, 1, 2, 3, 4, 5}));
  // Neither a stop nor a success writes the error log.
  EXPECT_FALSE(QFile::exists(ErrorLogPath()));

  // A query that fails: nothing shown, nothing summed, the reason in the error log.
  Db().Execute("drop table meterposhare");
  // Cleared so that no statement prepared before the drop is reused by the next Compute.
  Db().ClearStatementCache();
  ASSERT_FALSE(rooms.Compute());
  // A failure is not a stop: Stopped stays false, yet the rows are cleared just the same.
  EXPECT_FALSE(rooms.Stopped());
  EXPECT_EQ(rooms.StorageRowCount(), 0);
  EXPECT_FALSE(rooms.ControlsDisabled());
  // Nothing is shown to the user. ErrorText holds a message without the table name, while the log
  // carries both the table name and the report's name, 费用汇总表.
  EXPECT_TRUE(Msgs().Shown().isEmpty());
  EXPECT_FALSE(rooms.ErrorText().isEmpty());
  EXPECT_FALSE(rooms.ErrorText().contains("meterposhare", Qt::CaseInsensitive));
  QFile log(ErrorLogPath());
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  const QString logged = QString::fromUtf8(log.readAll());
  EXPECT_TRUE(logged.contains(QStringLiteral("费用汇总表")));
  EXPECT_TRUE(logged.contains("meterposhare", Qt::CaseInsensitive));
}

TEST_P(FeeSummaryTest, ProgressIsAskedWhileManyChargesAreRead) {
  // More bill lines than one progress interval: a stop in the middle of them ends the compute.
  const int lines = TStatSet::ProgressEvery + 10;
  // All lines go in one transaction, under one bill.
  Db().BeginTrans();
  Db().Execute("insert into farebill(Id, Code, FareId, BillTime)values(1, 'FY13030001', 1, :T)",
               {MakeParam("T", At(2013, 3, 1))});
  for (int i = 1; i <= lines; ++i)
    Db().ExecuteValues("insert into faredls(dlId, MastId, RoomId, Fund)values(:a, 1, 10, 1)", {i});
  Db().CommitTrans();
  TRoomSum rooms;
  int calls = 0;
  // Counts calls and never stops.
  ASSERT_TRUE(rooms.Compute([&](int, int) { return ++calls > 0; }));
  EXPECT_EQ(calls, 7);  // start, five steps, one interval
  // Every line is 1.00 to room 10, so m1 equals the line count.
  ExpectCells(rooms, "RoomId", 10, {{"m1", double(lines)}});
  calls = 0;
  // Stops only at a call from the fourth on whose done is 2. Without the interval call, done is 2
  // only on the third call, so the stop depends on the extra call made while the lines are read.
  ASSERT_FALSE(rooms.Compute([&](int done, int) { return ++calls < 4 || done != 2; }));
  EXPECT_TRUE(rooms.Stopped());
  EXPECT_EQ(rooms.StorageRowCount(), 0);
}

YL_ENGINE_SUITE(FeeSummaryTest);

}  // namespace
