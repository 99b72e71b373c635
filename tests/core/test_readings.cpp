/*
 * Checks how a meter reading is split over rooms, and how readings are saved, checked, listed and
 * priced on each engine. AllocateShares is tested by style (1 equal, 2 building area, 3 usable
 * area; styles 0 and 4 give zeros), with left-over units going to the largest remainders and then
 * to the earlier rooms, and by random trials in which the parts must add up. TMeterposSet and
 * TMeterpospubSet are driven over ReadingFixture's rows: saving and updating room and public
 * readings with their shares, refusing readings below the previous one and anything already paid
 * (also when a second workstation pays after opening), and the list filters. Recalculate's band
 * prices and rounding, and the demo estate's year of readings, close the file.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "bizs/tmeterposhareset.h"
#include "bizs/tmeterpospubset.h"
#include "bizs/tmeterposset.h"
#include "data/tmoney.h"
#include "data/trecordset.h"
#include "maint/tdemodice.h"
#include "maint/tdemoestate.h"
#include "readingfixture.h"

namespace {

// A share for one room with its two areas; a null area is an unknown one, and parts and keys stay
// at their defaults.
RMeterposhare Share(int roomId, const QVariant& buildArea, const QVariant& useArea) {
  RMeterposhare s;
  s.RoomId = roomId;
  s.BuildArea = buildArea;
  s.UseArea = useArea;
  return s;
}

// "qty/fund" of every share, two decimals.
QStringList Parts(const RMeterposhares& shares) {
  QStringList out;
  for (const RMeterposhare& s : shares)
    out << QStringLiteral("%1/%2").arg(s.QtyShare, 0, 'f', 2).arg(s.FundShare, 0, 'f', 2);
  return out;
}

RMeterpos RoomReading(int meterId, double pre, double the) {
  RMeterpos r;
  r.MeterId = meterId;
  r.PrePos = pre;
  r.ThePos = the;
  r.UsePos = the - pre;
  r.Price = 3.0;
  r.Fund = RoundMoney(3.0 * (the - pre));
  r.Readman = QStringLiteral("王师傅");
  r.ReadTime = QDateTime(QDate(2013, 3, 5), QTime(0, 0));
  r.Payline = QDateTime(QDate(2013, 4, 5), QTime(0, 0));
  return r;
}

}  // namespace

TEST(AllocateShares, EveryStyleWithAndWithoutAreas) {
  // Room 2 has no usable area, so the usable-area style gives it nothing.
  const RMeterposhares threeRooms{Share(1, 80, 60), Share(2, 100, QVariant()), Share(3, 120, 40)};
  const RMeterposhares noAreas{Share(1, QVariant(), QVariant()), Share(2, QVariant(), QVariant())};
  // Negative usage splits like a positive one: -10.01 over two rooms is -5.01 and -5.00, and -5.01
  // is -2.51 and -2.50, with the extra unit going to the first room.
  const struct {
    const char* Name;
    int Style;
    double Usage, Amount;
    RMeterposhares Shares;
    QStringList Expected;
  } cases[] = {
      // 4730 hundredths and 9845 cents over three rooms: two units left each time, for the first
      // two rooms (equal remainders go in room order).
      {"equal", 1, 47.3, 98.45, threeRooms, {"15.77/32.82", "15.77/32.82", "15.76/32.81"}},
      {"building area, exact", 2, 30, 15, threeRooms, {"8.00/4.00", "10.00/5.00", "12.00/6.00"}},
      // 40.7 over 80, 100, 120 m²: 10.853, 13.567, 16.28 -> the hundredth left goes to the second
      // room; 61.37: 16.365, 20.457, 24.548 -> the two cents left go to the third and second.
      {"building area, left over", 2, 40.7, 61.37, threeRooms, {"10.85/16.36", "13.57/20.46", "16.28/24.55"}},
      // An empty usable area counts 0 and gets nothing, not even a cent left over.
      {"usable area", 3, 30, 15, threeRooms, {"18.00/9.00", "0.00/0.00", "12.00/6.00"}},
      {"usable area, left over", 3, 0.07, 0.05, threeRooms, {"0.04/0.03", "0.00/0.00", "0.03/0.02"}},
      {"building area, none known", 2, 30, 15, noAreas, {"0.00/0.00", "0.00/0.00"}},
      {"usable area, none known", 3, 30, 15, noAreas, {"0.00/0.00", "0.00/0.00"}},
      {"equal without areas", 1, 7, 3.5, noAreas, {"3.50/1.75", "3.50/1.75"}},
      {"unknown style", 4, 30, 15, threeRooms, {"0.00/0.00", "0.00/0.00", "0.00/0.00"}},
      {"style 0", 0, 30, 15, threeRooms, {"0.00/0.00", "0.00/0.00", "0.00/0.00"}},
      {"negative usage", 1, -10.01, -5.01, noAreas, {"-5.01/-2.51", "-5.00/-2.50"}},
      {"no rooms", 1, 100, 50, {}, {}},
  };
  for (const auto& c : cases) {
    RMeterposhares shares = c.Shares;
    for (RMeterposhare& s : shares) s.QtyShare = s.FundShare = 99;  // every part is set afresh
    AllocateShares(c.Style, c.Usage, c.Amount, shares);
    EXPECT_EQ(Parts(shares), c.Expected) << c.Name;
  }
}

// The usage is split in units of its own last decimal place, hundredths at least and millionths
// at most, so that the parts add up to the usage as written.
TEST(AllocateShares, UsageSplitInItsOwnDecimalPlaces) {
  // 12.346 is 12346 thousandths, 4115 each with one left for the first room; 1.23456789 is taken
  // as 1234568 millionths, 411522 each with two left for the first two rooms.
  const struct {
    const char* Name;
    double Usage;
    QVector<double> Expected;
  } cases[] = {
      {"whole units split in hundredths", 10, {3.34, 3.33, 3.33}},
      {"three decimals", 12.346, {4.116, 4.115, 4.115}},
      {"six decimals", 0.000005, {0.000002, 0.000002, 0.000001}},
      {"beyond six decimals taken to six", 1.23456789, {0.411523, 0.411523, 0.411522}},
  };
  for (const auto& c : cases) {
    RMeterposhares shares{Share(1, 1, 1), Share(2, 1, 1), Share(3, 1, 1)};
    AllocateShares(1, c.Usage, 1, shares);
    QVector<double> got;
    for (const RMeterposhare& s : shares) got << s.QtyShare;
    EXPECT_EQ(got, c.Expected) << c.Name;
  }
}

// Whatever the rooms and numbers, the parts add up to the reading: the amount in cents, the
// usage in its own decimals, for both area styles and equal parts.
TEST(AllocateShares, PartsAlwaysAddUpToTheReading) {
  // A fixed seed keeps the 200 trials the same on every run, each with 1 to 60 rooms.
  TDemoDice dice(7741);
  for (int trial = 0; trial < 200; ++trial) {
    RMeterposhares shares;
    const int rooms = 1 + dice.Below(60);
    for (int i = 0; i < rooms; ++i) {
      // Areas with two decimals, some rooms without one.
      const QVariant area = dice.Below(6) == 0 ? QVariant() : QVariant(40 + dice.Below(15000) / 100.0);
      // The usable area equals the building area in about half the rooms and is an independent
      // value under 90 in the others.
      shares << Share(i + 1, area, dice.Below(2) ? area : QVariant(dice.Below(9000) / 100.0));
    }
    const int style = 1 + dice.Below(3);
    const double usage = dice.Below(200000) / 10.0;  // one decimal, as meters are read
    // The amount is the usage at 1.37 rounded to cents, so that both sums can be compared exactly.
    const double amount = RoundMoneyProduct(usage, 1.37);
    AllocateShares(style, usage, amount, shares);
    qint64 cents = 0, hundredths = 0;
    double weights = 0;
    for (const RMeterposhare& s : shares) {
      cents += MoneyCents(s.FundShare);
      hundredths += std::llround(s.QtyShare * 100);
      // Each fund part is already in whole cents.
      EXPECT_EQ(s.FundShare, RoundMoney(s.FundShare));
      weights += style == 1 ? 1 : (style == 2 ? s.BuildArea : s.UseArea).toDouble();
    }
    if (weights == 0) continue;  // no area at all: nothing to share by
    EXPECT_EQ(cents, MoneyCents(amount)) << "trial " << trial << " style " << style;
    // Usage has one decimal, so comparing it in hundredths is exact.
    EXPECT_EQ(hundredths, std::llround(usage * 100)) << "trial " << trial << " style " << style;
  }
}

TEST(AllocateShares, LeftOverUnitsGoToTheLargestRemaindersThenInRoomOrder) {
  // 10 over three rooms of 1 m² and one of 0: 3.333... each; the hundredth and the cent left go
  // to the first room, none to the room without area.
  RMeterposhares shares{Share(1, 1, 1), Share(2, 1, 1), Share(3, 1, 1), Share(4, 0, 0)};
  AllocateShares(2, 10, 10, shares);
  EXPECT_EQ(Parts(shares), QStringList({"3.34/3.34", "3.33/3.33", "3.33/3.33", "0.00/0.00"}));
  // The same rooms in another order: the room now first gets the unit.
  std::reverse(shares.begin(), shares.end());
  // Equal remainders are settled by position, not by room key.
  AllocateShares(2, 10, 10, shares);
  EXPECT_EQ(Parts(shares), QStringList({"0.00/0.00", "3.34/3.34", "3.33/3.33", "3.33/3.33"}));
}

TEST(MeterposhareSet, RecordsGoInAndComeBackInOrderAndAllocate) {
  TMeterposhareSet set;
  QStringList columns;
  // Each column is written as its name, shown or hidden, and caption, then trimmed, so that a
  // column without a caption ends at its visibility.
  for (int c = 0; c < set.FieldCount(); ++c)
    columns << QStringLiteral("%1 %2 %3")
                   .arg(set.FieldDef(c).Name, set.FieldDef(c).Visible ? "shown" : "hidden",
                        set.FieldDef(c).Caption)
                   .trimmed();
  EXPECT_EQ(
      columns,
      QStringList({"Id hidden", "RoomId hidden", "CommunityName shown 所在小区", "HouseName shown 所在楼宇",
                   "UnitNo shown 所在单元", "RoomName shown 房屋编号", "BuildArea shown 建筑面积",
                   "UseArea shown 使用面积", "QtyShare shown 分摊用量", "FundShare shown 分摊金额"}));
  RMeterposhares in{Share(12, 120, QVariant()), Share(10, 80, 60), Share(11, 100, 0)};
  in[0].Id = 7;
  in[0].RoomName = QStringLiteral("101");
  in[1].CommunityName = QStringLiteral("翠湖花园");
  // Loading records moves to the first one; reading them back keeps the current record and returns
  // the shares unchanged, including a null usable area.
  set.SetRecords(in);
  EXPECT_EQ(set.RecNo(), 0);
  set.SetRecNo(2);
  RMeterposhares out = set.GetRecords();
  EXPECT_EQ(set.RecNo(), 2);
  ASSERT_EQ(out.size(), 3);
  EXPECT_EQ(out, in);
  EXPECT_TRUE(out[0].UseArea.isNull());

  // Allocating over the set's own rows keeps the current record: by building area, 120, 80 and 100
  // share 30 as 12, 8 and 10, and 15 as 6, 4 and 5.
  set.Allocate(2, 30, 15);
  EXPECT_EQ(set.RecNo(), 2);
  EXPECT_EQ(Parts(set.GetRecords()), QStringList({"12.00/6.00", "8.00/4.00", "10.00/5.00"}));
  // An empty set allocates nothing and stays empty.
  set.SetRecords({});
  set.Allocate(1, 30, 15);
  EXPECT_TRUE(set.GetRecords().isEmpty());
}

class Readings : public ReadingFixture {};
YL_ENGINE_SUITE(Readings);

TEST_P(Readings, SavesANewRoomReadingAndUpdatesIt) {
  // Meter 60 is one of the fixture's room meters; the first save takes key 1, and the second
  // updates that row, including the null deadline.
  RMeterpos r = RoomReading(60, 10, 22.5);
  ASSERT_TRUE(TMeterposSet::SaveDocument(r));
  EXPECT_EQ(r.Id, 1);
  r.ThePos = 30.0;
  r.UsePos = 20.0;
  r.Fund = 60.0;
  r.Payline = QVariant();
  ASSERT_TRUE(TMeterposSet::SaveDocument(r));
  EXPECT_EQ(r.Id, 1);
  EXPECT_EQ(Count("meterpos"), 1);

  TMeterposSet list;
  list.Where()->SetValue("Id", 1);
  ASSERT_EQ(list.Open(), 1);
  const RMeterpos back = list.ReadRow();
  EXPECT_EQ(back.MeterId.toInt(), 60);
  // A row read back joins the meter's code, the fee item and the place names onto the stored
  // positions.
  EXPECT_EQ(back.MeterCode, "W-01");
  EXPECT_EQ(back.ItemId, 2);
  EXPECT_EQ(back.ItemName, "水费");
  EXPECT_EQ(back.CommunityName, "翠湖花园");
  EXPECT_EQ(back.HouseName, "B楼");
  EXPECT_EQ(back.RoomName, "9");
  EXPECT_DOUBLE_EQ(back.PrePos.toDouble(), 10);
  EXPECT_DOUBLE_EQ(back.ThePos.toDouble(), 30);
  EXPECT_DOUBLE_EQ(back.Fund.toDouble(), 60);
  EXPECT_EQ(back.Readman, "王师傅");
  EXPECT_EQ(back.ReadTime.toDateTime().date(), QDate(2013, 3, 5));
  EXPECT_TRUE(back.Payline.isNull());

  // A reading deleted elsewhere: the update affects no row and the save answers false.
  Db().Execute("delete from meterpos where Id=1");
  EXPECT_FALSE(TMeterposSet::SaveDocument(r));
  EXPECT_EQ(Count("meterpos"), 0);
}

TEST_P(Readings, AReadingWithoutAMeterIsRefused) {
  // A null meter and meter 0 are both refused with EYlError; the key is left untouched and nothing
  // is written.
  for (const QVariant& meter : {QVariant(), QVariant(0)}) {
    RMeterpos r = RoomReading(60, 0, 5);
    r.MeterId = meter;
    EXPECT_THROW(TMeterposSet::SaveDocument(r), EYlError);
    EXPECT_EQ(r.Id, 0);
  }
  EXPECT_EQ(Count("meterpos"), 0);
}

// A reading below the previous one, or a negative usage typed over the computed one, would
// charge a negative amount: the save refuses it with a sentence and writes nothing, for a new
// reading and for a change of a stored one, room or public.
TEST_P(Readings, AReadingBelowThePreviousOneOrANegativeUsageIsRefused) {
  RMeterpos stored = RoomReading(64, 310.5, 342.5);
  // The stored public reading on meter 64 has two shares summing to its 96.00 (32 used at 3),
  // which every refused case must leave as they are.
  stored.Shares = {Share(10, 80, 60), Share(11, 100, 0)};
  AllocateShares(2, 32, stored.Fund.toDouble(), stored.Shares);
  ASSERT_TRUE(TMeterposSet::SaveDocument(stored));
  const struct {
    const char* Name;
    int Id;  // 0: a new reading
    QVariant Pre, The, Usage;
    const char* Sentence;
  } cases[] = {
      {"new room reading below the previous", 0, 287.4, 251.0, QVariant(), "本次读数251小于上次读数287.4"},
      {"empty reading counts 0", 0, 12.0, QVariant(), QVariant(), "本次读数0小于上次读数12"},
      {"negative usage typed", 0, 40.0, 52.0, -3.5, "本期用量-3.5小于0"},
      {"stored public reading changed to below", 1, 310.5, 300.0, QVariant(), "本次读数300小于上次读数310.5"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // Case 1 edits the stored reading, and the others start a new room reading on meter 60; usage
    // is the difference of the positions unless a usage is typed.
    RMeterpos r = c.Id ? stored : RoomReading(60, 0, 0);
    r.PrePos = c.Pre;
    r.ThePos = c.The;
    r.UsePos = c.Usage.isNull() ? QVariant(c.The.toDouble() - c.Pre.toDouble()) : c.Usage;
    r.Fund = RoundMoney(3.0 * r.UsePos.toDouble());
    const QString refusal = TMeterposSet::PositionRefusal(r);
    EXPECT_TRUE(refusal.startsWith(QString::fromUtf8(c.Sentence))) << refusal.toStdString();
    // The save has to throw exactly the sentence PositionRefusal gives; a save that returns
    // instead counts as a failure.
    try {
      TMeterposSet::SaveDocument(r);
      ADD_FAILURE() << "saved";
    } catch (const EYlError& e) {
      EXPECT_EQ(e.Message(), refusal);
    }
    EXPECT_EQ(r.Id, c.Id);
    EXPECT_EQ(Count("meterpos"), 1);
    // After each refusal, the stored reading and the sum of its shares are unchanged.
    EXPECT_EQ(Value("select ThePos from meterpos where Id=1").toDouble(), 342.5);
    EXPECT_EQ(MoneyCents(Value("select sum(FundShare) from meterposhare where PosId=1").toDouble()),
              MoneyCents(stored.Fund.toDouble()));
  }
  // Equal positions (a meter that stood still) and a first reading without a previous one pass.
  RMeterpos still = RoomReading(60, 77.7, 77.7);
  EXPECT_TRUE(TMeterposSet::PositionRefusal(still).isEmpty());
  ASSERT_TRUE(TMeterposSet::SaveDocument(still));
  RMeterpos first = RoomReading(61, 0, 5);
  // A first reading has no previous position, which counts as 0, so 5 is not below it.
  first.PrePos = QVariant();
  ASSERT_TRUE(TMeterposSet::SaveDocument(first));
  EXPECT_EQ(Count("meterpos"), 3);
}

TEST_P(Readings, LastReadingIsTheHighestPositionOfTheMeter) {
  // AddReading takes key, meter, previous and current position, date and reader. A meter without
  // readings answers 0, and meter 61's 99 does not count for meter 60.
  EXPECT_DOUBLE_EQ(TMeterposSet::LastReading(60), 0);
  AddReading(1, 60, 0, 12.5, QDate(2013, 1, 5), "甲");
  AddReading(2, 60, 12.5, 40.25, QDate(2013, 2, 5), "甲");
  AddReading(3, 61, 0, 99, QDate(2013, 2, 5), "甲");
  EXPECT_DOUBLE_EQ(TMeterposSet::LastReading(60), 40.25);
  EXPECT_DOUBLE_EQ(TMeterposSet::LastReading(62), 0);
}

TEST_P(Readings, APaidRoomReadingCannotBeChangedOrDeleted) {
  AddReading(1, 60, 0, 10, QDate(2013, 3, 5), "甲");
  AddReading(2, 61, 0, 20, QDate(2013, 3, 5), "甲");
  // Receipt 500 pays reading 1 only.
  PayReading(500, 1);
  EXPECT_FALSE(TMeterposSet::IsUnpaid(1));
  EXPECT_TRUE(TMeterposSet::IsUnpaid(2));

  RMeterpos r = RoomReading(60, 0, 99);
  r.Id = 1;
  try {
    TMeterposSet::SaveDocument(r);
    ADD_FAILURE() << "a paid reading was saved";
  } catch (const EReadingPaid& e) {
    EXPECT_EQ(e.Message(), "\r\n抄表记录已收款, 不能进行修改操作!\t");
  }
  try {
    TMeterposSet::DeleteRecord(1);
    ADD_FAILURE() << "a paid reading was deleted";
  } catch (const EReadingPaid& e) {
    EXPECT_EQ(e.Message(), "\r\n抄表记录已收款, 不能进行删除操作!\t");
  }
  // A refusal leaves the paid row as it was and no transaction open.
  EXPECT_DOUBLE_EQ(Value("select ThePos from meterpos where Id=1").toDouble(), 10);
  EXPECT_FALSE(Db().InTransaction());

  EXPECT_TRUE(TMeterposSet::DeleteRecord(2));
  // A second delete of the same key answers false.
  EXPECT_FALSE(TMeterposSet::DeleteRecord(2));
  EXPECT_EQ(Count("meterpos"), 1);
}

TEST_P(Readings, AReadingPaidByASecondWorkstationAfterOpeningIsRefused) {
  AddReading(1, 60, 0, 10, QDate(2013, 3, 5), "甲");
  TMeterposSet list;
  ASSERT_EQ(list.Open(), 1);
  ASSERT_TRUE(TMeterposSet::IsUnpaid(1));  // the edit is offered
  RMeterpos r = list.ReadRow();

  // Meanwhile the cashier at the other workstation takes the payment.
  RunOnSecond("insert into receiptdls(dlId, MastId, PosId)values(900, 9, 1)");

  // The paid check is made again when saving and deleting, so the earlier IsUnpaid answer does not
  // let the change through; the amount stays 30 (10 used at 3).
  r.ThePos = 15.0;
  r.UsePos = 15.0;
  r.Fund = 45.0;
  EXPECT_THROW(TMeterposSet::SaveDocument(r), EReadingPaid);
  EXPECT_THROW(TMeterposSet::DeleteRecord(1), EReadingPaid);
  EXPECT_DOUBLE_EQ(Value("select Fund from meterpos where Id=1").toDouble(), 30);
  EXPECT_EQ(Count("meterpos"), 1);
}

TEST_P(Readings, PublicReadingWithSharesIsStoredLoadedAndEdited) {
  RMeterpos r = RoomReading(64, 100, 130);
  r.Fund = 15.0;
  r.Shares = {Share(10, 80, 60), Share(11, 100, 0), Share(12, 120, QVariant())};
  // By building area, 80, 100 and 120 share 30 as 8, 10 and 12, and 15 as 4, 5 and 6.
  AllocateShares(2, 30, 15, r.Shares);
  ASSERT_TRUE(TMeterposSet::SaveDocument(r));
  ASSERT_EQ(r.Id, 1);
  // The save gives every share the reading's key.
  for (const RMeterposhare& s : r.Shares) EXPECT_EQ(s.PosId, 1);
  EXPECT_EQ(Count("meterposhare"), 3);

  RMeterpos back;
  ASSERT_TRUE(TMeterpospubSet::LoadDocument(1, back));
  EXPECT_EQ(back.MeterCode, "G1");
  EXPECT_EQ(back.ItemId, 2);
  EXPECT_EQ(back.ShareStyleId, 2);
  EXPECT_EQ(back.ShareStyleName, "按建筑面积分摊");
  ASSERT_EQ(back.Shares.size(), 3);
  // The shares are sorted by room because their load order is not checked.
  std::sort(back.Shares.begin(), back.Shares.end(), [](auto& a, auto& b) { return a.RoomId < b.RoomId; });
  EXPECT_EQ(Parts(back.Shares), QStringList({"8.00/4.00", "10.00/5.00", "12.00/6.00"}));
  EXPECT_EQ(back.Shares[0].CommunityName, "翠湖花园");
  EXPECT_EQ(back.Shares[0].HouseName, "B楼");
  EXPECT_EQ(back.Shares[2].RoomName, "101");
  EXPECT_DOUBLE_EQ(back.Shares[2].BuildArea.toDouble(), 120);
  EXPECT_TRUE(back.Shares[2].UseArea.isNull());

  // The room 11 leaves the meter, room 13 joins: its share is inserted, 11's deleted, the
  // others updated under their keys.
  const int keep10 = back.Shares[0].Id, keep12 = back.Shares[2].Id;
  back.Shares.removeAt(1);
  back.Shares.append(Share(13, 50, 50));
  // Equal parts of 30 and 15 over three rooms give each a fund of 5, which the kept keys must now
  // hold; the new share takes key 4.
  AllocateShares(1, 30, 15, back.Shares);
  ASSERT_TRUE(TMeterposSet::SaveDocument(back));
  EXPECT_EQ(Count("meterposhare"), 3);
  EXPECT_EQ(Value("select RoomId from meterposhare where Id=4").toInt(), 13);
  EXPECT_EQ(Value(QStringLiteral("select count(*) from meterposhare where Id in (%1, %2) and FundShare=5")
                      .arg(keep10)
                      .arg(keep12))
                .toInt(),
            2);
  // Loading a key that has no reading answers false and clears the reading's key.
  EXPECT_FALSE(TMeterpospubSet::LoadDocument(2, back));
  EXPECT_EQ(back.Id, 0);
}

TEST_P(Readings, APublicReadingWithoutShareRoomsIsStillStored) {
  AddShare(1, 7, 10, 1, 1);  // a stray share under the reading key the save will take
  // With key 6 taken, the new reading takes key 7, the key of the stray share, which the save of a
  // reading without share rooms removes.
  Db().Execute("insert into meterpos(Id, MeterId)values(6, 65)");
  RMeterpos r = RoomReading(65, 0, 12);
  ASSERT_TRUE(TMeterposSet::SaveDocument(r));
  EXPECT_EQ(r.Id, 7);
  EXPECT_EQ(Count("meterposhare"), 0);
  RMeterpos back;
  ASSERT_TRUE(TMeterpospubSet::LoadDocument(7, back));
  EXPECT_TRUE(back.Shares.isEmpty());
}

TEST_P(Readings, OnePaidShareMakesTheWholeReadingReadOnly) {
  AddReading(1, 64, 0, 30, QDate(2013, 3, 5), "甲");
  // AddShare takes key, reading, room, usage and amount: three shares of reading 1 that sum to 15.
  AddShare(11, 1, 10, 8, 4);
  AddShare(12, 1, 11, 10, 5);
  AddShare(13, 1, 12, 12, 6);
  EXPECT_TRUE(TMeterpospubSet::SharesUnpaid(1));
  // Paying share 12 makes reading 1 read-only; reading 2 has no shares and counts as unpaid.
  PayShare(700, 12);
  EXPECT_FALSE(TMeterpospubSet::SharesUnpaid(1));
  EXPECT_TRUE(TMeterpospubSet::SharesUnpaid(2));

  RMeterpos r;
  ASSERT_TRUE(TMeterpospubSet::LoadDocument(1, r));
  // A change to another share is refused as well, and so are saving no shares and deleting.
  r.Shares[0].FundShare = 1;  // an unpaid share of the same reading
  EXPECT_THROW(TMeterposSet::SaveDocument(r), EReadingPaid);
  r.Shares.clear();
  EXPECT_THROW(TMeterpospubSet::SaveShares(1, r.Shares), EReadingPaid);
  EXPECT_THROW(TMeterpospubSet::DeleteWithShares(1), EReadingPaid);
  EXPECT_EQ(Count("meterposhare"), 3);
  EXPECT_EQ(Value("select sum(FundShare) from meterposhare").toDouble(), 15);
  EXPECT_EQ(Count("meterpos"), 1);
}

TEST_P(Readings, ASharePaidByASecondWorkstationAfterOpeningIsRefused) {
  AddReading(1, 64, 0, 30, QDate(2013, 3, 5), "甲");
  AddShare(11, 1, 10, 8, 4);
  AddShare(12, 1, 11, 10, 5);
  RMeterpos r;
  ASSERT_TRUE(TMeterpospubSet::LoadDocument(1, r));
  ASSERT_TRUE(TMeterpospubSet::SharesUnpaid(1));
  // Share 12 is paid over the other connection after the load, so a save that drops it, and a
  // delete, are both refused.
  RunOnSecond("insert into receiptdls(dlId, MastId, PoshareId)values(901, 9, 12)");
  r.Shares.removeIf([](const RMeterposhare& s) { return s.Id == 12; });
  EXPECT_THROW(TMeterposSet::SaveDocument(r), EReadingPaid);
  EXPECT_THROW(TMeterpospubSet::DeleteWithShares(1), EReadingPaid);
  EXPECT_EQ(Count("meterposhare"), 2);
}

TEST_P(Readings, DeleteWithSharesIsOneTransaction) {
  AddReading(1, 64, 0, 30, QDate(2013, 3, 5), "甲");
  AddShare(11, 1, 10, 8, 4);
  AddShare(12, 1, 11, 10, 5);
  AddShare(21, 2, 10, 1, 1);  // shares of a reading that is not stored (any more)
  EXPECT_FALSE(TMeterpospubSet::DeleteWithShares(2));
  EXPECT_EQ(Count("meterposhare"), 3);  // they stay: nothing is deleted without the reading
  // Deleting reading 1 takes its shares with it and closes its transaction; only reading 2's stray
  // share is left.
  EXPECT_TRUE(TMeterpospubSet::DeleteWithShares(1));
  EXPECT_EQ(Count("meterpos"), 0);
  EXPECT_EQ(Value("select count(*) from meterposhare where PosId=1").toInt(), 0);
  EXPECT_FALSE(Db().InTransaction());
}

TEST_P(Readings, SaveSharesReplacesTheSharesOfAStoredReading) {
  AddReading(1, 64, 0, 30, QDate(2013, 3, 5), "甲");
  AddShare(11, 1, 10, 8, 4);
  AddShare(12, 1, 11, 10, 5);
  // Share 12 is kept under its key with fund 7, share 11 is dropped and the new share for room 13
  // takes key 13; the funds sum to 15 as before.
  RMeterposhares shares{Share(12, 0, 0), Share(13, 0, 0)};
  shares[0].Id = 12;
  shares[0].FundShare = 7;
  shares[1].FundShare = 8;
  ASSERT_TRUE(TMeterpospubSet::SaveShares(1, shares));
  EXPECT_EQ(shares[1].Id, 13);
  EXPECT_EQ(shares[1].PosId, 1);
  EXPECT_EQ(Value("select sum(FundShare) from meterposhare where PosId=1").toDouble(), 15);
  EXPECT_EQ(Value("select RoomId from meterposhare where Id=12").toInt(), 12);
  EXPECT_EQ(Value("select ThePos from meterpos where Id=1").toDouble(), 30);  // the reading is kept
  // A reading that is not stored: nothing is written and the new share keeps its key.
  RMeterposhares orphan{Share(10, 0, 0)};
  EXPECT_FALSE(TMeterpospubSet::SaveShares(5, orphan));
  EXPECT_EQ(orphan[0].Id, 0);
  EXPECT_EQ(Count("meterposhare"), 2);
}

// Readings of March and April 2013 for the list filters:
//   1 W-01 (room 10, 张三) 3-05 "甲" use 10;  2 W-02 (room 20, 李四) 3-05 "乙" use 20.5;
//   3 W-01 4-05 "甲" use 5;  4 W-03 (room 30, 王五) 3-31 "乙" use 0;  5 G1 (public) 3-05 "甲";
//   6 G2 (public, community 2) 4-01 "丙"
class ReadingLists : public ReadingFixture {
 protected:
  void SetUp() override {
    ReadingFixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // The rows go in out of key order, so the order seen comes from the list's sort, by date and
    // then key.
    AddReading(3, 60, 10, 15, QDate(2013, 4, 5), "甲");
    AddReading(1, 60, 0, 10, QDate(2013, 3, 5), "甲");
    AddReading(2, 61, 0, 20.5, QDate(2013, 3, 5), "乙");
    AddReading(4, 62, 7, 7, QDate(2013, 3, 31), "乙");
    AddReading(5, 64, 0, 30, QDate(2013, 3, 5), "甲");
    AddReading(6, 65, 0, 3, QDate(2013, 4, 1), "丙");
    // Check-in 101 gets a telephone number for the telephone search, which finds reading 2.
    Db().Execute("update checkins set Linktel='0571-8888' where Id=101");
  }
  template <class TSet>
  QList<int> Ids(TSet& set) {
    QList<int> out;
    // A failed open yields {-1}, which matches no expected list.
    if (set.Open() < 0) return {-1};
    for (set.First(); !set.Eof(); set.Next()) out << set.IdFld().AsInteger();
    return out;
  }
};
YL_ENGINE_SUITE(ReadingLists);

TEST_P(ReadingLists, RoomListFiltersAndOrder) {
  // The quote cases and the pattern-character case find nothing. ReadDate1 at 15:00 still takes
  // reading 4 from the same day, and the usage bounds are inclusive: at least 10 takes 10 and
  // 20.5, at most 5.004 takes 0 and 5.
  const struct {
    const char* Name;
    const char* Filter;
    QVariant Value;
    QList<int> Expected;
  } cases[] = {
      // Room readings only, by reading date, then key.
      {"none", nullptr, {}, {1, 2, 4, 3}},
      {"Id", "Id", 2, {2}},
      {"ItemId", "ItemId", 2, {1, 2, 4, 3}},
      {"MeterCode part", "MeterCode", "-0", {1, 2, 4, 3}},
      {"MeterCode", "MeterCode", "W-02", {2}},
      {"MeterCode with a pattern character", "MeterCode", "W_0", {}},
      {"CommunityId", "CommunityId", 2, {4}},
      {"HouseId", "HouseId", 4, {2}},
      {"RoomId", "RoomId", 10, {1, 3}},
      {"Roomkey door number", "Roomkey", "9", {1, 3}},
      {"Roomkey resident's name", "Roomkey", "李", {2}},
      {"Roomkey telephone", "Roomkey", "8888", {2}},
      {"Roomkey with a quote", "Roomkey", "9' or '1'='1", {}},
      {"ReadDate1 inclusive", "ReadDate1", QDateTime(QDate(2013, 3, 31), QTime(15, 0)), {4, 3}},
      {"ReadDate2 inclusive", "ReadDate2", QDateTime(QDate(2013, 3, 31), QTime(0, 0)), {1, 2, 4}},
      {"Readman", "Readman", "乙", {2, 4}},
      {"Readman with a quote", "Readman", "乙' or 'x'='x", {}},
      {"Usepos1", "Usepos1", 10.0, {1, 2}},
      {"Usepos2", "Usepos2", 5.004, {4, 3}},
  };
  TMeterposSet set;
  for (const auto& c : cases) {
    set.Where()->Reset();
    if (c.Filter) set.Where()->SetValue(c.Filter, c.Value);
    EXPECT_EQ(Ids(set), c.Expected) << c.Name;
  }
  // ReadMonth and ReadYear add nothing.
  set.Where()->Reset();
  set.Where()->SetValue("ReadMonth", 3);
  set.Where()->SetValue("ReadYear", 2000);
  EXPECT_EQ(Ids(set), QList<int>({1, 2, 4, 3}));
}

TEST_P(ReadingLists, PublicListFiltersOnTheMetersOwnPlace) {
  const struct {
    const char* Name;
    const char* Filter;
    QVariant Value;
    QList<int> Expected;
  } cases[] = {
      {"Id", "Id", 6, {6}},
      {"MeterCode", "MeterCode", "G2", {6}},
      {"CommunityId", "CommunityId", 1, {5}},
      {"HouseId", "HouseId", 5, {6}},
      {"ReadDate1", "ReadDate1", QDateTime(QDate(2013, 4, 1), QTime(0, 0)), {6}},
      {"Readman", "Readman", "甲", {5}},
      {"Usepos1", "Usepos1", 4.0, {5}},
  };
  TMeterpospubSet set;
  set.Where()->Reset();
  // The unfiltered public list is sorted first, since only its members are checked.
  QList<int> all = Ids(set);
  std::sort(all.begin(), all.end());
  EXPECT_EQ(all, QList<int>({5, 6}));
  for (const auto& c : cases) {
    set.Where()->Reset();
    set.Where()->SetValue(c.Filter, c.Value);
    EXPECT_EQ(Ids(set), c.Expected) << c.Name;
  }
  set.Where()->Reset();
  set.Where()->SetValue("Id", 5);
  ASSERT_EQ(set.Open(), 1);
  // A public row carries its share style's name and reading 5's usage of 30.
  const RMeterpos r = set.ReadRow();
  EXPECT_EQ(r.MeterCode, "G1");
  EXPECT_EQ(r.ShareStyleName, "按建筑面积分摊");
  EXPECT_EQ(r.ItemName, "水费");
  EXPECT_DOUBLE_EQ(r.UsePos.toDouble(), 30);
}

namespace {

// One band of a fee item: usage from PosA to PosB is priced at Price.
RFarePrice Tier(double a, double b, double price) {
  RFarePrice t;
  t.PosA = a;
  t.PosB = b;
  t.Price = price;
  return t;
}

}  // namespace

TEST(ReadingRecalculate, TierPriceAndAmountInCents) {
  RFareItem banded;
  banded.Price = 1.0;
  // The bands 0 to 100 and 101 to 200 leave a gap between them; the shared and overlapping bands
  // below test the first-row rule.
  banded.Prices = {Tier(0, 100, 0.5), Tier(101, 200, 0.8)};
  RFareItem shared;
  shared.Price = 3.0;
  shared.Prices = {Tier(0, 10, 2.5), Tier(10, 30, 3.5)};
  RFareItem overlapping;
  overlapping.Price = 1.0;
  overlapping.Prices = {Tier(0, 50, 0.7), Tier(20, 40, 0.9)};
  RFareItem plain;
  plain.Price = 1.0;
  RFareItem free;
  RFareItem cheap;
  cheap.Price = 0.58;
  RFareItem dime;
  dime.Price = 0.1;
  RFareItem tiered;
  tiered.Price = 1.15;
  // The band is chosen by usage, not by position: 50 to 200 uses 150, which lies inside the second
  // band. A usage outside every band, such as 100.5 between 100 and 101, takes the item's own
  // price; 419.25 at 0.58 is 243.165, which rounds up to 243.17.
  const struct {
    const char* Name;
    const RFareItem& Item;
    QVariant Pre, The;
    double Usage, Price, Fund;
  } cases[] = {
      {"inside the first band", banded, 0.0, 100.0, 100, 0.5, 50.00},
      {"inside the second band", banded, 50.0, 200.0, 150, 0.8, 120.00},
      {"between two bands", banded, 0.0, 100.5, 100.5, 1.0, 100.50},
      {"above the last band", banded, 0.0, 250.0, 250, 1.0, 250.00},
      {"on a shared bound the first row wins", shared, 5.0, 15.0, 10, 2.5, 25.00},
      {"overlapping bands: the first row wins", overlapping, 0.0, 30.0, 30, 0.7, 21.00},
      {"amount rounded to cents", plain, 0.0, 12.346, 12.346, 1.0, 12.35},
      {"no price", free, 0.0, 3.0, 3, 0.0, 0.00},
      {"empty previous position counts 0", plain, QVariant(), 7.0, 7, 1.0, 7.00},
      {"lower than last time", plain, 20.0, 15.0, -5, 1.0, -5.00},
      // 3.3 - 3.15 is 0.1499999999999999 in binary: the usage is 0.15 and its half cent at
      // 0.1 is not lost to that noise.
      {"half a cent after a difference", dime, 3.15, 3.3, 0.15, 0.1, 0.02},
      {"half a cent", cheap, 4251.95, 4671.2, 419.25, 0.58, 243.17},
      // 1.15 x 70.3 is 80.84499999999998 in binary: the decimal product 80.845 rounds up.
      {"half a cent the binary product misses", tiered, 100.0, 170.3, 70.3, 1.15, 80.85},
  };
  for (const auto& c : cases) {
    RMeterpos r;
    r.PrePos = c.Pre;
    r.ThePos = c.The;
    // Recalculate sets usage, price and amount from the positions alone; a usage below zero is
    // priced, not refused.
    TMeterposSet::Recalculate(c.Item, r);
    EXPECT_NEAR(r.UsePos.toDouble(), c.Usage, 1e-9) << c.Name;
    EXPECT_DOUBLE_EQ(r.Price.toDouble(), c.Price) << c.Name;
    EXPECT_EQ(MoneyText(r.Fund.toDouble()), MoneyText(c.Fund)) << c.Name;
    // The amount is in whole cents.
    EXPECT_DOUBLE_EQ(r.Fund.toDouble(), RoundMoney(r.Fund.toDouble())) << c.Name;
  }
}

TEST_P(Readings, FillFromMeterTakesTheMetersRoomsOncePerRoom) {
  RMeter meter;
  // Meter 64's share rooms are 10, 11 and 12.
  ASSERT_TRUE(TMeterSet::LoadDocument(64, meter));
  TMeterposhareSet set;
  RMeterposhare stored = Share(11, 1, 1);
  stored.Id = 9;
  stored.QtyShare = 4;
  stored.FundShare = 2;
  RMeterposhare other = Share(40, 1, 1);
  set.SetRecords({stored, other});
  set.FillFromMeter(meter);
  // The set takes the meter's key and moves to its first record.
  EXPECT_EQ(set.MeterId(), 64);
  EXPECT_EQ(set.RecNo(), 0);
  const RMeterposhares rows = set.GetRecords();
  QStringList seen;
  for (const RMeterposhare& s : rows)
    seen << QStringLiteral("%1 %2 %3 %4 %5 %6/%7")
                .arg(s.RoomId)
                .arg(s.Id)
                .arg(s.CommunityName + s.HouseName + s.RoomName)
                .arg(s.BuildArea.toDouble())
                .arg(s.UseArea.toDouble())
                .arg(s.QtyShare)
                .arg(s.FundShare);
  // Room 11's row is taken over (a new share with the room's current values), room 40's row
  // stays, rooms 10 and 12 are appended in the meter's order.
  EXPECT_EQ(seen, QStringList({"11 0 翠湖花园B楼10 100 0 0/0", "40 0  1 1 0/0", "10 0 翠湖花园B楼9 80 60 0/0",
                               "12 0 翠湖花园B楼101 120 0 0/0"}));
}

TEST_P(Readings, TheSchemaIndexesReadingTimesAndPaidLookups) {
  const QString sql = IsPg() ? "select indexname from pg_indexes where schemaname=current_schema()"
                             : "select name from sqlite_master where type='index'";
  TRecordSet rs;
  ASSERT_GE(rs.Open(sql), 0);
  QStringList names;
  // The names are lower-cased so that the check does not depend on the case each engine reports.
  for (rs.First(); !rs.Eof(); rs.Next()) names << rs.Fields(0).AsString().toLower();
  for (const char* ix :
       {"ix_meterpos_readtime", "ix_receiptdls_faredlid", "ix_receiptdls_posid", "ix_receiptdls_poshareid"})
    EXPECT_TRUE(names.contains(QString::fromLatin1(ix))) << ix;
}

class DemoReadings : public TEngineTest {};
YL_ENGINE_SUITE(DemoReadings);

TEST_P(DemoReadings, AYearOfMonthlyReadingsWithSharesThatAddUp) {
  QString message;
  TDemoEstate::TSummary s;
  // Fill writes the demo estate and reports its counts; every meter is read, twelve times.
  ASSERT_TRUE(TDemoEstate::Fill(message, 1, &s)) << message.toStdString();
  TRecordSet rs;
  ASSERT_EQ(rs.Open("select count(*) from meters"), 1);
  const int meters = rs.Fields(0).AsInteger();
  EXPECT_EQ(s.Readings, meters * 12);
  ASSERT_EQ(rs.Open("select count(*), count(distinct MeterId) from meterpos"), 1);
  EXPECT_EQ(rs.Fields(0).AsInteger(), s.Readings);
  EXPECT_EQ(rs.Fields(1).AsInteger(), meters);
  // Every reading continues the previous one of its meter and carries its tier price's amount.
  ASSERT_EQ(rs.Open("select count(*) from meterpos p join meterpos q on q.MeterId=p.MeterId and "
                    "q.ReadTime<p.ReadTime and q.ThePos>p.PrePos"),
            1);
  // The self-join counts pairs in which an earlier reading of the same meter ended above a later
  // one's start; there must be none.
  EXPECT_EQ(rs.Fields(0).AsInteger(), 0);
  ASSERT_GE(rs.Open("select UsePos, Price, Fund from meterpos"), 1);
  for (rs.First(); !rs.Eof(); rs.Next()) {
    // Every reading has a positive usage, and its amount is the usage times the price, rounded to
    // cents.
    ASSERT_GT(rs.Fields(0).AsFloat(), 0);
    ASSERT_EQ(MoneyCents(rs.Fields(2).AsFloat()),
              MoneyCents(RoundMoneyProduct(rs.Fields(0).AsFloat(), rs.Fields(1).AsFloat())));
  }
  // Public readings have one share per share room of the meter, adding up to the amount in cents
  // and to the usage.
  EXPECT_GT(s.ReadingShares, 0);
  // Counting the shares that join to their meter's share rooms must give all of them, so no share
  // goes to a room outside its meter.
  ASSERT_EQ(rs.Open("select count(*) from meterposhare a join meterpos p on p.Id=a.PosId join metershares s "
                    "on s.MeterId=p.MeterId and s.RoomId=a.RoomId"),
            1);
  EXPECT_EQ(rs.Fields(0).AsInteger(), s.ReadingShares);
  // For each public reading, the shares must sum to its amount and to its usage, each compared in
  // hundredths.
  ASSERT_GE(rs.Open("select p.Fund, sum(a.FundShare), p.UsePos, sum(a.QtyShare) from meterpos p join "
                    "meterposhare a on a.PosId=p.Id group by p.Id, p.Fund, p.UsePos"),
            1);
  for (rs.First(); !rs.Eof(); rs.Next()) {
    ASSERT_EQ(MoneyCents(rs.Fields(0).AsFloat()), MoneyCents(rs.Fields(1).AsFloat()));
    ASSERT_EQ(MoneyCents(rs.Fields(2).AsFloat()), MoneyCents(rs.Fields(3).AsFloat()));
  }
}
