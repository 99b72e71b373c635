/*
 * Tests the register lists of communities, buildings, rooms, unit numbers, sales and residents.
 * The first tests need no database: they check each set's declared columns and the condition text
 * and bound parameters that the room and building filters build. The RegisterTest cases run
 * through RegisterFixture on its seeded rows, whose keys the expectations name. They open filtered
 * lists, check order and joined names, store and read back records, and save to or delete from
 * lists with confirmation answers scripted through Msgs. The remaining tests check the register
 * tree, bound filter text, contains patterns and unit numbers.
 */
#include <gtest/gtest.h>

#include "data/eylerror.h"
#include "data/trecordset.h"
#include "objs/registertree.h"
#include "objs/tcheckinset.h"
#include "objs/tcommunityset.h"
#include "objs/thouseset.h"
#include "objs/troomset.h"
#include "objs/tsaleset.h"
#include "objs/tunitnoset.h"
#include "registerfixture.h"

namespace {

// "Name kind size shown caption" of each declared column, in order.
QStringList Columns(TDataTable& t) {
  // One line per declared field, "Name kind size shown caption"; trimmed drops the trailing blank
  // left by an empty caption, as in "UnitNo text 30 shown".
  QStringList out;
  for (int c = 0; c < t.FieldCount(); ++c) {
    const TFieldDef& f = t.FieldDef(c);
    // Only four kinds get their own word; any other kind, WideText included, prints as "text".
    const char* kind = f.Kind == TFieldKind::Integer    ? "int"
                       : f.Kind == TFieldKind::Float    ? "real"
                       : f.Kind == TFieldKind::DateTime ? "date"
                       : f.Kind == TFieldKind::Memo     ? "memo"
                                                        : "text";
    out << QStringLiteral("%1 %2 %3 %4 %5")
               .arg(f.Name, kind, QString::number(f.Size), f.Visible ? "shown" : "hidden", f.Caption)
               .trimmed();
  }
  return out;
}

// The lists' grids show these columns in this order with these titles.
TEST(RegisterColumns, EverySetDeclaresItsColumnsCaptionsAndSizes) {
  TCommunitySet communities;
  // Keys are hidden Integers of size -1; texts carry their declared size and their caption.
  EXPECT_EQ(Columns(communities), QStringList({"Id int -1 hidden", "Name text 30 shown 小区名称",
                                               "Addr text 50 shown 地址", "Notes text 50 shown 备注"}));
  THouseSet houses;
  EXPECT_EQ(Columns(houses),
            QStringList({"Id int -1 hidden", "Name text 50 shown 楼宇名称", "Units int -1 shown 单元数",
                         "Floors int -1 shown 楼层数", "Constructype text 50 shown 房屋结构",
                         "CommunityId int -1 hidden", "CommunityName text 50 shown 小区名称",
                         "Notes text 50 shown 备注"}));
  TRoomSet rooms;
  EXPECT_EQ(Columns(rooms),
            QStringList({"Id int -1 hidden", "Name text 20 shown 门牌编号", "HouseId int -1 hidden",
                         "HouseName text 50 shown 楼宇名称", "CommunityId int -1 hidden",
                         "CommunityName text 50 shown 小区名称", "UnitNo text 20 shown 所在单元",
                         "FloorNo int -1 shown 所属楼层", "Roomtype text 30 shown 房间户型",
                         "Orientation text 30 shown 房屋朝向", "BuildArea real -1 shown 建筑面积",
                         "UseArea real -1 shown 使用面积", "Notes text 50 shown 备注"}));
  TUnitNoSet units;
  // The unit-number set has a single column without a caption.
  EXPECT_EQ(Columns(units), QStringList({"UnitNo text 30 shown"}));
  TSaleSet sales;
  EXPECT_EQ(
      Columns(sales),
      QStringList({"Id int -1 hidden", "RoomId2 int -1 hidden", "CommunityName text 50 shown 小区",
                   "HouseName text 50 shown 楼宇", "UnitNo text 50 shown 单元", "RoomNo text 50 shown 房号",
                   "Orientation text 50 shown 朝向", "Roomtype text 50 shown 户型",
                   "BuildArea real -1 shown 建筑面积", "ContNo text 50 shown 合同编号",
                   "ContFund real -1 shown 合同金额", "ContDate date -1 shown 合同日期",
                   "Paykind text 50 shown 付款方式", "IdCode text 50 shown 身份证号",
                   "OwnerName text 50 shown 业主姓名", "OwnerTel text 50 shown 业主电话",
                   "OwnerMobile text 50 shown 业主手机", "Memos memo -1 hidden 备注"}));
  TCheckinSet residents;
  EXPECT_EQ(
      Columns(residents),
      QStringList({"Id int -1 hidden", "RoomId2 int -1 hidden", "CommunityName text 50 shown 小区",
                   "HouseName text 50 shown 楼宇", "UnitNo text 50 shown 单元", "RoomNo text 50 shown 房号",
                   "Roomtype text 50 shown 户型", "BuildArea real -1 shown 建筑面积",
                   "Orientation text 50 shown 朝向", "Name text 50 shown 住户姓名",
                   "Linktel text 50 shown 联系电话", "Mobile text 50 shown 住户手机",
                   "Indate date -1 shown 入住日期", "Inkind text 50 shown 入住类型",
                   "IdCode text 50 shown 身份证号", "BankCode text 50 shown 银行账号",
                   "BankName text 50 shown 开户名称", "Memos memo -1 hidden 备注"}));
}

struct TWhereCase {
  const char* Name;
  // An invalid QVariant in any of these means the condition is not set.
  QVariant HouseId, CommunityId, UnitNo, Floor1, CheckinIf;
  const char* Expected;
  // Only the unit text is bound, so only cases with a unit text set this member.
  QVariant BoundUnitNo = QVariant();  // the value bound to :UnitNo; invalid: nothing is bound
};

// Left joins keep rooms without a building, community or resident; the checkins join is what lets
// CheckinIf test n.Id for null.
const char* const RoomsHead =
    "select r.*, m.Id as CommunityId, m.Name as CommunityName, h.Name as HouseName from (((rooms r left join "
    "houses h on h.Id=r.HouseId) left join community m on m.Id=h.CommunityId) left join checkins n on "
    "n.RoomId=r.Id)";
const char* const RoomsTail = " order by m.Id, h.Id, r.UnitNo, r.Name";

// The condition text of the rooms list: fragments in the fixed order, the first " and " turned
// into " where ", the placeholder with its blanks replaced.
TEST(RegisterWhere, RoomConditionTexts) {
  const QVariant none;
  // Example: HouseId 3 and CommunityId 5 give " and h.Id=3 and m.Id=5", whose first " and "
  // becomes " where ".
  const TWhereCase cases[] = {
      {"no filter", none, none, none, none, none, ""},
      {"HouseId only", 3, none, none, none, none, " where h.Id=3"},
      {"HouseId 3 and CommunityId 5", 3, 5, none, none, none, " where h.Id=3 and m.Id=5"},
      {"Floor1", none, none, none, 4, none, " where r.FloorNo>=4"},
      {"CheckinIf true", none, none, none, none, true, " where (not n.Id is null)"},
      {"CheckinIf false", none, none, none, none, false, " where n.Id is null"},
      {"all of fee bill generation", 3, 5, none, 2, false,
       " where h.Id=3 and m.Id=5 and r.FloorNo>=2 and n.Id is null"},
      {"empty unit text adds nothing", none, none, QString(""), none, none, ""},
      {"unit text is bound, never written into the statement", 3, none, QStringLiteral("1' or '1'='1"), 2,
       none, " where h.Id=3 and r.UnitNo=:UnitNo and r.FloorNo>=2", QStringLiteral("1' or '1'='1")},
  };
  for (const TWhereCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TRoomSet rooms;
    TRoomWhere* w = rooms.Where();
    // RoomId is a declared filter value, yet no case's expected text mentions it.
    w->SetValue("RoomId", 77);  // declared, but never a condition
    w->SetValue("HouseId", c.HouseId);
    w->SetValue("CommunityId", c.CommunityId);
    // An empty unit text adds no condition; any other text becomes r.UnitNo=:UnitNo with the text
    // bound, so quotes in it never reach the statement.
    w->SetValue("UnitNo", c.UnitNo);
    w->SetValue("Floor1", c.Floor1);
    w->SetValue("CheckinIf", c.CheckinIf);
    // SqlForWhere builds the condition text and fills the where object's parameter list.
    EXPECT_EQ(rooms.SqlForWhere().toStdString(), std::string(RoomsHead) + c.Expected + RoomsTail);
    const TDBParameters& params = w->Params();
    if (c.BoundUnitNo.isValid()) {
      ASSERT_EQ(params.size(), 1);
      EXPECT_EQ(params.at(0).Name, "UnitNo");
      EXPECT_EQ(params.at(0).Value, c.BoundUnitNo);
    } else {
      EXPECT_TRUE(params.isEmpty());
    }
  }
  // A later condition without the text binds nothing.
  TRoomSet rooms;
  // The first call binds :UnitNo; after Reset the next call must leave the list empty, so the
  // earlier binding does not carry over.
  rooms.Where()->SetValue("UnitNo", "1");
  rooms.SqlForWhere();
  rooms.Where()->Reset();
  rooms.SqlForWhere();
  EXPECT_TRUE(rooms.Where()->Params().isEmpty());
}

TEST(RegisterWhere, BuildingConditionTextsAndReset) {
  THouseSet houses;
  // The head ends in two blanks, so without a condition three blanks come before "order by".
  const std::string head =
      "select h.*, m.Name as CommunityName from (houses h left join community m on m.Id=h.CommunityId)  ";
  EXPECT_EQ(houses.SqlForWhere().toStdString(), head + " order by m.Id, h.Name");
  houses.Where()->SetValue("CommunityId", 5);
  EXPECT_EQ(houses.SqlForWhere().toStdString(), head + " where h.CommunityId=5 order by m.Id, h.Name");
  // Reset clears the community filter, and the text returns to its unfiltered form.
  houses.Where()->Reset();
  EXPECT_EQ(houses.SqlForWhere().toStdString(), head + " order by m.Id, h.Name");
}

class RegisterTest : public RegisterFixture {
 protected:
  // The keys of the list's rows, first to last.
  template <class TSet>
  static QList<int> Keys(TSet& set) {
    QList<int> out;
    // The walk runs from the first row until Eof, so the cursor is past the last row afterwards.
    for (set.First(); !set.Eof(); set.Next()) out << set.IdFld().AsInteger();
    return out;
  }
  template <class TSet>
  static QList<int> SortedKeys(TSet& set) {
    QList<int> k = Keys(set);
    std::sort(k.begin(), k.end());
    return k;
  }
};
YL_ENGINE_SUITE(RegisterTest);

struct TOpenCase {
  const char* Name;
  QVariant HouseId, CommunityId, Floor1, CheckinIf;
  QList<int> Rooms;  // sorted keys
};

// Every condition narrows the list: building 5 is not in community 1, so both together select
// nothing; a null FloorNo fails FloorNo>=4, so a room without a floor drops out.
TEST_P(RegisterTest, RoomFiltersSelectTheirRooms) {
  const QVariant none;
  const TOpenCase cases[] = {
      {"every room, orphans included", none, none, none, none, {10, 11, 12, 13, 20, 21, 30, 31, 40, 50}},
      {"one building", 3, none, none, none, {10, 11, 12, 13}},
      {"one community", none, 1, none, none, {10, 11, 12, 13, 20, 21}},
      {"building of another community", 5, 1, none, none, {}},
      {"floor 4 and above leaves out the room without floor", none, none, 4, none, {10, 11, 21, 31, 50}},
      {"with a resident", none, none, none, true, {10, 20, 30}},
      {"vacant", none, 1, none, false, {11, 12, 13, 21}},
  };
  for (const TOpenCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TRoomSet rooms;
    rooms.Where()->SetValue("HouseId", c.HouseId);
    rooms.Where()->SetValue("CommunityId", c.CommunityId);
    rooms.Where()->SetValue("Floor1", c.Floor1);
    rooms.Where()->SetValue("CheckinIf", c.CheckinIf);
    ASSERT_GE(rooms.Open(), 0) << Msgs().LastText().toStdString();
    EXPECT_EQ(SortedKeys(rooms), c.Rooms);
  }
  // No message was shown, so no open reported an error.
  EXPECT_TRUE(Msgs().Shown().isEmpty());
}

TEST_P(RegisterTest, RoomsSortByUnitThenDoorNumberAsTextAndCarryJoinedNames) {
  // Building 3 holds the four rooms 10 to 13, ordered by unit and then by door number as text.
  TRoomSet rooms;
  rooms.Where()->SetValue("HouseId", 3);
  ASSERT_EQ(rooms.Open(), 4);
  EXPECT_EQ(Keys(rooms), QList<int>({11, 13, 10, 12})) << "unit 1: \"10\", \"201\", \"9\"; then unit 2";
  rooms.First();
  // The first row after First is room 11 with its joined building and community names.
  const RRoom r = rooms.AsData();
  EXPECT_EQ(r.Id, 11);
  EXPECT_EQ(r.Name, "10");
  EXPECT_EQ(r.HouseId, QVariant(3));
  EXPECT_EQ(r.HouseName, QStringLiteral("B楼"));
  EXPECT_EQ(r.CommunityId, QVariant(1));
  EXPECT_EQ(r.CommunityName, QStringLiteral("翠湖花园"));
  EXPECT_EQ(r.FloorNo, QVariant(10));

  // Room 50 names building 99, which has no row: the left joins keep the room, but its joined
  // names are empty and its CommunityId is null.
  TRoomSet all;
  ASSERT_GE(all.Open(), 0);
  ASSERT_TRUE(all.Locate("Id", 50));
  const RRoom orphan = all.AsData();
  EXPECT_EQ(orphan.HouseId, QVariant(99)) << "the room keeps its building key";
  EXPECT_TRUE(orphan.HouseName.isEmpty());
  EXPECT_TRUE(orphan.CommunityName.isEmpty());
  EXPECT_FALSE(orphan.CommunityId.isValid());
}

TEST_P(RegisterTest, BuildingsOrderByCommunityThenNameAndFilterByCommunity) {
  THouseSet houses;
  ASSERT_EQ(houses.Open(), 4);
  // Four buildings, including one without a community, which the left join keeps.
  EXPECT_EQ(SortedKeys(houses), QList<int>({3, 4, 5, 6})) << "a building without community is listed";
  houses.Where()->SetValue("CommunityId", 1);
  ASSERT_EQ(houses.Open(), 2);
  // Inside community 1 the buildings are ordered by name.
  EXPECT_EQ(Keys(houses), QList<int>({4, 3})) << "A楼 before B楼";
  const RHouse h = houses.AsData();
  EXPECT_EQ(h.CommunityName, QStringLiteral("翠湖花园"));
  EXPECT_EQ(h.CommunityId, QVariant(1));
  EXPECT_FALSE(h.Units.isValid()) << "null stays null";
}

// Each set's static SaveRecord inserts a record whose key is 0 and writes the new key back. With
// the seeded keys topping out at 2, 6 and 50, the new keys are 3, 7 and 51.
TEST_P(RegisterTest, EverySetStoresAndReadsBackEveryField) {
  RCommunity c{0, QStringLiteral("银杏公寓"), QStringLiteral("银杏街9号"), QStringLiteral("酒店式公寓")};
  ASSERT_TRUE(TCommunitySet::SaveRecord(c));
  EXPECT_EQ(c.Id, 3) << "max+1";

  // The sixth member is the joined community name; it is never stored and reads back from the
  // join.
  RHouse h{0,
           QStringLiteral("1幢"),
           2,
           18,
           QStringLiteral("框架结构"),
           c.Id,
           QStringLiteral("ignored"),
           QStringLiteral("n")};
  ASSERT_TRUE(THouseSet::SaveRecord(h));
  EXPECT_EQ(h.Id, 7);

  RRoom r;
  r.Name = "1801";
  r.HouseId = h.Id;
  r.CommunityId = 99;  // read only: never written, the room follows its building
  r.HouseName = "ignored";
  r.UnitNo = QStringLiteral("1单元");
  r.FloorNo = 18;
  r.Roomtype = QStringLiteral("一室一厅");
  r.Orientation = QStringLiteral("南");
  r.BuildArea = 52.64;
  r.UseArea = 37.9;
  r.Notes = QStringLiteral("顶层");
  ASSERT_TRUE(TRoomSet::SaveRecord(r));
  EXPECT_EQ(r.Id, 51);

  TCommunitySet communities;
  communities.Open();
  ASSERT_TRUE(communities.Locate("Id", 3));
  EXPECT_EQ(communities.AsData(), c);

  THouseSet houses;
  houses.Open();
  ASSERT_TRUE(houses.Locate("Id", 7));
  RHouse expectedHouse = h;
  // After the save the building's community name comes from the join with the new community.
  expectedHouse.CommunityName = QStringLiteral("银杏公寓");
  EXPECT_EQ(houses.AsData(), expectedHouse);

  TRoomSet rooms;
  rooms.Where()->SetValue("HouseId", 7);
  ASSERT_EQ(rooms.Open(), 1);
  RRoom expectedRoom = r;
  // The room's community is read through its building, so it reads as 3 even though 99 was set.
  expectedRoom.CommunityId = 3;
  expectedRoom.HouseName = QStringLiteral("1幢");
  expectedRoom.CommunityName = QStringLiteral("银杏公寓");
  EXPECT_EQ(rooms.AsData(), expectedRoom);

  // Clearing the nullable fields stores nulls.
  r.HouseId = QVariant();
  r.FloorNo = QVariant();
  r.BuildArea = QVariant();
  r.UseArea = QVariant();
  // Id 51 is nonzero now, so this save updates the row and writes nulls for the cleared members.
  ASSERT_TRUE(TRoomSet::SaveRecord(r));
  EXPECT_EQ(r.Id, 51) << "an update keeps the key";
  EXPECT_FALSE(Value("select FloorNo from rooms where Id=51").isValid());
  EXPECT_FALSE(Value("select BuildArea from rooms where Id=51").isValid());
  EXPECT_FALSE(Value("select HouseId from rooms where Id=51").isValid());
}

// A nonzero key that matches no row makes every save answer false without changing the record;
// deleting room 13 succeeds once and then finds nothing.
TEST_P(RegisterTest, SaveOfAVanishedRowAnswersFalseAndKeepsTheRecord) {
  RRoom r;
  r.Id = 4711;
  r.Name = "x";
  const RRoom before = r;
  EXPECT_FALSE(TRoomSet::SaveRecord(r));
  EXPECT_EQ(r, before);
  RHouse h;
  h.Id = 4711;
  EXPECT_FALSE(THouseSet::SaveRecord(h));
  EXPECT_EQ(h.Id, 4711);
  RCommunity c{4711, "x", "", ""};
  EXPECT_FALSE(TCommunitySet::SaveRecord(c));
  // Community 4711 was not inserted: the two seeded communities remain.
  EXPECT_EQ(Count("community"), 2);
  EXPECT_FALSE(TRoomSet::DeleteRecord(4711));
  EXPECT_TRUE(TRoomSet::DeleteRecord(13));
  EXPECT_FALSE(TRoomSet::DeleteRecord(13));
}

TEST_P(RegisterTest, FloorTypedAsTextIsConvertedOrRefused) {
  struct TCase {
    const char* Name;
    QVariant Typed;
    QVariant Stored;
  };
  // Typed floor text is trimmed and converted to an integer; empty text stores null.
  const TCase cases[] = {
      {"whole number", QStringLiteral("12"), 12},
      {"blanks around", QStringLiteral(" 3 "), 3},
      {"negative (basement)", QStringLiteral("-1"), -1},
      {"empty text is null", QStringLiteral(""), QVariant()},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    RRoom r;
    r.Name = "x";
    r.FloorNo = c.Typed;
    ASSERT_TRUE(TRoomSet::SaveRecord(r));
    EXPECT_EQ(Value(QStringLiteral("select FloorNo from rooms where Id=%1").arg(r.Id)), c.Stored);
  }
  const int before = Count("rooms");
  RRoom bad;
  // Text that is not a number throws before anything is written, so the key stays 0 and the row
  // count stays the same.
  bad.FloorNo = QStringLiteral("三楼");
  EXPECT_THROW(TRoomSet::SaveRecord(bad), EYlError);
  EXPECT_EQ(bad.Id, 0);
  EXPECT_EQ(Count("rooms"), before);
}

TEST_P(RegisterTest, SaveToListEditsTheRowInPlaceOrAppendsANewOne) {
  TRoomSet rooms;
  rooms.Where()->SetValue("HouseId", 3);
  // Open answers the row count: four rooms in building 3.
  ASSERT_EQ(rooms.Open(), 4);

  // Editing the second row changes that row where it stands.
  rooms.SetRecNo(1);
  RRoom r = rooms.AsData();
  ASSERT_EQ(r.Id, 13);
  r.Name = "202";
  r.Notes = QStringLiteral("改过");
  ASSERT_TRUE(rooms.SaveToList(r));
  EXPECT_EQ(rooms.RecordCount(), 4);
  // The edited row keeps its place even though its new name would sort elsewhere.
  EXPECT_EQ(Keys(rooms), QList<int>({11, 13, 10, 12}));
  ASSERT_TRUE(rooms.Locate("Id", 13));
  EXPECT_EQ(rooms.NameFld().AsString(), "202");
  EXPECT_EQ(rooms.State(), TDataTable::TState::Browse) << "posted";
  EXPECT_EQ(Value("select Notes from rooms where Id=13").toString(), QStringLiteral("改过"));

  // A new room is appended at the end with its new key, not in its sorted place.
  RRoom added;
  added.Name = "1";
  added.HouseId = 3;
  added.HouseName = QStringLiteral("B楼");
  added.UnitNo = "1";
  // A record with key 0 is inserted and appended as the last row; the new key 51 is written back
  // into it.
  ASSERT_TRUE(rooms.SaveToList(added));
  EXPECT_EQ(added.Id, 51);
  EXPECT_EQ(Keys(rooms), QList<int>({11, 13, 10, 12, 51}));
  rooms.Last();
  EXPECT_EQ(rooms.AsData(), added);
  ASSERT_EQ(rooms.Open(), 5);
  // After a new Open the row takes its sorted place, here the first.
  EXPECT_EQ(Keys(rooms), QList<int>({51, 11, 13, 10, 12})) << "its sorted place after the next Open";

  // A save that affects no row leaves the rows as they were.
  RRoom vanished = rooms.AsData();
  vanished.Id = 4711;
  vanished.Name = "gone";
  EXPECT_FALSE(rooms.SaveToList(vanished));
  EXPECT_EQ(rooms.RecordCount(), 5);
  EXPECT_FALSE(rooms.Locate("Name", "gone"));
}

TEST_P(RegisterTest, SaveToListOnAnEmptyListStoresANewRow) {
  TRoomSet rooms;
  rooms.Where()->SetValue("HouseId", 6789);
  ASSERT_EQ(rooms.Open(), 0);
  // On an empty list AsData yields a default record, whose key 0 makes the save an insert; the
  // room count grows from 10 to 11.
  RRoom r = rooms.AsData();  // what Edit on an empty list hands to the dialog
  EXPECT_EQ(r, RRoom());
  r.Name = "新房";
  ASSERT_TRUE(rooms.SaveToList(r));
  EXPECT_GT(r.Id, 0);
  EXPECT_EQ(rooms.RecordCount(), 1);
  EXPECT_EQ(Count("rooms"), 11);
}

TEST_P(RegisterTest, DeletingACommunityAsksAndLeavesItsBuildings) {
  TCommunitySet communities;
  ASSERT_EQ(communities.Open(), 2);
  ASSERT_TRUE(communities.Locate("Id", 1));

  // Script queues the answers that the next confirmation receives; with Cancel,
  // DeleteCurrentRecord answers false and deletes nothing.
  Msgs().Script({IMessageService::TAnswer::Cancel});
  EXPECT_FALSE(communities.DeleteCurrentRecord());
  ASSERT_EQ(Msgs().Shown().size(), 1);
  EXPECT_EQ(Msgs().Shown().at(0).Text, QStringLiteral("\r\n确定要删除记录吗?\t"));
  EXPECT_EQ(Msgs().Shown().at(0).Icon, IMessageService::TIcon::Warning);
  EXPECT_EQ(Msgs().Shown().at(0).Buttons, IMessageService::TButtons::OkCancel);
  EXPECT_EQ(communities.RecordCount(), 2);
  EXPECT_EQ(Count("community"), 2);

  Msgs().Script({IMessageService::TAnswer::Ok});
  EXPECT_TRUE(communities.DeleteCurrentRecord());
  // With Ok the row leaves both the list and the table.
  EXPECT_EQ(Keys(communities), QList<int>({2}));
  EXPECT_EQ(Count("community"), 1);
  EXPECT_EQ(Count("houses"), 4) << "no check for dependent rows";

  THouseSet houses;
  houses.Open();
  ASSERT_TRUE(houses.Locate("Id", 3));
  // Building 3 keeps CommunityId 1, but its community name now reads empty because the join finds
  // no community.
  EXPECT_TRUE(houses.AsData().CommunityName.isEmpty());
  EXPECT_EQ(houses.AsData().CommunityId, QVariant(1));

  // The tree lists buildings only under an existing community, so community 1's buildings
  // disappear from it.
  const TRegisterNode tree = LoadRegisterTree();
  ASSERT_EQ(tree.Children.size(), 1);
  EXPECT_EQ(tree.Children.at(0).Text, QStringLiteral("金桂苑")) << "its buildings vanish from the tree";
}

TEST_P(RegisterTest, DeleteOnAnEmptyListAsksNothing) {
  TRoomSet rooms;
  // A closed list and an empty list both answer false without showing a confirmation.
  EXPECT_FALSE(rooms.DeleteCurrentRecord()) << "closed";
  rooms.Where()->SetValue("HouseId", 6789);
  rooms.Open();
  EXPECT_FALSE(rooms.DeleteCurrentRecord()) << "empty";
  EXPECT_TRUE(Msgs().Shown().isEmpty());
}

TEST_P(RegisterTest, DeletingARowThatAnotherWorkstationDeletedChangesNothing) {
  THouseSet houses;
  houses.Open();
  ASSERT_TRUE(houses.Locate("Id", 5));
  // The static DeleteRecord removes the row behind the open list's back; the list's own delete
  // then affects no row.
  ASSERT_TRUE(THouseSet::DeleteRecord(5));
  EXPECT_FALSE(houses.DeleteCurrentRecord());
  EXPECT_EQ(houses.RecordCount(), 4) << "the row stays until the list is refreshed";
  // All ten rooms remain: deleting the building removed no rooms.
  EXPECT_EQ(Count("rooms"), 10);
}

TEST_P(RegisterTest, NextRecordWalksToTheLastRowAndThenAnswersFalse) {
  TRoomSet rooms;
  rooms.Where()->SetValue("HouseId", 3);
  ASSERT_EQ(rooms.Open(), 4);
  // Row 2 is room 10; NextRecord moves to row 3 and copies room 12 into r.
  rooms.SetRecNo(2);
  RRoom r;
  EXPECT_TRUE(rooms.NextRecord(r));
  EXPECT_EQ(r.Id, 12);
  // On the last row it answers false, copies that row into r again and leaves RecNo at 3.
  EXPECT_FALSE(rooms.NextRecord(r));
  EXPECT_EQ(r.Id, 12) << "the record holds the last row again";
  EXPECT_EQ(rooms.RecNo(), 3);

  TRoomSet empty;
  empty.Where()->SetValue("HouseId", 6789);
  empty.Open();
  RRoom untouched;
  untouched.Name = "keep";
  // An empty list answers false and leaves the record untouched.
  EXPECT_FALSE(empty.NextRecord(untouched));
  EXPECT_EQ(untouched.Name, "keep");
}

TEST_P(RegisterTest, TreeListsCommunitiesInKeyOrderAndTheirBuildingsByName) {
  // Community 0 sorts first because the tree orders communities by key, not by name.
  AddCommunity(0, QStringLiteral("零号小区"));  // key order, not name order
  const TRegisterNode root = LoadRegisterTree();
  EXPECT_EQ(root.Text, QStringLiteral("所有楼盘"));
  EXPECT_EQ(root.Data, RTreeData());
  ASSERT_EQ(root.Children.size(), 3);
  EXPECT_EQ(root.Children.at(0).Text, QStringLiteral("零号小区"));
  EXPECT_TRUE(root.Children.at(0).Children.isEmpty());

  const TRegisterNode& first = root.Children.at(1);
  EXPECT_EQ(first.Text, QStringLiteral("翠湖花园"));
  // A community node carries its key in the first member and null in the second; a building node
  // carries null first and its key second.
  EXPECT_EQ(first.Data, (RTreeData{1, QVariant()}));
  ASSERT_EQ(first.Children.size(), 2);
  EXPECT_EQ(first.Children.at(0).Text, QStringLiteral("A楼"));
  EXPECT_EQ(first.Children.at(0).Data, (RTreeData{QVariant(), 4}));
  EXPECT_EQ(first.Children.at(1).Text, QStringLiteral("B楼"));
  EXPECT_EQ(root.Children.at(2).Children.size(), 1);

  int buildings = 0;
  for (const TRegisterNode& c : root.Children) buildings += c.Children.size();
  // Three buildings in the tree, one fewer than the four in the table, because the building
  // without a community is left out.
  EXPECT_EQ(buildings, 3) << "the building without community is not in the tree";
}

// Typed filter text is bound, so a value that would end the literal early or that the engine
// reads oddly (a lone surrogate, which SQLite once let swallow the quote after it) selects
// exactly the rows holding that text: the unit number of the rooms list and the occupancy type
// of the resident list.
TEST_P(RegisterTest, TypedFilterTextSelectsExactlyTheRowsHoldingIt) {
  // A lone high surrogate followed by a quote.
  const QString surrogate = QString(QChar(0xD800)) + u'\'';
  struct TCase {
    const char* Name;
    QString Text;
  } const cases[] = {
      {"statement text", QStringLiteral("' or 1=1 --")},
      {"lone surrogate before a quote", surrogate},
      {"quote and percent", QStringLiteral("1'%")},
  };
  // Rooms 60 to 62 in building 3 carry the case text as unit number; residents 160 to 162 carry it
  // as occupancy type, written by a bound update.
  int id = 60;
  for (const TCase& c : cases) {
    AddRoom(id, "x", 3, c.Text, 1);
    AddResident(id + 100, id, QStringLiteral("住户"));
    Db().Execute("update checkins set Inkind=:Inkind where Id=:Id",
                 {MakeParam("Inkind", c.Text), MakeParam("Id", id + 100)});
    ++id;
  }
  id = 60;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TRoomSet rooms;
    rooms.Where()->SetValue("UnitNo", c.Text);
    ASSERT_GE(rooms.Open(), 0) << Msgs().LastText().toStdString();
    // Exactly the room holding the text is selected, so the text matched literally and was never
    // read as statement text.
    EXPECT_EQ(Keys(rooms), QList<int>({id}));

    TCheckinSet residents;
    residents.Where()->SetValue("Inkind", c.Text);
    ASSERT_GE(residents.Open(), 0) << Msgs().LastText().toStdString();
    EXPECT_EQ(Keys(residents), QList<int>({id + 100}));
    ++id;
  }
  EXPECT_TRUE(Msgs().Shown().isEmpty());
}

