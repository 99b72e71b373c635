#include <gtest/gtest.h>

#include "data/tpicklistset.h"
#include "data/trecordset.h"
#include "maint/tdemobills.h"
#include "maint/tdemoestate.h"
#include "objs/tfareitemset.h"
#include "objs/tmeterset.h"
#include "registerfixture.h"

namespace {

class DemoEstateTest : public TEngineTest {
 protected:
  int Count(const QString& sql) {
    TRecordSet rs;
    rs.Open(sql);
    return rs.Fields(0).AsInteger();
  }
};
YL_ENGINE_SUITE(DemoEstateTest);

TEST_P(DemoEstateTest, FillsAnEmptyRegisterThenRefusesToFillItAgain) {
  TPickListSet::WriteItems(TPickListSet::Orientation, {"正北"});
  QString message;
  TDemoEstate::TSummary s;
  ASSERT_TRUE(TDemoEstate::Fill(message, 1, &s)) << message.toStdString();
  EXPECT_TRUE(message.startsWith(QStringLiteral("已生成演示数据"))) << message.toStdString();
  EXPECT_GE(s.Communities, 2);
  EXPECT_GE(s.Houses, 6);
  EXPECT_GE(s.Rooms, 300);
  EXPECT_EQ(Count("select count(0) from rooms"), s.Rooms);
  EXPECT_EQ(Count("select count(0) from sales"), s.Owners);
  EXPECT_EQ(Count("select count(0) from checkins"), s.Residents);
  EXPECT_GT(s.Owners, s.Rooms * 8 / 10) << "most rooms have an owner";
  EXPECT_GT(s.Residents, s.Rooms * 7 / 10) << "and a resident";
  EXPECT_EQ(Count("select count(0) from rooms where HouseId is null or FloorNo is null or BuildArea is null"),
            0);
  EXPECT_EQ(Count("select count(0) from (select RoomId from checkins group by RoomId having count(0)>1) x"),
            0)
      << "one resident row per room";
  for (int key : {0, 1, 2, 3, 4, 8}) EXPECT_FALSE(TPickListSet::ReadItems(key).isEmpty()) << key;
  EXPECT_EQ(TPickListSet::ReadItems(TPickListSet::Orientation).first(), QStringLiteral("正北"))
      << "items the office entered are kept";
  EXPECT_EQ(Count("select count(0) from operator where LoginId<>'sa' and Rights like '%,10002,%'"), 2)
      << "a cashier and an accountant who may print";
  EXPECT_EQ(Count("select count(0) from link where lpFile='IEXPLORE.EXE'"), 1);

  message.clear();
  EXPECT_FALSE(TDemoEstate::Fill(message));
  EXPECT_TRUE(message.contains(QString::number(s.Rooms))) << message.toStdString();
  EXPECT_EQ(Count("select count(0) from rooms"), s.Rooms) << "nothing changed";
  EXPECT_EQ(Count("select count(0) from community"), s.Communities);
}

// The fee side: an item of every charging method, a tiered water price, room meters for most
// rooms and public meters that share among rooms, all readable through the fee and meter sets.
TEST_P(DemoEstateTest, FillsFeeItemsAndMeters) {
  QString message;
  TDemoEstate::TSummary s;
  ASSERT_TRUE(TDemoEstate::Fill(message, 1, &s)) << message.toStdString();
  EXPECT_EQ(Count("select count(distinct KindId) from fareitems"), 5) << "every charging method";
  EXPECT_EQ(Count("select count(0) from fareitems"), s.FareItems);
  EXPECT_EQ(Count("select count(0) from meters"), s.Meters);
  EXPECT_EQ(Count("select count(0) from metershares"), s.MeterShares);
  EXPECT_EQ(Count("select count(0) from fareitems where Periods<1 or FineRate<0 or FineRate>1"), 0);

  TFareItemSet metered;
  ASSERT_EQ(metered.Open(1), 2);
  RFareItem water;
  for (metered.First(); !metered.Eof(); metered.Next())
    if (metered.AsData().Prices.size() > 1) water = metered.AsData();
  ASSERT_EQ(water.Prices.size(), 3) << "a tiered water price";
  EXPECT_DOUBLE_EQ(TierPrice(water, 10), 2.8);
  EXPECT_DOUBLE_EQ(TierPrice(water, 20), 3.5);
  EXPECT_DOUBLE_EQ(TierPrice(water, 40), 4.8);

  const int roomMeters = Count("select count(distinct RoomId) from meters where not (RoomId is null)");
  EXPECT_GT(roomMeters, s.Rooms * 9 / 10) << "most rooms have a meter";
  EXPECT_EQ(Count("select count(0) from meters where ItemId in (select Id from fareitems where KindId<>2)"),
            0)
      << "only metered items are given to meters";
  TMeterSet publics;
  publics.Where()->SetValue("ShareIf", true);
  ASSERT_GE(publics.Open(), 3);
  for (publics.First(); !publics.Eof(); publics.Next()) {
    const RMeter m = publics.AsData();
    EXPECT_FALSE(m.Shares.isEmpty()) << m.Code.toStdString();
    EXPECT_FALSE(m.ShareStyleId.isNull()) << m.Code.toStdString();
    EXPECT_GT(m.Shares.first().BuildArea, 0);
  }

  // Reading entry can step through the water meters from the first to the last.
  RMeter m;
  int steps = 1;
  ASSERT_TRUE(TMeterSet::LoadDocument(
      Count("select min(Id) from meters where ItemId=" + QString::number(water.Id) + " and Code='S000001'"),
      m));
  while (TMeterSet::FindNextByCode(m.Code, water.Id, false, m, m.Id)) ++steps;
  EXPECT_EQ(steps, Count("select count(0) from meters where not (RoomId is null) and ItemId=" +
                         QString::number(water.Id)));
}

}  // namespace

TEST_P(DemoEstateTest, AYearOfBillsForEveryBilledItem) {
  QString message;
  EXPECT_FALSE(TDemoBills::Fill(message, QDate(2013, 3, 15)));  // no rooms yet
  ASSERT_TRUE(TDemoEstate::Fill(message)) << message.toStdString();
  ASSERT_TRUE(TDemoBills::Fill(message, QDate(2013, 3, 15))) << message.toStdString();
  TRecordSet rs;
  // Monthly items: twelve bills, March 2012 to February 2013, every room once per month.
  rs.Open(
      "select a.Periods, count(distinct b.Id), count(d.dlId), min(d.Posdate1), max(d.Posdate2) from farebill "
      "b "
      "inner join fareitems a on a.Id=b.FareId inner join faredls d on d.MastId=b.Id group by a.Id, "
      "a.Periods");
  ASSERT_GT(rs.RecordCount(), 0);
  const int rooms = Count("select count(0) from rooms");
  for (rs.First(); !rs.Eof(); rs.Next()) {
    const int periods = rs.Fields(0).AsInteger();
    EXPECT_EQ(rs.Fields(1).AsInteger(), (12 + periods - 1) / periods);
    EXPECT_EQ(rs.Fields(2).AsInteger(), rs.Fields(1).AsInteger() * rooms);
    EXPECT_EQ(rs.Fields(3).AsDateTime().date(), QDate(2012, 3, 1));
  }
  // The bills of the months that ended two months ago or earlier are audited.
  EXPECT_GT(Count("select count(0) from farebill where CheckTime is not null"), 0);
  EXPECT_GT(Count("select count(0) from farebill where CheckTime is null"), 0);
  EXPECT_FALSE(TDemoBills::Fill(message, QDate(2013, 3, 15)));
}
