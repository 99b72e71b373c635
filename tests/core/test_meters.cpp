/*
 * Tests meters and the rooms that share them. The database-free tests cover TShareLines, which
 * keeps the share-room list of the meter editor, along with MeterRefusal and TMeterSet's column
 * layout and WHERE text. The engine-backed MeterTest uses FeeFixture data, where meter 64 is a
 * public meter with shares 70 to 72 for rooms 10 to 12. It checks filtered lists, loading and
 * saving meter documents with their shares, refusals once readings exist, one-transaction deletes,
 * stepping to the next meter by number, patching an open list, a lock wait between two PostgreSQL
 * connections, and the upgrade that orders numbers byte by byte.
 */
#include <gtest/gtest.h>

#include "data/eylerror.h"
#include "data/trecordset.h"
#include "data/tschema.h"
#include "data/tschemaupgrade.h"
#include "feefixture.h"
#include "objs/tmeterset.h"
#include "objs/tsharelines.h"

namespace {

// Key 0 marks a share line not yet stored; SaveDocument gives such a line the next free key.
RMeterShare Share(int roomId, const QString& unit = QString(), int id = 0) {
  RMeterShare s;
  s.Id = id;
  s.RoomId = roomId;
  s.UnitNo = unit;
  return s;
}

// Room keys in list order, which makes share lists easy to compare.
QList<int> ShareRooms(const RMeterShares& shares) {
  QList<int> out;
  for (const RMeterShare& s : shares) out << s.RoomId;
  return out;
}

}  // namespace

TEST(ShareLines, LineTextNamesTheUnitOnce) {
  struct TCase {
    const char* Unit;
    const char* Line;
  };
  // The unit is trimmed and "单元" is appended unless it already ends the unit. " 3 " becomes "3单元",
  // while a bare "单元" counts as no unit, so nothing is inserted.
  const TCase cases[] = {
      {"3单元", "翠湖花园B楼3单元101"},
      {"3", "翠湖花园B楼3单元101"},
      {"", "翠湖花园B楼101"},
      {" 3 ", "翠湖花园B楼3单元101"},
      {"单元", "翠湖花园B楼101"},
      {"东单元", "翠湖花园B楼东单元101"},
      {"3单元单元", "翠湖花园B楼3单元单元101"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Unit);
    RMeterShare s;
    s.CommunityName = QStringLiteral("翠湖花园");
    s.HouseName = QStringLiteral("B楼");
    s.UnitNo = QString::fromUtf8(c.Unit);
    s.RoomName = "101";
    EXPECT_EQ(TShareLines::LineText(s), QString::fromUtf8(c.Line));
  }
}

TEST(ShareLines, PickingAddsEachRoomOnceAndCopiesItsAreas) {
  TShareLines lines;
  RRoom room;
  room.Id = 10;
  room.Name = "9";
  room.UnitNo = "1";
  room.HouseName = QStringLiteral("B楼");
  room.CommunityName = QStringLiteral("翠湖花园");
  room.BuildArea = 90.5;
  // The share copies the room's place names and areas, keeps keys 0 so it is stored as new, and
  // reads a missing usable area as 0.
  const RMeterShare s = TShareLines::ShareOfRoom(room);
  EXPECT_EQ(s.Id, 0);
  EXPECT_EQ(s.MeterId, 0);
  EXPECT_DOUBLE_EQ(s.BuildArea, 90.5);
  EXPECT_DOUBLE_EQ(s.UseArea, 0) << "no usable area: 0";
  EXPECT_TRUE(lines.AddUnlessListed(s));
  EXPECT_TRUE(lines.AddUnlessListed(Share(11)));
  // Lines are identified by room key, so the same room is refused a second time.
  EXPECT_FALSE(lines.AddUnlessListed(s)) << "the same room again";
  EXPECT_EQ(lines.Count(), 2);
  // Find looks up by room key and gives the line index, or -1.
  EXPECT_EQ(lines.Find(11), 1);
  EXPECT_EQ(lines.Find(12), -1);
  EXPECT_EQ(lines.Text(0), QStringLiteral("翠湖花园B楼1单元9"));
  lines.Remove(0);
  EXPECT_TRUE(lines.AddUnlessListed(s)) << "a removed room can be picked again";
  // A re-picked room goes to the end of the list.
  EXPECT_EQ(ShareRooms(lines.Items()), QList<int>({11, 10}));
}