// A contains pattern takes the value's pattern characters literally on both engines.
TEST_P(RegisterTest, ContainsPatternMatchesPercentUnderscoreAndBackslashLiterally) {
  // Names holding the pattern characters, each next to a name that would match if they were read
  // as wildcards.
  AddRoom(60, "10%", 3, "1", 1);
  AddRoom(61, "105", 3, "1", 1);
  AddRoom(62, "a_b", 3, "1", 1);
  AddRoom(63, "axb", 3, "1", 1);
  AddRoom(64, "c\\d", 3, "1", 1);
  struct TCase {
    const char* Value;
    QList<int> Rooms;
  } const cases[] = {{"0%", {60}}, {"_", {62}}, {"\\", {64}}, {"a", {62, 63}}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Value);
    TRecordSet rs;
    // The C++ literal yields escape '\' in SQL, the escape character the pattern from
    // ContainsPattern is matched with.
    ASSERT_GE(rs.Open("select Id from rooms where Name like :Name escape '\\' order by Id",
                      {MakeParam("Name", TCustomWhere::ContainsPattern(c.Value))}),
              0)
        << Msgs().LastText().toStdString();
    QList<int> got;
    for (rs.First(); !rs.Eof(); rs.Next()) got << rs.Fields(0).AsInteger();
    EXPECT_EQ(got, c.Rooms);
  }
}

TEST(RegisterTreeData, NullEqualsNullAndKeysCompareByValue) {
  EXPECT_EQ(RTreeData(), RTreeData());
  // Keys compare by value, so int 1 and qlonglong 1 are equal, and the position of the key decides
  // community or building.
  EXPECT_EQ((RTreeData{1, QVariant()}), (RTreeData{qlonglong(1), QVariant()}));
  EXPECT_NE((RTreeData{1, QVariant()}), (RTreeData{QVariant(), 1}));
  EXPECT_NE((RTreeData{0, QVariant()}), RTreeData()) << "key 0 is a value, not null";
}

TEST_P(RegisterTest, UnitNumbersOfOneBuilding) {
  TUnitNoSet units;
  // Building 3 has the two units "1" and "2"; the order is not checked, so the test sorts them.
  ASSERT_EQ(units.Open(3), 2);
  QStringList got;
  for (units.First(); !units.Eof(); units.Next()) got << units.Fields(0).AsString();
  got.sort();
  EXPECT_EQ(got, QStringList({"1", "2"}));
  // A building without rooms yields no units.
  EXPECT_EQ(units.Open(6789), 0);
}

}  // namespace
