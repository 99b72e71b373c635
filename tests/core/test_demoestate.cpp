#include <gtest/gtest.h>

#include "data/tpicklistset.h"
#include "data/trecordset.h"
#include "maint/tdemoestate.h"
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

  message.clear();
  EXPECT_FALSE(TDemoEstate::Fill(message));
  EXPECT_TRUE(message.contains(QString::number(s.Rooms))) << message.toStdString();
  EXPECT_EQ(Count("select count(0) from rooms"), s.Rooms) << "nothing changed";
  EXPECT_EQ(Count("select count(0) from community"), s.Communities);
}

}  // namespace
