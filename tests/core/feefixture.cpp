/*
 * Adds fee items, price tiers, meters and meter shares with explicit keys on top of the register
 * fixture. The operator gets three rights directly rather than through a login helper. Further
 * helpers insert readings, install a trigger that makes deletes on a table fail, and read back the
 * sorted keys that match a condition. TearDown clears the operator before the base teardown.
 */
#include "feefixture.h"

#include <QSqlError>
#include <QSqlQuery>

#include "data/trecordset.h"
#include "office/toperator.h"

void FeeFixture::SetUp() {
  RegisterFixture::SetUp();
  // When the base SetUp skipped or failed there is no database to write to.
  if (IsSkipped() || HasFatalFailure()) return;
  CurrentOperator().Clear();
  CurrentOperator().Rights = QStringLiteral(",1006,,1007,,1008,");
  AddItem(1, QStringLiteral("物业管理费"), 3, 1.5);
  AddItem(2, QStringLiteral("水费"), 2, 3.0);
  AddItem(3, QStringLiteral("电费"), 2, 0.6);
  AddItem(4, QStringLiteral("垃圾清运费"), 1, 10);
  // Item 5 is stored with a null price.
  AddItem(5, QStringLiteral("车位费"), 5, QVariant());
  // Both tiers belong to item 2 and meet at 10: [0,10] at 2.5 and [10,30] at 3.5.
  AddTier(7, 2, 0, 10, 2.5);
  AddTier(8, 2, 10, 30, 3.5);
  AddMeter(60, "9", 2, 10);
  AddMeter(61, "10", 2, 11);
  // Meters 61 and 62 share the code "10".
  AddMeter(62, "10", 2, 12);
  AddMeter(63, "11", 2, 13);
  // Meter 64 has no room, house 3, community 1 and share style 2; the three shares give it rooms
  // 10, 11 and 12.
  AddMeter(64, "G1", 2, QVariant(), 3, 1, 2);
  AddShare(70, 64, 10);
  AddShare(71, 64, 11);
  AddShare(72, 64, 12);
  AddMeter(65, "1", 3, 10);
}

void FeeFixture::TearDown() {
  CurrentOperator().Clear();
  RegisterFixture::TearDown();
}

// Every item gets Periods 1 and FineRate 0.001.
void FeeFixture::AddItem(int id, const QString& name, int kind, const QVariant& price) {
  Db().Execute(
      "insert into fareitems(Id, Name, KindId, Price, Periods, FineRate)values(:Id, :Name, :KindId, "
      ":Price, 1, 0.001)",
      {MakeParam("Id", id), MakeParam("Name", name), MakeParam("KindId", kind), MakeParam("Price", price)});
}

void FeeFixture::AddTier(int id, int itemId, const QVariant& a, const QVariant& b, const QVariant& price) {
  Db().Execute(
      "insert into fareprices(Id, ItemId, PosA, PosB, Price)values(:Id, :ItemId, :PosA, :PosB, :Price)",
      {MakeParam("Id", id), MakeParam("ItemId", itemId), MakeParam("PosA", a), MakeParam("PosB", b),
       MakeParam("Price", price)});
}

void FeeFixture::AddMeter(int id, const QString& code, int itemId, const QVariant& roomId,
                          const QVariant& houseId, const QVariant& communityId, const QVariant& shareStyle) {
  // UnitNo is always "1", and the defaults put meters in house 3 of community 1.
  Db().Execute(
      "insert into meters(Id, Code, ItemId, RoomId, HouseId, CommunityId, UnitNo, ShareStyleId)values(:Id, "
      ":Code, "
      ":ItemId, :RoomId, :HouseId, :CommunityId, :UnitNo, :ShareStyleId)",
      {MakeParam("Id", id), MakeParam("Code", code), MakeParam("ItemId", itemId), MakeParam("RoomId", roomId),
       MakeParam("HouseId", houseId), MakeParam("CommunityId", communityId), MakeParam("UnitNo", "1"),
       MakeParam("ShareStyleId", shareStyle)});
}

void FeeFixture::AddShare(int id, int meterId, int roomId) {
  Db().Execute("insert into metershares(Id, MeterId, RoomId)values(:Id, :MeterId, :RoomId)",
               {MakeParam("Id", id), MakeParam("MeterId", meterId), MakeParam("RoomId", roomId)});
}

void FeeFixture::AddReading(int id, int meterId) {
  // The reading is fixed at 0 to 12 at price 2.5, so its fund is 12 × 2.5 = 30.
  Db().Execute(
      "insert into meterpos(Id, MeterId, PrePos, ThePos, UsePos, Price, Fund)values(:Id, :MeterId, 0, "
      "12, 12, 2.5, 30)",
      {MakeParam("Id", id), MakeParam("MeterId", meterId)});
}

void FeeFixture::RefuseDeletes(const QString& table) {
  // Runs on the raw connection so that a failure's text reaches the assertion.
  QSqlQuery q(Db().Connection());
  // PostgreSQL needs a trigger function and then a trigger, while SQLite raises inside the trigger
  // body. The names are fixed, so a second call in one test fails at create.
  if (IsPg()) {
    ASSERT_TRUE(
        q.exec(QStringLiteral("create function refuse_delete() returns trigger language plpgsql as "
                              "$$ begin raise exception 'delete refused'; end $$")))
        << q.lastError().text().toStdString();
    ASSERT_TRUE(q.exec(QStringLiteral("create trigger refuse_delete before delete on %1 for each row execute "
                                      "function refuse_delete()")
                           .arg(table)))
        << q.lastError().text().toStdString();
  } else {
    ASSERT_TRUE(q.exec(QStringLiteral("create trigger refuse_delete before delete on %1 begin select "
                                      "raise(abort, 'delete refused'); end")
                           .arg(table)))
        << q.lastError().text().toStdString();
  }
  // Cached statements are dropped, so later ones are prepared against the changed schema.
  Db().ClearStatementCache();
}

QList<int> FeeFixture::Keys(const QString& table, const QString& condition) {
  TRecordSet rs;
  QList<int> out;
  // Table and condition are pasted into the SQL text. A failed open returns an empty list.
  if (rs.Open(QStringLiteral("select Id from %1 where %2 order by Id").arg(table, condition)) < 0) return out;
  for (rs.First(); !rs.Eof(); rs.Next()) out << rs.Fields(0).AsInteger();
  return out;
}
