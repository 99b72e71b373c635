/*
 * Tests the owner (sales) and resident (checkins) lists, which are room-first. Each room gives one
 * row through left joins from rooms, houses and community, and owner or resident columns stay
 * empty where nothing is recorded. The Where filter puts community and house keys into the
 * statement text, community first, and binds Inkind as a :Inkind parameter. Saving an edited row
 * inserts a new key or updates the existing one in place. Deleting clears the owner or resident
 * columns but keeps the room's row. Two helpers format the room line and the area for the dialog.
 */
#include <gtest/gtest.h>

#include <QDate>

#include "objs/roomtext.h"
#include "objs/tcheckinset.h"
#include "objs/tsaleset.h"
#include "registerfixture.h"

namespace {

// The counts and keys expected below (10 rooms, keys 202 and 103) depend on the rows that
// RegisterFixture's setup provides.
class OwnersTest : public RegisterFixture {};
YL_ENGINE_SUITE(OwnersTest);

TEST(OwnersWhere, ConditionTexts) {
  TSaleSet sales;
  const std::string saleHead =
      "select s.*, r.Id as RoomId2, r.UnitNo, r.Name as RoomNo, h.Name as HouseName, m.Name as "
      "CommunityName,  "
      "r.Roomtype, r.BuildArea, r.Orientation  from (((rooms r left join sales s on s.RoomId=r.Id)  left "
      "join "
      "houses h on h.Id=r.HouseId)  left join community m on m.Id=h.CommunityId)  ";
  const std::string saleTail = "  order by m.Id, h.Id, r.UnitNo, r.Name";
  // The comparison is exact text, so even a changed space in the built statement fails it.
  EXPECT_EQ(sales.SqlForWhere().toStdString(), saleHead + saleTail);
  sales.Where()->SetValue("HouseId", 3);
  // The house is set before the community, yet the statement puts m.Id first.
  sales.Where()->SetValue("CommunityId", 1);
  EXPECT_EQ(sales.SqlForWhere().toStdString(), saleHead + " where m.Id=1 and h.Id=3" + saleTail)
      << "community first, whatever the order of the filter's fields";

  TCheckinSet residents;
  const std::string head =
      "select i.*, r.Id as RoomId2, m.Name as CommunityName, h.Name as HouseName, r.UnitNo, r.Name as "
      "RoomNo,  "
      "r.Orientation, r.Roomtype, r.BuildArea  from (((rooms r left join checkins i on r.Id=i.RoomId)  left "
      "join "
      "houses h on h.Id=r.HouseId)  left join community m on m.Id=h.CommunityId)  ";
  const std::string tail = " order by m.Id, h.Id, r.UnitNo, r.Name";
  EXPECT_EQ(residents.SqlForWhere().toStdString(), head + tail);
  residents.Where()->SetValue("HouseId", 3);
  residents.Where()->SetValue("Inkind", QStringLiteral("租户's"));
  // The house key is written into the text, so only Inkind becomes a parameter. Its quote stays in
  // the bound value and not in the statement.
  EXPECT_EQ(residents.SqlForWhere().toStdString(), head + " where h.Id=3 and i.Inkind=:Inkind" + tail);
  ASSERT_EQ(residents.Where()->Params().size(), 1);
  EXPECT_EQ(residents.Where()->Params().at(0).Value, QStringLiteral("租户's"));
}

TEST_P(OwnersTest, ListsAreRoomFirstWithEmptyColumnsWhereNoneIsRecorded) {
  TSaleSet sales;
  ASSERT_EQ(sales.Open(), 10) << "every room, one row each";
  TCheckinSet residents;
  residents.Where()->SetValue("CommunityId", 1);
  ASSERT_EQ(residents.Open(), 6);

  ASSERT_TRUE(sales.Locate("RoomId2", 12));
  // Room 12 has no sale: Id is 0, but RoomId is still 12 and the room, house and community columns
  // are filled.
  const RSale none = sales.LoadRecord();
  EXPECT_EQ(none.Id, 0);
  EXPECT_EQ(none.RoomId, QVariant(12));
  EXPECT_EQ(none.RoomNo, "101");
  EXPECT_EQ(none.UnitNo, "2");
  EXPECT_EQ(none.HouseName, QStringLiteral("B楼"));
  EXPECT_EQ(none.CommunityName, QStringLiteral("翠湖花园"));
  EXPECT_EQ(none.BuildArea, QVariant(92.5));
  EXPECT_TRUE(none.OwnerName.isEmpty());
  EXPECT_FALSE(none.ContDate.isValid());

  ASSERT_TRUE(residents.Locate("RoomId2", 10));
  EXPECT_EQ(residents.AsData().Id, 100);
  EXPECT_EQ(residents.AsData().Name, QStringLiteral("张三"));
}

// Creating the owner is editing the room's row: the record carries the room's key, the save
// inserts, and the same row then shows the owner with its new key.
TEST_P(OwnersTest, OwnerCreatedByEditingARoomWithoutOwnerAndRemovedKeepingTheRoom) {
  TSaleSet sales;
  sales.Where()->SetValue("HouseId", 3);
  ASSERT_EQ(sales.Open(), 4);
  ASSERT_TRUE(sales.Locate("RoomId2", 12));
  // The row number is kept to show that the save and the delete both work on the same row instead
  // of moving or appending one.
  const int row = sales.RecNo();

  RSale owner = sales.AsData();
  owner.OwnerName = QStringLiteral("钱八");
  owner.ContNo = "HT2012-00042";
  owner.ContFund = 1250000.0;
  owner.ContDate = QDate(2012, 5, 20).startOfDay();
  owner.Paykind = QStringLiteral("银行按揭");
  owner.Memos = QStringLiteral("多行\r\n备注");
  // Id 0 makes the save an insert with key max+1 over sales (202). The key is written back into
  // owner, and the current row is replaced in place.
  ASSERT_TRUE(sales.SaveToList(owner));
  EXPECT_EQ(owner.Id, 202) << "max+1 over sales";
  EXPECT_EQ(sales.RecordCount(), 4) << "no row appended";
  EXPECT_EQ(sales.RecNo(), row);
  EXPECT_EQ(sales.AsData(), owner);
  EXPECT_EQ(Value("select RoomId from sales where Id=202"), QVariant(12));
  EXPECT_EQ(Value("select ContDate from sales where Id=202").toDateTime().date(), QDate(2012, 5, 20));

  // Read back from the database the same way.
  TSaleSet again;
  again.Where()->SetValue("HouseId", 3);
  again.Open();
  ASSERT_TRUE(again.Locate("RoomId2", 12));
  // A fresh open gives a record equal to owner, so every field survives storage, including the
  // multi-line memo.
  EXPECT_EQ(again.AsData(), owner);

  // Removing the owner keeps the room's row with empty owner columns.
  ASSERT_TRUE(sales.DeleteCurrentRecord());
  EXPECT_EQ(sales.RecordCount(), 4);
  EXPECT_EQ(sales.RecNo(), row);
  const RSale cleared = sales.AsData();
  EXPECT_EQ(cleared.Id, 0);
  EXPECT_EQ(cleared.RoomId, QVariant(12));
  EXPECT_EQ(cleared.RoomNo, "101");
  EXPECT_TRUE(cleared.OwnerName.isEmpty());
  EXPECT_TRUE(cleared.ContNo.isEmpty());
  EXPECT_TRUE(cleared.Memos.isEmpty());
  EXPECT_FALSE(cleared.ContFund.isValid());
  EXPECT_FALSE(cleared.ContDate.isValid());
  EXPECT_EQ(Count("sales"), 2);

  // Deleting again asks, deletes nothing and changes nothing.
  Msgs().Clear();
  EXPECT_FALSE(sales.DeleteCurrentRecord());
  EXPECT_EQ(Msgs().Shown().size(), 1);
  EXPECT_EQ(sales.AsData(), cleared);
  EXPECT_EQ(Count("sales"), 2);
}

TEST_P(OwnersTest, ResidentCreatedEditedAndRemovedKeepingTheRoom) {
  TCheckinSet residents;
  residents.Where()->SetValue("HouseId", 5);
  // House 5 has two rooms; room 31 has no resident, so its record starts with Id 0.
  ASSERT_EQ(residents.Open(), 2);
  ASSERT_TRUE(residents.Locate("RoomId2", 31));

  RCheckin r = residents.AsData();
  ASSERT_EQ(r.Id, 0);
  r.Name = QStringLiteral("周九");
  r.Inkind = QStringLiteral("租户");
  r.Indate = QDate(2013, 3, 1).startOfDay();
  r.Mobile = "13800000000";
  r.BankCode = "6222020000000000001";
  r.BankName = QStringLiteral("周九");
  ASSERT_TRUE(residents.SaveToList(r));
  EXPECT_EQ(r.Id, 103);
  EXPECT_EQ(residents.AsData(), r);

  r.Mobile = "13900000000";
  r.Indate = QVariant();
  // The second save keeps key 103 and updates the row, so checkins still holds 4 rows. An invalid
  // Indate is stored as null.
  ASSERT_TRUE(residents.SaveToList(r));
  EXPECT_EQ(r.Id, 103) << "an update keeps the key";
  EXPECT_EQ(Count("checkins"), 4);
  EXPECT_FALSE(Value("select Indate from checkins where Id=103").isValid()) << "an unticked date is null";

  // The scripted Ok answers the delete's question; after it the resident row is gone, but the
  // room's row stays in the list.
  Msgs().Script({IMessageService::TAnswer::Ok});
  ASSERT_TRUE(residents.DeleteCurrentRecord());
  const RCheckin cleared = residents.AsData();
  EXPECT_EQ(cleared.Id, 0);
  EXPECT_EQ(cleared.RoomId, QVariant(31));
  EXPECT_TRUE(cleared.Name.isEmpty());
  EXPECT_TRUE(cleared.Inkind.isEmpty());
  EXPECT_TRUE(cleared.BankCode.isEmpty());
  EXPECT_FALSE(cleared.Indate.isValid());
  EXPECT_EQ(cleared.RoomNo, "401");
  EXPECT_EQ(residents.RecordCount(), 2);
  EXPECT_EQ(Count("checkins"), 3);
}

TEST_P(OwnersTest, ResidentFilterByOccupancyType) {
  // Adds resident 103 on room 31, then sets its Inkind so that exactly one row matches the filter.
  AddResident(103, 31, QStringLiteral("周九"));
  Db().Execute("update checkins set Inkind='租户' where Id=103");
  TCheckinSet residents;
  residents.Where()->SetValue("Inkind", QStringLiteral("租户"));
  ASSERT_EQ(residents.Open(), 1);
  EXPECT_EQ(residents.AsData().Id, 103);
  // The quoted text is bound as a value, so it matches no Inkind and the statement keeps its
  // meaning.
  residents.Where()->SetValue("Inkind", QStringLiteral("x' or 'a'='a"));
  EXPECT_EQ(residents.Open(), 0) << "typed text cannot change the statement";
}

}  // namespace

namespace {

TEST(OwnersDialogText, RoomLineAndArea) {
  // Community, house and unit are joined directly, then "-" and the room; with all parts empty
  // only "-" remains.
  EXPECT_EQ(RoomTitle(QStringLiteral("翠湖花园"), QStringLiteral("1号楼"), QStringLiteral("2单元"), "301"),
            QStringLiteral("翠湖花园1号楼2单元-301"));
  EXPECT_EQ(RoomTitle("", "", "", ""), "-");
  EXPECT_EQ(AreaText(126.48), QStringLiteral("126.48平方米"));
  // Trailing zeros are dropped (90.0 gives "90"), and a null area gives the unit alone.
  EXPECT_EQ(AreaText(90.0), QStringLiteral("90平方米"));
  EXPECT_EQ(AreaText(QVariant()), QStringLiteral("平方米"));
}

}  // namespace
