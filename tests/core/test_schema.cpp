/*
 * Checks the database schema on each engine the suite runs with. It covers the tables, columns,
 * fixed rows and indexes a new database starts with, and checks that the multi-join union queries
 * for dues and receipt lines return the expected rows over a small estate. The version tests
 * rebuild a first-release database and fill it with clashing document codes. TSchemaUpgrade must
 * then raise it to the program's version, renumber the later duplicates, log them and enforce
 * unique codes from then on, while a database newer than the program is refused and left as it
 * was. SchemaTest gives every test Db(), Exec and LoadEstate, and queries run through TRecordSet,
 * whose Open returns the row count the tests compare.
 */
#include <gtest/gtest.h>

#include <QFile>
#include "data/eylerror.h"
#include "data/recordconventions.h"
#include "data/tcustomwhere.h"
#include "data/terrorlog.h"
#include "data/trecordset.h"
#include "data/tschema.h"
#include "data/tschemaupgrade.h"
#include "enginefixture.h"
#include "homefolder.h"
#include "office/tpicklistset.h"

namespace {

// Adds two helpers to the engine fixture: Exec runs one statement on the fixture's database, and
// LoadEstate inserts the estate below; the row counts in the union tests assume these are the only
// bill, reading and receipt rows.
class SchemaTest : public TEngineTest {
 protected:
  // Goes straight to Db().Execute, so a refused statement surfaces as the exception (EYlError,
  // EDatabaseError) that the tests expect.
  void Exec(const QString& sql) { Db().Execute(sql); }