TEST(ShareLines, RemovingKeepsThePositionSelected) {
  struct TCase {
    const char* Name;
    int Remove;
    int Selected;
    QList<int> Rooms;
  };
  // Remove gives the index to select afterwards. It is the same position, or the new last line
  // when the last one went; an index outside the list removes nothing and comes back unchanged.
  const TCase cases[] = {
      {"first", 0, 0, {2, 3}},
      {"middle", 1, 1, {1, 3}},
      {"last: the new last line", 2, 1, {1, 2}},
      {"out of range", 3, 3, {1, 2, 3}},
      {"negative", -1, -1, {1, 2, 3}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TShareLines lines;
    lines.Load({Share(1), Share(2), Share(3)});
    EXPECT_EQ(lines.Remove(c.Remove), c.Selected);
    EXPECT_EQ(ShareRooms(lines.Items()), c.Rooms);
  }
  TShareLines one;
  one.Load({Share(1)});
  // Removing the only line leaves -1, meaning nothing is selected.
  EXPECT_EQ(one.Remove(0), -1) << "nothing left to select";
  EXPECT_FALSE(one.Contains(1));
}

TEST(MeterRefusals, RoomMeterNeedsItsRoom) {
  RMeter m;
  // The second argument marks a room meter, and only a room meter is refused without a room.
  EXPECT_FALSE(MeterRefusal(m, true).isEmpty()) << "room meter without room";
  EXPECT_TRUE(MeterRefusal(m, false).isEmpty()) << "public meter";
  m.RoomId = 10;
  EXPECT_TRUE(MeterRefusal(m, true).isEmpty());
}

TEST(MeterColumns, ShownColumnsThenTheHiddenPlaceKeys) {
  TMeterSet meters;
  QStringList cols;
  for (int c = 0; c < meters.FieldCount(); ++c) {
    const TFieldDef& f = meters.FieldDef(c);
    // Trimming drops the trailing blank of columns without a caption.
    cols << QStringLiteral("%1 %2 %3").arg(f.Name, f.Visible ? "shown" : "hidden", f.Caption).trimmed();
  }
  EXPECT_EQ(cols, QStringList({"Id hidden", "Code shown 表号", "ItemId hidden", "ItemName shown 费用项目",
                               "RoomId hidden", "RoomName shown 房号", "UnitNo shown 单元",
                               "HouseName shown 楼宇", "CommunityName shown 小区", "ShareStyleId hidden",
                               "ShareStyleName shown 分摊方式", "HouseId hidden", "CommunityId hidden"}));
}

TEST(MeterWhere, ConditionTextsInTheirOrder) {
  const std::string head =
      "select m.*, t.Name as ItemName, a.Name as ShareStyleName, r.Name as RoomName, h.Name as HouseName, "
      "o.Name "
      "as CommunityName  from (((((meters m left join fareitems t on t.Id=m.ItemId)  left join rooms r on "
      "r.Id=m.RoomId)  left join houses h on h.Id=m.HouseId)  left join community o on o.Id=m.CommunityId)   "
      "left join sharestyle a on a.Id=m.ShareStyleId) ";
  const std::string tail = " order by o.Id, h.Id, r.Id, m.Id";
  TMeterSet meters;
  // With no condition set, no where clause is added at all.
  EXPECT_EQ(meters.SqlForWhere().toStdString(), head + tail);
  TMeterWhere* w = meters.Where();
  w->SetValue("ShareIf", false);
  w->SetValue("CommunityId", 5);
  w->SetValue("HouseId", 3);
  w->SetValue("ItemId", 2);
  w->SetValue("Id", 9);
  // Conditions appear in a fixed order, whatever order they were set in. ShareIf false keeps room
  // meters, and true keeps public meters whose RoomId is null.
  EXPECT_EQ(meters.SqlForWhere().toStdString(),
            head + " where m.Id=9 and m.ItemId=2 and h.Id=3 and o.Id=5 and (not m.RoomId is null)" + tail);
  // Reset clears every condition before ShareIf is set again.
  w->Reset();
  w->SetValue("ShareIf", true);
  EXPECT_EQ(meters.SqlForWhere().toStdString(), head + " where m.RoomId is null" + tail);
}

class MeterTest : public FeeFixture {
 protected:
  static QList<int> ListKeys(TMeterSet& set) {
    QList<int> out;
    // Walks from the first row and leaves the cursor past the end.
    for (set.First(); !set.Eof(); set.Next()) out << set.IdFld().AsInteger();
    return out;
  }
};
YL_ENGINE_SUITE(MeterTest);

TEST_P(MeterTest, OpenSelectsByFilterInRegisterOrder) {
  struct TCase {
    const char* Name;
    QVariant ItemId, HouseId, CommunityId, ShareIf;
    QList<int> Meters;
  };
  const QVariant none;
  // Meter 66 lies in building 5 and not in community 1, so the building and community filters
  // separate it from the fixture's meters.
  AddMeter(66, "A7", 3, 30, 5, 2);
  // A public meter has no room: SQLite sorts the missing room first, PostgreSQL last.
  const QList<int> all =
      IsPg() ? QList<int>({60, 65, 61, 62, 63, 64, 66}) : QList<int>({64, 60, 65, 61, 62, 63, 66});
  // Every entry except meter 66.
  const QList<int> community = all.mid(0, 6);
  const TCase cases[] = {
      {"all, by community, building, room, key", none, none, none, none, all},
      {"public meters", none, none, none, true, {64}},
      {"room meters of water", 2, none, none, false, {60, 61, 62, 63}},
      {"the meter's own building", none, 5, none, none, {66}},
      {"the meter's own community", none, none, 1, none, community},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TMeterSet meters;
    meters.Where()->SetValue("ItemId", c.ItemId);
    meters.Where()->SetValue("HouseId", c.HouseId);
    meters.Where()->SetValue("CommunityId", c.CommunityId);
    meters.Where()->SetValue("ShareIf", c.ShareIf);
    // Open gives the row count, and a negative value on failure, with the reason in Msgs.
    ASSERT_GE(meters.Open(), 0) << Msgs().LastText().toStdString();
    EXPECT_EQ(ListKeys(meters), c.Meters);
  }
  TMeterSet meters;
  meters.Open();
  // The name fields come from the joins of the list query, not from the meters table.
  ASSERT_TRUE(meters.Locate("Id", 61));
  EXPECT_EQ(meters.ItemNameFld().AsString(), QStringLiteral("水费"));
  EXPECT_EQ(meters.RoomNameFld().AsString(), "10");
  EXPECT_EQ(meters.HouseNameFld().AsString(), QStringLiteral("B楼"));
  EXPECT_EQ(meters.CommunityNameFld().AsString(), QStringLiteral("翠湖花园"));
  ASSERT_TRUE(meters.Locate("Id", 64));
  EXPECT_EQ(meters.ShareStyleNameFld().AsString(), QStringLiteral("按建筑面积分摊"));
}

TEST_P(MeterTest, LoadDocumentReadsMeterAndSharesWithAreas) {
  RMeter m;
  ASSERT_TRUE(TMeterSet::LoadDocument(64, m));
  EXPECT_EQ(m.Code, "G1");
  EXPECT_EQ(m.ItemId, QVariant(2));
  EXPECT_FALSE(m.RoomId.isValid()) << "public meter";
  EXPECT_EQ(m.HouseId, QVariant(3));
  EXPECT_EQ(m.CommunityId, QVariant(1));
  EXPECT_EQ(m.ShareStyleId, QVariant(2));
  ASSERT_EQ(m.Shares.size(), 3);
  const RMeterShare& s = m.Shares.at(0);
  EXPECT_EQ(s.Id, 70);
  EXPECT_EQ(s.MeterId, 64);
  EXPECT_EQ(s.RoomId, 10);
  EXPECT_EQ(s.RoomName, "9");
  EXPECT_EQ(s.UnitNo, "1");
  EXPECT_EQ(s.HouseName, QStringLiteral("B楼"));
  EXPECT_EQ(s.CommunityName, QStringLiteral("翠湖花园"));
  EXPECT_DOUBLE_EQ(s.BuildArea, 90.5);
  EXPECT_DOUBLE_EQ(s.UseArea, 0) << "no usable area reads 0";

  // A null item reads as 0 while the other null keys stay invalid, so each key is converted
  // differently.
  Db().Execute("update meters set ItemId=null where Id=60");
  RMeter noItem;
  ASSERT_TRUE(TMeterSet::LoadDocument(60, noItem));
  EXPECT_EQ(noItem.ItemId, QVariant(0)) << "a null item reads as 0";
  EXPECT_FALSE(noItem.ShareStyleId.isValid()) << "the other keys keep null";

  RMeter none;
  none.Code = "x";
  EXPECT_FALSE(TMeterSet::LoadDocument(99, none));
  // A failed load resets the record, clearing the Code set before the call.
  EXPECT_EQ(none, RMeter());
}

TEST_P(MeterTest, SavingSharesDeletesExactlyTheRemovedOnes) {
  RMeter m;
  ASSERT_TRUE(TMeterSet::LoadDocument(64, m));
  // Shares load in key order: 70 for room 10, 71 for room 11, 72 for room 12.
  m.Shares.removeAt(1);        // room 11, share 71
  m.Shares.append(Share(20));  // a new room
  m.Shares[0].RoomId = 13;     // a kept share changed
  ASSERT_TRUE(TMeterSet::SaveDocument(m));
  // The largest key was 72, so the new line gets 73 and is tied to meter 64.
  EXPECT_EQ(m.Shares.at(2).Id, 73) << "max+1";
  EXPECT_EQ(m.Shares.at(2).MeterId, 64);
  // Share 71 left the list and is deleted, while 70 is updated in place.
  EXPECT_EQ(Keys("metershares"), QList<int>({70, 72, 73}));
  RMeter back;
  ASSERT_TRUE(TMeterSet::LoadDocument(64, back));
  EXPECT_EQ(ShareRooms(back.Shares), QList<int>({13, 12, 20}));

  // Turning it into a room meter with an empty share list deletes every share row.
  back.RoomId = 21;
  // The fixture's only shares belong to meter 64, so the table ends up empty.
  back.Shares.clear();
  ASSERT_TRUE(TMeterSet::SaveDocument(back));
  EXPECT_TRUE(Keys("metershares").isEmpty());

  // Confirming without a change stores the meter unchanged.
  RMeter same;
  ASSERT_TRUE(TMeterSet::LoadDocument(61, same));
  const RMeter before = same;
  ASSERT_TRUE(TMeterSet::SaveDocument(same));
  RMeter after;
  ASSERT_TRUE(TMeterSet::LoadDocument(61, after));
  EXPECT_EQ(after, before);
}

TEST_P(MeterTest, NewMeterGetsNextKeyAndNullKeysStayNull) {
  RMeter m;
  m.Code = "G2";
  m.Shares = {Share(30), Share(31)};
  ASSERT_TRUE(TMeterSet::SaveDocument(m));
  // Meters run up to 65, so the new one gets 66, and its two shares follow the largest share key
  // 72 as 73 and 74.
  EXPECT_EQ(m.Id, 66);
  EXPECT_EQ(Keys("metershares", "MeterId=66"), QList<int>({73, 74}));
  // Keys never set are stored as null, not 0.
  EXPECT_EQ(
      Value("select count(0) from meters where Id=66 and ItemId is null and RoomId is null and HouseId is "
            "null and CommunityId is null and ShareStyleId is null")
          .toInt(),
      1);

  // A share line that no longer exists makes the save fail; keys are taken back, nothing stays.
  RMeter stale;
  ASSERT_TRUE(TMeterSet::LoadDocument(64, stale));
  stale.Shares.append(Share(20));
  Db().Execute("delete from metershares where Id=71");
  QString msg;
  // Share 71 was deleted elsewhere, so updating it fails. The appended line's key is set back to
  // 0, and meter 64's rows stay as the other connection left them.
  EXPECT_FALSE(TMeterSet::SaveDocument(stale, &msg));
  EXPECT_EQ(msg, QStringLiteral("主表insert未返回正确标识,原因未知."));
  EXPECT_EQ(stale.Shares.at(3).Id, 0);
  EXPECT_EQ(Keys("metershares", "MeterId=64"), QList<int>({70, 72}));
}

TEST_P(MeterTest, MeterWithReadingsKeepsRoomKindAndItem) {
  // Meters 61 and 64 now have readings.
  AddReading(500, 61);
  AddReading(501, 64);
  struct TCase {
    const char* Name;
    int Meter;
    std::function<void(RMeter&)> Change;
    bool Refused;
  };
  // With readings, the room, the room-or-public kind and the fee item are locked. Number, place,
  // unit, share rooms and allocation method may still change.
  const TCase cases[] = {
      {"another room", 61, [](RMeter& m) { m.RoomId = 20; }, true},
      {"room meter to public meter", 61, [](RMeter& m) { m.RoomId = QVariant(); }, true},
      {"public meter to room meter", 64,
       [](RMeter& m) {
         m.RoomId = 10;
         m.Shares.clear();
       },
       true},
      {"another fee item", 61, [](RMeter& m) { m.ItemId = 3; }, true},
      {"no fee item", 61, [](RMeter& m) { m.ItemId = QVariant(); }, true},
      {"number, place and unit", 61,
       [](RMeter& m) {
         m.Code = "10A";
         m.HouseId = 4;
         m.CommunityId = 1;
         m.UnitNo = "2";
       },
       false},
      {"share rooms and allocation method", 64,
       [](RMeter& m) {
         m.Shares.removeLast();
         m.Shares.append(Share(21));
         m.ShareStyleId = 3;
       },
       false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    RMeter m;
    ASSERT_TRUE(TMeterSet::LoadDocument(c.Meter, m));
    const RMeter stored = m;
    c.Change(m);
    if (c.Refused) {
      // The refusal is thrown before anything is written, as the reload shows.
      EXPECT_THROW(TMeterSet::SaveDocument(m), EYlError);
      RMeter back;
      ASSERT_TRUE(TMeterSet::LoadDocument(c.Meter, back));
      EXPECT_EQ(back, stored) << "nothing written";
    } else {
      EXPECT_TRUE(TMeterSet::SaveDocument(m));
    }
  }
  // Without readings the same changes are free.
  RMeter free;
  // Meter 60 has no readings.
  ASSERT_TRUE(TMeterSet::LoadDocument(60, free));
  free.RoomId = QVariant();
  free.ItemId = 3;
  EXPECT_TRUE(TMeterSet::SaveDocument(free));
}

TEST_P(MeterTest, DeleteRefusesAMeterWithReadingsAndIsOneTransaction) {
  AddReading(500, 64);
  // The refusal comes before the shares are touched.
  EXPECT_THROW(TMeterSet::DeleteRecord(64), EYlError);
  EXPECT_EQ(Keys("metershares"), QList<int>({70, 71, 72})) << "nothing deleted";
  EXPECT_EQ(Keys("meters", "Id=64"), QList<int>({64}));

  Db().Execute("delete from meterpos");
  // Readings live in meterpos, so clearing it allows the delete.
  EXPECT_TRUE(TMeterSet::DeleteRecord(64));
  EXPECT_TRUE(Keys("metershares").isEmpty());
  // Deleting a meter that is already gone reports false.
  EXPECT_FALSE(TMeterSet::DeleteRecord(64));

  // A failing meter delete rolls the share delete back.
  AddShare(80, 63, 20);
  // The meter delete now fails after its shares were deleted, and the rollback brings share 80
  // back.
  RefuseDeletes("meters");
  EXPECT_THROW(TMeterSet::DeleteRecord(63), EYlError);
  EXPECT_EQ(Keys("metershares"), QList<int>({80}));
}

TEST_P(MeterTest, FindNextByCodeStepsInNumberThenKeyOrder) {
  struct TCase {
    const char* Name;
    QString Code;
    int Item;
    bool Public;
    int Current;
    int Expected;  // 0: none
  };
  // Meters of one item step in number order, compared byte by byte, then by key, so "9" comes
  // after "10" and "11". Current 0 takes the first meter with exactly that number as current. A
  // number that only begins stored numbers, another item's meters, and the other kind of meter are
  // never reached.
  const TCase cases[] = {
      {"a number that only begins stored ones is not found", "1", 2, false, 0, 0},
      {"from the first of a duplicate number", "10", 2, false, 61, 62},
      {"from the second of it", "10", 2, false, 62, 63},
      {"number only: the first of that number is current", "10", 2, false, 0, 62},
      {"on to the next number", "11", 2, false, 63, 60},
      {"the last number of the item", "9", 2, false, 60, 0},
      {"a number not stored", "12", 2, false, 0, 0},
      {"another item's meters are not stepped to", "1", 3, false, 65, 0},
      {"public meters among themselves", "G1", 2, true, 64, 0},
      {"room meters skip the public one", "9", 2, false, 0, 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    RMeter r;
    const bool found = TMeterSet::FindNextByCode(c.Code, c.Item, c.Public, r, c.Current);
    EXPECT_EQ(found, c.Expected != 0);
    // When nothing is found, the record's Id stays 0.
    EXPECT_EQ(r.Id, c.Expected);
  }
  // A full round from the first meter visits every room meter of the item once.
  QList<int> round;
  RMeter m;
  ASSERT_TRUE(TMeterSet::LoadDocument(61, m));
  round << m.Id;
  while (TMeterSet::FindNextByCode(m.Code, 2, false, m, m.Id)) round << m.Id;
  EXPECT_EQ(round, QList<int>({61, 62, 63, 60}));
}

TEST_P(MeterTest, ListSavesAndDeletesPatchTheLocalCopy) {
  TMeterSet list;
  list.Where()->SetValue("HouseId", 3);
  ASSERT_EQ(list.Open(), 6);
  ASSERT_TRUE(list.Locate("Id", 64));
  RMeter m = list.AsData();
  EXPECT_EQ(m.Shares.size(), 3) << "the current row read with its shares";
  m.Code = "G1-新";
  ASSERT_TRUE(list.SaveToList(m));
  EXPECT_EQ(list.CodeFld().AsString(), m.Code);
  RMeter n;
  n.Code = "X";
  n.ItemId = 2;
  n.ItemName = QStringLiteral("水费");
  n.RoomId = 21;
  n.RoomName = "501";
  ASSERT_TRUE(list.SaveToList(n));
  EXPECT_EQ(list.RecordCount(), 7);
  EXPECT_EQ(list.IdFld().AsInteger(), 66);
  EXPECT_EQ(list.RoomNameFld().AsString(), "501");
  Msgs().Script({IMessageService::TAnswer::Ok});
  EXPECT_TRUE(list.DeleteCurrentRecord());
  EXPECT_EQ(list.RecordCount(), 6);
}

// Two workstations on one server: a reading being saved on another workstation holds the meter,
// so a change of the meter's room waits for it and then sees the reading.
TEST_P(MeterTest, ChangeWaitsForAReadingSavedOnAnotherWorkstation) {
  // A local SQLite file serves one workstation, so the wait can only be shown on PostgreSQL.
  if (!IsPg()) GTEST_SKIP() << "one local file has one workstation";
  TDatabase other;
  ASSERT_TRUE(other.Connect(qEnvironmentVariable("YLFMS_TEST_PG")));
  // The second connection works in the fixture's schema.
  other.Execute(QStringLiteral("set search_path to %1").arg(Value("select current_schema()").toString()));
  {
    TTransaction reading(other);
    // The no-op update locks meter 61 in the other transaction, as a reading save does.
    other.Execute("update meters set Id=Id where Id=61");
    other.Execute("insert into meterpos(Id, MeterId, UsePos)values(900, 61, 5)");

    // A 300 ms lock timeout turns the wait into an EDatabaseError instead of blocking the test.
    Db().Execute("set lock_timeout to 300");
    RMeter m;
    ASSERT_TRUE(TMeterSet::LoadDocument(61, m));
    m.RoomId = 20;
    EXPECT_THROW(TMeterSet::SaveDocument(m), EDatabaseError) << "waits for the other workstation";
    EXPECT_THROW(TMeterSet::DeleteRecord(61), EDatabaseError);
    reading.Commit();
  }
  RMeter m;
  ASSERT_TRUE(TMeterSet::LoadDocument(61, m));
  EXPECT_EQ(m.RoomId, QVariant(11)) << "nothing written while waiting";
  m.RoomId = 20;
  // After the commit the reading is visible, so the save must be refused as a rule (EYlError
  // naming 抄表记录), not as a database error.
  try {
    TMeterSet::SaveDocument(m);
    ADD_FAILURE() << "the room of a meter with readings changed";
  } catch (const EDatabaseError& e) {
    ADD_FAILURE() << e.Message().toStdString();
  } catch (const EYlError& e) {
    EXPECT_TRUE(e.Message().contains(QStringLiteral("抄表记录"))) << e.Message().toStdString();
  }
  EXPECT_THROW(TMeterSet::DeleteRecord(61), EYlError);
  EXPECT_EQ(Keys("meters", "Id=61"), QList<int>({61}));
}

// An older database gets its meter numbers compared byte by byte and indexed for stepping; the
// meters it holds keep their data.
TEST_P(MeterTest, UpgradeOrdersMeterNumbersByteByByte) {
  // Every table except SQLite's own is dropped and rebuilt from the engine's create statements,
  // then upgraded.
  for (const QString& t : TSchema::ExistingTables(Db()))
    if (!t.startsWith(QLatin1String("sqlite_"))) Db().Execute(QStringLiteral("drop table %1").arg(t));
  for (const QString& sql : TSchema::CreateStatements(Db().Engine())) Db().Execute(sql);
  // Cached statements still refer to the dropped tables.
  Db().ClearStatementCache();
  const char* codes[] = {"a0", "B", "A1", "A-2", "10", "9"};
  int id = 0;
  for (const char* code : codes) {
    ++id;
    AddMeter(id, QString::fromLatin1(code), 2, 100 + id);
  }
  QString message;
  ASSERT_TRUE(TSchemaUpgrade::Upgrade(Db(), &message)) << message.toStdString();

  // On PostgreSQL the code column must use the "C" collation, and on both engines the index
  // ix_meters_itemcode must exist.
  if (IsPg()) {
    EXPECT_EQ(
        Value("select collation_name from information_schema.columns where table_schema=current_schema() "
              "and table_name='meters' and column_name='code'")
            .toString(),
        "C");
    EXPECT_EQ(Value("select count(0) from pg_indexes where schemaname=current_schema() and "
                    "indexname='ix_meters_itemcode'")
                  .toInt(),
              1);
  } else {
    EXPECT_EQ(Value("select count(0) from sqlite_master where name='ix_meters_itemcode'").toInt(), 1);
  }
  QStringList order;
  RMeter m;
  ASSERT_TRUE(TMeterSet::LoadDocument(5, m));  // "10"
  order << m.Code;
  while (TMeterSet::FindNextByCode(m.Code, 2, false, m, m.Id)) order << m.Code;
  // Byte order puts digits before uppercase before lowercase, and '-' (0x2D) before '1' (0x31), so
  // "A-2" precedes "A1".
  EXPECT_EQ(order, QStringList({"10", "9", "A-2", "A1", "B", "a0"}));
}
