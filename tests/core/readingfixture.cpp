/*
 * Builds the meter-reading test data on top of the register estate and provides helpers that write
 * readings, shares and receipt lines with explicit keys. SetUp runs the base setup first and
 * returns early if it was skipped or failed. It then gives the current operator rights, adds
 * metered item 2, fixes room areas, creates meters and links public meter 64 to rooms 10, 11 and
 * 12. RunOnSecond opens a second connection on its first call and keeps it; TearDown resets it
 * before the base teardown runs.
 */
#include "readingfixture.h"

#include "office/toperator.h"

void ReadingFixture::SetUp() {
  RegisterFixture::SetUp();
  // Without this return, a skipped engine or a failed base setup would be followed by inserts into
  // a database that was never prepared.
  if (IsSkipped() || HasFatalFailure()) return;
  // The reader holds the right to enter readings and share public ones.
  CurrentOperator().Clear();
  CurrentOperator().Rights = QStringLiteral(",1007,");
  Db().Execute("insert into fareitems(Id, Name, KindId, Price, Periods)values(2, '水费', 2, 3.0, 1)");
  // The three share rooms get different usable areas (60, 0 and null) so that tests can cover a
  // normal, a zero and a missing value.
  Db().Execute("update rooms set BuildArea=80, UseArea=60 where Id=10");
  Db().Execute("update rooms set BuildArea=100, UseArea=0 where Id=11");
  Db().Execute("update rooms set BuildArea=120, UseArea=null where Id=12");
  AddMeter(60, "W-01", 10, 3, 1, 1);
  AddMeter(61, "W-02", 20, 4, 1, 1);
  AddMeter(62, "W-03", 30, 5, 2, 1);
  // Public meters pass an empty QVariant for the room.
  AddMeter(64, "G1", QVariant(), 3, 1, 2);
  AddMeter(65, "G2", QVariant(), 5, 2, 1);
  // Share rows take Ids 70, 71 and 72, for rooms 10, 11 and 12 in loop order.
  int share = 70;
  for (int room : {10, 11, 12})
    Db().Execute("insert into metershares(Id, MeterId, RoomId)values(:Id, 64, :RoomId)",
                 {MakeParam("Id", share++), MakeParam("RoomId", room)});
}

void ReadingFixture::TearDown() {
  // The peer connection is released before RegisterFixture::TearDown runs.
  m_peer.reset();
  CurrentOperator().Clear();
  RegisterFixture::TearDown();
}

void ReadingFixture::AddMeter(int id, const QString& code, const QVariant& roomId, const QVariant& houseId,
                              const QVariant& communityId, int shareStyle) {
  Db().Execute(
      "insert into meters(Id, Code, ItemId, RoomId, HouseId, CommunityId, ShareStyleId)"
      "values(:Id, :Code, 2, :RoomId, :HouseId, :CommunityId, :ShareStyleId)",
      {MakeParam("Id", id), MakeParam("Code", code), MakeParam("RoomId", roomId),
       MakeParam("HouseId", houseId), MakeParam("CommunityId", communityId),
       MakeParam("ShareStyleId", shareStyle)});
}

void ReadingFixture::AddReading(int id, int meterId, double pre, double the, const QDate& day,
                                const QString& readman) {
  // UsePos and Fund are derived here at the fixed price 3; for example, pre 10 and the 25 give
  // UsePos 15 and Fund 45. Payline is one month after ReadTime, and both are at midnight.
  Db().Execute(
      "insert into meterpos(Id, MeterId, PrePos, ThePos, UsePos, Price, Fund, Readman, ReadTime, Payline)"
      "values(:Id, :MeterId, :PrePos, :ThePos, :UsePos, 3, :Fund, :Readman, :ReadTime, :Payline)",
      {MakeParam("Id", id), MakeParam("MeterId", meterId), MakeParam("PrePos", pre), MakeParam("ThePos", the),
       MakeParam("UsePos", the - pre), MakeParam("Fund", 3 * (the - pre)), MakeParam("Readman", readman),
       MakeParam("ReadTime", QDateTime(day, QTime(0, 0))),
       MakeParam("Payline", QDateTime(day.addMonths(1), QTime(0, 0)))});
}

void ReadingFixture::AddShare(int id, int posId, int roomId, double qty, double fund) {
  Db().Execute(
      "insert into meterposhare(Id, PosId, RoomId, QtyShare, FundShare)values(:Id, :PosId, :RoomId, :Q, :F)",
      {MakeParam("Id", id), MakeParam("PosId", posId), MakeParam("RoomId", roomId), MakeParam("Q", qty),
       MakeParam("F", fund)});
}

void ReadingFixture::PayReading(int dlId, int posId) {
  // Both pay helpers attach their line to receipt 1 (MastId 1). Neither one writes the receipt
  // row.
  Db().Execute("insert into receiptdls(dlId, MastId, PosId)values(:dlId, 1, :PosId)",
               {MakeParam("dlId", dlId), MakeParam("PosId", posId)});
}

void ReadingFixture::PayShare(int dlId, int shareId) {
  Db().Execute("insert into receiptdls(dlId, MastId, PoshareId)values(:dlId, 1, :PoshareId)",
               {MakeParam("dlId", dlId), MakeParam("PoshareId", shareId)});
}

void ReadingFixture::RunOnSecond(const QString& sql) {
  // The connection is created on the first call and reused after that. If ConnectPeer fails,
  // ASSERT_TRUE returns from this method before Execute.
  if (!m_peer) {
    m_peer = std::make_unique<TDatabase>();
    ASSERT_TRUE(ConnectPeer(*m_peer));
  }
  m_peer->Execute(sql);
}