  // A small estate: two rooms, one bill with two lines, a room-meter reading, a public-meter
  // reading shared by both rooms, and a receipt paying the first bill line.
  void LoadEstate() {
    const char* rows[] = {
        "insert into community(Id, Name)values(1, '阳光小区')",
        "insert into houses(Id, Name, CommunityId)values(1, '1号楼', 1)",
        "insert into rooms(Id, Name, HouseId, UnitNo, BuildArea, UseArea)values(1, '101', 1, '1', 88.5, 70)",
        "insert into rooms(Id, Name, HouseId, UnitNo, BuildArea, UseArea)values(2, '102', 1, '1', 90, 72)",
        "insert into rooms(Id, Name, HouseId)values(3, '999', 77)",
        "insert into checkins(Id, RoomId, Name, Linktel)values(1, 1, '张三', '123')",
        "insert into fareitems(Id, Name, KindId, Price, Periods, FineRate)values(1, '物业费', 3, 1.2, 1, "
        "0.003)",
        "insert into fareitems(Id, Name, KindId, Price, Periods, FineRate)values(2, '水费', 2, 3.5, 1, 0)",
        "insert into meters(Id, Code, ItemId, RoomId)values(1, 'M1', 2, 1)",
        "insert into meters(Id, Code, ItemId, ShareStyleId)values(2, 'P1', 2, 1)",
        "insert into farebill(Id, Code, FareId, Billman)values(1, 'FY13030001', 1, 'sa')",
        "insert into faredls(dlId, MastId, RoomId, Price, Fund)values(1, 1, 1, 1.2, 106.2)",
        "insert into faredls(dlId, MastId, RoomId, Price, Fund)values(2, 1, 2, 1.2, 108)",
        "insert into meterpos(Id, MeterId, PrePos, ThePos, UsePos, Price, Fund, Readman)values(1, 1, 0, 10, "
        "10, "
        "3.5, 35, 'sa')",
        "insert into meterpos(Id, MeterId, PrePos, ThePos, UsePos, Price, Fund, Readman)values(2, 2, 0, 20, "
        "20, "
        "3.5, 70, 'sa')",
        "insert into meterposhare(Id, PosId, RoomId, QtyShare, FundShare)values(1, 2, 1, 10, 35)",
        "insert into meterposhare(Id, PosId, RoomId, QtyShare, FundShare)values(2, 2, 2, 10, 35)",
        "insert into receipt(Id, Code, RoomId, Farefund)values(1, 'FK13030001', 1, 106.2)",
        "insert into receiptdls(dlId, MastId, FaredlId, PosId, PoshareId, Finefund)values(1, 1, 1, 0, 0, "
        "0.5)",
        "insert into receiptdls(dlId, MastId, FaredlId, PosId, PoshareId, Finefund)values(2, 1, 0, 1, 0, 0)",
        "insert into receiptdls(dlId, MastId, FaredlId, PosId, PoshareId, Finefund)values(3, 1, 0, 0, 2, 0)",
    };
    // The ids are written explicitly so later statements and assertions can refer to rows by
    // number.
    for (const char* r : rows) Exec(QString::fromUtf8(r));
  }
};
// Each TEST_P below runs once for every parameter this macro registers; IsPg() lets a test choose
// engine-specific SQL.
YL_ENGINE_SUITE(SchemaTest);

TEST_P(SchemaTest, EveryTableWithItsColumnsAndFixedRows) {
  EXPECT_TRUE(TSchema::Exists(Db()));
  const QStringList tables = TSchema::ExistingTables(Db());
  // Every name TSchema declares must exist; extra tables in the database do not fail the check.
  for (const QString& t : TSchema::TableNames()) EXPECT_TRUE(tables.contains(t)) << t.toStdString();

  TRecordSet rs;
  // The table is empty, so Open returns 0 rows, yet its columns are still known; a non-negative
  // FieldIndex counts as found.
  ASSERT_EQ(rs.Open(QStringLiteral("select * from receiptdls")), 0);
  for (const char* col : {"dlId", "MastId", "FaredlId", "PosId", "PoshareId", "Finefund"})
    EXPECT_GE(rs.FieldIndex(QString::fromLatin1(col)), 0) << col;

  ASSERT_EQ(rs.Open(QStringLiteral("select * from farekinds order by Id")), 5);
  // The cursor advances together with id, so row n of the ordered result must carry Id n; the
  // MultiPrice flag is set on row 2 alone.
  for (int id = 1; id <= 5; ++id, rs.Next()) {
    EXPECT_EQ(rs.FieldByName("Id").AsInteger(), id);
    EXPECT_FALSE(rs.FieldByName("Name").AsString().isEmpty());
    EXPECT_EQ(rs.FieldByName("MultiPrice").AsBoolean(), id == 2) << "only the metered method has tiers";
  }
  ASSERT_EQ(rs.Open(QStringLiteral("select * from sharestyle order by Id")), 3);
  EXPECT_EQ(rs.FieldByName("Name").AsString(), QStringLiteral("平均分摊"));
  // backup, Password, Key, Label and List are bracketed because they clash with SQL words; the
  // dialect turns brackets into quoted names on each engine.
  EXPECT_EQ(rs.Open(QStringLiteral("select * from [backup]")), 1);
  ASSERT_EQ(rs.Open(QStringLiteral("select LoginId, [Password] from operator")), 1);
  EXPECT_EQ(rs.Fields(0).AsString(), QStringLiteral("sa"));
  EXPECT_TRUE(rs.Fields(1).IsNull()) << "sa has no password until its first login";
  // The one pick list a new database starts with: the payment methods of the cashier's desk.
  EXPECT_EQ(rs.Open(QStringLiteral("select [Key], [Label], [List] from options")), 1);
  // The Key of the only options row is the key that ReadItems is then asked for.
  EXPECT_EQ(rs.Fields(0).AsInteger(), 5);
  EXPECT_EQ(TPickListSet::ReadItems(5), QStringList({"现金", "刷卡", "转账", "微信", "支付宝", "其他"}));
}

TEST_P(SchemaTest, KeysAreUniqueAndLinkIdsAreAssignedByTheDatabase) {
  Exec(QStringLiteral("insert into community(Id, Name)values(1, 'a')"));
  // Community ids come from the caller, so a repeated id is refused.
  EXPECT_THROW(Exec(QStringLiteral("insert into community(Id, Name)values(1, 'b')")), EYlError);
  // Link rows are inserted without an Id, and the database must fill in a positive one for each of
  // the two rows.
  Exec(QStringLiteral("insert into link(GroupId, Title)values(1, 'a')"));
  Exec(QStringLiteral("insert into link(GroupId, Title)values(1, 'b')"));
  TRecordSet rs;
  ASSERT_EQ(rs.Open(QStringLiteral("select Id from link order by Id")), 2);
  EXPECT_GT(rs.Fields(0).AsInteger(), 0);
  rs.Next();
  EXPECT_GT(rs.Fields(0).AsInteger(), 0);
}

TEST_P(SchemaTest, EveryReferenceColumnIsIndexed) {
  TRecordSet rs;
  // The catalogue differs per engine: pg_indexes limited to the current schema on PostgreSQL,
  // sqlite_master rows of type index on SQLite.
  const QString sql =
      IsPg() ? QStringLiteral("select indexname from pg_indexes where schemaname=current_schema()")
             : QStringLiteral("select name from sqlite_master where type='index'");
  rs.Open(sql);
  // FieldDef(0).Name is indexname or name depending on the query above; all index names are joined
  // by commas and each expected name is then looked up as a substring.
  const QString names = rs.JoinColumn(rs.FieldDef(0).Name, QStringLiteral(","));
  for (const char* ix :
       {"ix_houses_communityid", "ix_rooms_houseid", "ix_faredls_mastid", "ix_faredls_roomid",
        "ix_receiptdls_mastid", "ix_meterposhare_posid", "ix_meters_roomid", "ux_receiptdls_faredlid",
        "ux_receiptdls_posid", "ux_receiptdls_poshareid"})
    EXPECT_TRUE(names.contains(QString::fromLatin1(ix))) << ix;
}

// The dues union over bill lines, readings and shares runs unchanged on both engines.
TEST_P(SchemaTest, DuesUnionRunsOnBothEngines) {
  LoadEstate();
  // There are three parts: bill lines, readings of room meters (t.RoomId not null) and shares of
  // public-meter readings (t.RoomId is null), each joined to room, house, community, tenant and
  // any receipt line paying it. The placeholders are replaced by hand, so the first part, which
  // has no where of its own, takes ' where' and the other two take ' and'.
  const QString sql = QStringLiteral(
      "SELECT r.Name as RoomNo, r.UnitNo, h.Name as HouseName, u.Name as CommunityName, l.Name as Dwellman, "
      "l.Linktel as Dwelltel, c.Bizdate as Paydate, w.dlId as FaredlId, 0 as PosId, 0 as PoshareId, m.Name "
      "as "
      "FareName, m.Periods as FarePeriod, m.Finerate, w.Price, 0 as UsePos, w.Fund as Farefund, w.Posdate1, "
      "w.Posdate2, w.Payline, b.Billman, e.Finefund FROM ((((((((faredls AS w left join farebill b on "
      "b.Id=w.MastId)  left join fareitems m on m.Id=b.FareId)  left join rooms r on r.Id=w.RoomId)  left "
      "join "
      "houses h on h.Id=r.HouseId)  left join community u on u.Id=h.CommunityId)  left join checkins l on "
      "l.RoomId=r.Id)  left join receiptdls e on e.FaredlId=w.dlId)  left join receipt c on c.Id=e.MastId) "
      "%where1  union all  select r.Name, r.UnitNo, h.Name, u.Name, l.Name, l.Linktel, c.Bizdate,  0, p.Id "
      "as "
      "PosId, 0, m.Name, m.Periods, m.Finerate, p.Price, p.UsePos, p.Fund, null, p.ReadTime, p.Payline, "
      "p.Readman, null  from ((((((((meterpos p left join meters t on t.Id=p.MeterId)  left join fareitems m "
      "on "
      "m.Id=t.ItemId)  left join rooms r on r.Id=t.RoomId)  left join houses h on h.Id=r.HouseId)  left join "
      "community u on u.Id=h.CommunityId)  left join checkins l on l.RoomId=r.Id)  left join receiptdls e on "
      "e.PosId=p.Id)  left join receipt c on c.Id=e.MastId)  where (not t.RoomId is null) %where2  union all "
      " "
      "select r.Name, r.UnitNo, h.Name, u.Name, l.Name, l.Linktel, c.Bizdate,  0, 0, p.Id, m.Name+'分摊', "
      "m.Periods, m.Finerate, o.Price, p.QtyShare, p.FundShare, null, o.ReadTime, o.Payline, o.Readman, null "
      " "
      "from (((((((((meterposhare p left join meterpos o on o.Id=p.PosId)  left join meters t on "
      "t.Id=o.MeterId)  left join fareitems m on m.Id=t.ItemId)  left join rooms r on r.Id=p.RoomId)  left "
      "join "
      "houses h on h.Id=r.HouseId)  left join community u on u.Id=h.CommunityId)  left join checkins l on "
      "l.RoomId=r.Id)  left join receiptdls e on e.PoshareId=p.Id)  left join receipt c on c.Id=e.MastId)  "
      "where (t.RoomId is null) %where3 ");

  struct TCase {
    const char* Name;
    const char* Where1;
    const char* Where2;
    const char* Where3;
    int Rows;
  };
  const TCase cases[] = {
      {"everything", "", "", "", 5},
      {"unpaid only", " where (e.dlId is null)", " and (e.dlId is null)", " and (e.dlId is null)", 2},
      {"room 101", " where r.Id=1", " and r.Id=1", " and r.Id=1", 3},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Each case starts from a fresh copy of the template because replace changes the string in
    // place.
    QString s = sql;
    s.replace("%where1", c.Where1).replace("%where2", c.Where2).replace("%where3", c.Where3);
    TRecordSet rs;
    ASSERT_EQ(rs.Open(s), c.Rows) << Msgs().LastText().toStdString();
  }
  TRecordSet rs;
  QString s = sql;
  s.replace("%where1", " where r.Id=2").replace("%where2", " and r.Id=2").replace("%where3", " and r.Id=2");
  ASSERT_EQ(rs.Open(s), 2);
  ASSERT_TRUE(rs.Locate("PoshareId", 2));
  EXPECT_EQ(rs.FieldByName("FareName").AsString(), QStringLiteral("水费分摊"));
  EXPECT_DOUBLE_EQ(rs.FieldByName("Farefund").AsFloat(), 35);
  EXPECT_EQ(rs.FieldByName("CommunityName").AsString(), QStringLiteral("阳光小区"));
  ASSERT_TRUE(rs.Locate("FaredlId", 2));
  EXPECT_TRUE(rs.FieldByName("Paydate").IsNull()) << "bill line 2 is unpaid";
}

TEST_P(SchemaTest, ReceiptLinesUnionRunsOnBothEngines) {
  LoadEstate();
  QString sql = QStringLiteral(
      "SELECT d.dlId, d.MastId, d.FaredlId, d.PosId, d.PoshareId, d.Finefund, m.Name as FareName, k.Name as "
      "Farekind, m.Periods as FarePeriod, w.Price, 0 as UsePos, w.Fund as Farefund, w.Posdate1, w.Posdate2, "
      "w.Payline, b.Billman FROM ((((receiptdls AS d left JOIN faredls AS w ON d.FaredlId=w.dlId)  left join "
      "farebill b on b.Id=w.MastId)  left join fareitems m on m.Id=b.FareId)  left join farekinds k on "
      "k.Id=m.KindId) where (d.FaredlId>0) and d.MastId=%MastId  union all  select d.dlId, d.MastId, "
      "d.FaredlId, d.PosId, d.PoshareId, d.Finefund, m.Name, k.Name, m.Periods, p.Price, p.UsePos, p.Fund, "
      "null, p.ReadTime, p.Payline, p.Readman  from ((((receiptdls d left join meterpos p on p.Id=d.PosId)  "
      "left join meters t on t.Id=p.MeterId)  left join fareitems m on m.Id=t.ItemId)  left join farekinds k "
      "on "
      "k.Id=m.KindId)  where (d.PosId>0) and d.MastId=%MastId  union all  select d.dlId, d.MastId, "
      "d.FaredlId, "
      "d.PosId, d.PoshareId, d.Finefund, m.Name+'分摊', k.Name, m.Periods, o.Price, p.QtyShare, p.FundShare, "
      "null, o.ReadTime, o.Payline, o.Readman  from (((((receiptdls d left join meterposhare p on "
      "p.Id=d.PoshareId)  left join meterpos o on o.Id=p.PosId)  left join meters t on t.Id=o.MeterId)  left "
      "join fareitems m on m.Id=t.ItemId)  left join farekinds k on k.Id=m.KindId)  where (d.PoshareId>0) "
      "and "
      "d.MastId=%MastId order by d.dlId");
  sql.replace("%MastId", "1");
  TRecordSet rs;
  // Declares kinds and labels for five result columns before Open; the check below reads four of
  // them by name.
  rs.AddField(TFieldKind::Integer, "dlId", -1, false, QString());
  rs.AddField(TFieldKind::WideText, "FareName", 50, true, QStringLiteral("费用名称"));
  rs.AddField(TFieldKind::Float, "Farefund", -1, true, QStringLiteral("应缴费用"));
  rs.AddField(TFieldKind::Float, "UsePos", -1, true, QStringLiteral("用量"));
  rs.AddField(TFieldKind::DateTime, "Posdate1", -1, true, QStringLiteral("起收日期"));
  ASSERT_EQ(rs.Open(sql), 3) << Msgs().LastText().toStdString();
  QStringList got;
  // arg(double) uses the g format, so 106.2 and 35 print as they are written in the expected list.
  for (rs.First(); !rs.Eof(); rs.Next())
    got << QStringLiteral("%1 %2 %3 %4")
               .arg(rs.FieldByName("dlId").AsInteger())
               .arg(rs.FieldByName("FareName").AsString())
               .arg(rs.FieldByName("Farefund").AsFloat())
               .arg(rs.FieldByName("UsePos").AsFloat());
  EXPECT_EQ(got, QStringList({QStringLiteral("1 物业费 106.2 0"), QStringLiteral("2 水费 35 10"),
                              QStringLiteral("3 水费分摊 35 10")}));
}

TEST_P(SchemaTest, RoomWithoutBuildingStillListsWithEmptyNames) {
  LoadEstate();
  TRecordSet rs;
  // Room 3's house 77 is missing, so both left joins produce null names; the room must still
  // appear as the last of the three rows.
  ASSERT_EQ(
      rs.Open(QStringLiteral("select r.*, h.Name as HouseName, c.Name as CommunityName from ((rooms r left "
                             "join houses h on h.Id=r.HouseId) left join community c on c.Id=h.CommunityId) "
                             "order by r.Id")),
      3);
  rs.Last();
  EXPECT_EQ(rs.FieldByName("Name").AsString(), QStringLiteral("999"));
  // AsString of the null joined name gives an empty QString.
  EXPECT_EQ(rs.FieldByName("HouseName").AsString(), QString());
  EXPECT_EQ(rs.FieldByName("CommunityName").AsString(), QString());
}

// Replaces the test database with one as the first release created it: its tables and indexes,
// no version table, no unique document codes.
void RecreateFirstRelease(TDatabase& db) {
  // Names starting with sqlite_ are reserved to SQLite and are skipped; PostgreSQL has no table
  // with that prefix, so there the loop drops every table.
  for (const QString& t : TSchema::ExistingTables(db))
    if (!t.startsWith(QLatin1String("sqlite_"))) db.Execute(QStringLiteral("drop table %1").arg(t));
  for (const QString& sql : TSchema::CreateStatements(db.Engine())) db.Execute(sql);
  // Cached statements were prepared against the dropped tables, so the cache is emptied before new
  // statements run.
  db.ClearStatementCache();
}

TEST_P(SchemaTest, NewDatabaseIsAtTheProgramsVersion) {
  // A database made by the current program is already at ProgramVersion, so Upgrade below succeeds
  // with nothing to do.
  EXPECT_EQ(TSchemaUpgrade::DatabaseVersion(Db()), TSchemaUpgrade::ProgramVersion());
  // Version 1 is the first release, so the program must be past it for the upgrade tests to mean
  // anything.
  EXPECT_GE(TSchemaUpgrade::ProgramVersion(), 2);
  QString message;
  EXPECT_TRUE(TSchemaUpgrade::Upgrade(Db(), &message)) << message.toStdString();
  Exec("insert into receipt(Id, Code)values(1, 'FK13030001')");
  // Receipt codes are already unique in a new database, so a second insert with the same code is
  // refused.
  EXPECT_THROW(Exec("insert into receipt(Id, Code)values(2, 'FK13030001')"), EDatabaseError);
}

// A database of the first release is brought up at connect: its data stays, codes that two
// workstations once gave twice are told apart (and logged), and the database refuses a repeated
// code from then on.
TEST_P(SchemaTest, OlderDatabaseIsUpgradedWithItsDataIntact) {
  THomeFolder home;
  RecreateFirstRelease(Db());
  LoadEstate();
  // Receipts 2 and 3 share a code and bill 2 repeats bill 1's code; receipts 4 and 5 have no code
  // at all, and those two nulls must not count as a clash.
  Exec("insert into receipt(Id, Code, RoomId, Farefund)values(2, 'FK13030002', 2, 50)");
  Exec("insert into receipt(Id, Code, RoomId, Farefund)values(3, 'FK13030002', 1, 60)");
  Exec("insert into farebill(Id, Code, FareId)values(2, 'FY13030001', 2)");
  Exec("insert into receipt(Id, RoomId)values(4, 1)");  // no code yet
  Exec("insert into receipt(Id, RoomId)values(5, 1)");
  // A database without the version table reads as version 1.
  EXPECT_EQ(TSchemaUpgrade::DatabaseVersion(Db()), 1);

  QString message;
  ASSERT_TRUE(TSchemaUpgrade::Upgrade(Db(), &message)) << message.toStdString();
  EXPECT_EQ(TSchemaUpgrade::DatabaseVersion(Db()), TSchemaUpgrade::ProgramVersion());

  TRecordSet rs;
  ASSERT_EQ(rs.Open("select Id, Code, Farefund from receipt order by Id"), 5);
  // Receipts 1 and 2 keep their codes, receipts 4 and 5 stay without one, and their null Farefund
  // reads back as 0 through AsFloat.
  const QStringList expected = {"1:FK13030001:106.2", "2:FK13030002:50", "3:FK13030003:60", "4::0", "5::0"};
  QStringList got;
  for (rs.First(); !rs.Eof(); rs.Next())
    got << QStringLiteral("%1:%2:%3")
               .arg(rs.Fields(0).AsInteger())
               .arg(rs.Fields(1).AsString())
               .arg(rs.Fields(2).AsFloat());
  EXPECT_EQ(got, expected) << "the later duplicate takes the next free code";
  // Bill 2's repeated FY13030001 likewise becomes FY13030002.
  ASSERT_EQ(rs.Open("select Code from farebill order by Id"), 2);
  EXPECT_EQ(rs.Fields(0).AsString(), "FY13030001");
  rs.Next();
  EXPECT_EQ(rs.Fields(0).AsString(), "FY13030002");
  // The receipt lines and meter shares from LoadEstate keep their counts through the upgrade.
  EXPECT_EQ(rs.Open("select dlId from receiptdls"), 3);
  EXPECT_EQ(rs.Open("select Id from meterposhare"), 2);

  // Each renumbering is written to the error log as 'table Id=n: old -> new'.
  QFile log(ErrorLogPath());
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  const QString logged = QString::fromUtf8(log.readAll());
  EXPECT_TRUE(logged.contains("receipt Id=3: FK13030002 -> FK13030003")) << logged.toStdString();

  // Both codes are now held by rows (receipt 2 and bill 2), so inserting either again must be
  // refused as a unique violation.
  for (const char* sql : {"insert into receipt(Id, Code)values(9, 'FK13030002')",
                          "insert into farebill(Id, Code)values(9, 'FY13030002')"}) {
    SCOPED_TRACE(sql);
    try {
      Exec(QString::fromLatin1(sql));
      ADD_FAILURE() << "a repeated code was stored";
    } catch (const EDatabaseError& e) {
      // An exception of another type is not caught here and fails the test on its own.
      EXPECT_TRUE(e.IsUniqueViolation());
    }
  }
  // Upgrading again finds nothing to do.
  EXPECT_TRUE(TSchemaUpgrade::Upgrade(Db(), &message));
  EXPECT_EQ(TSchemaUpgrade::DatabaseVersion(Db()), TSchemaUpgrade::ProgramVersion());
}

TEST_P(SchemaTest, NewerDatabaseIsRefusedUntouched) {
  // A schemaversion row naming a version past the program's makes Upgrade return false with a
  // message holding that number; the version and the receipt inserted before must both stay as
  // they were.
  const int newer = TSchemaUpgrade::ProgramVersion() + 1;
  Exec(QStringLiteral("update schemaversion set Version=%1").arg(newer));
  Exec("insert into receipt(Id, Code)values(1, 'FK13030001')");
  QString message;
  EXPECT_FALSE(TSchemaUpgrade::Upgrade(Db(), &message));
  EXPECT_TRUE(message.contains(QStringLiteral("较新版本"))) << message.toStdString();
  EXPECT_TRUE(message.contains(QString::number(newer)));
  EXPECT_EQ(TSchemaUpgrade::DatabaseVersion(Db()), newer);
  TRecordSet rs;
  EXPECT_EQ(rs.Open("select Id from receipt"), 1);
}

}  // namespace
