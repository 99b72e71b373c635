/*
 * Builds on the register fixture with three fee items and two meters under fixed keys, then logs
 * in an operator. Tests add charges with AddBillLine, AddReading and AddShare. They pay them
 * either with StoreReceipt or by building an RReceipt from DuesOf. Every helper writes rows
 * straight through SQL with named parameters, so the keys a test picks must not collide. The
 * current operator is shared state: LogIn and TearDown both clear it, so rights and limits never
 * carry from one test into the next.
 */
#include "duesfixture.h"

#include "bizs/tfarequery.h"
#include "office/toperator.h"

void DuesFixture::SetUp() {
  RegisterFixture::SetUp();
  // The base SetUp may skip the test when no PostgreSQL server is set, or fail; inserting after
  // that would run without a usable database.
  if (IsSkipped() || HasFatalFailure()) return;
  const struct {
    int Id;
    const char* Name;
    int Kind;
    // Rate is written to FineRate; item 3 gets a rate of zero.
    double Rate;
  } items[] = {{1, "物业费", 3, 0.003}, {2, "水费", 2, 0.001}, {3, "电费", 2, 0}};
  // Every item gets Price 1 and Periods 1; only Id, name, kind and fine rate differ.
  for (const auto& i : items)
    Db().Execute(
        "insert into fareitems(Id, Name, KindId, Price, Periods, FineRate)values(:Id, :Name, :KindId, 1, 1, "
        ":FineRate)",
        {MakeParam("Id", i.Id), MakeParam("Name", QString::fromUtf8(i.Name)), MakeParam("KindId", i.Kind),
         MakeParam("FineRate", i.Rate)});
  // AddReading hard-codes meter 60, which has room 10 and no share style; AddShare hard-codes
  // meter 61, which has no room and share style 1.
  Db().Execute("insert into meters(Id, Code, ItemId, RoomId, ShareStyleId)values(60, 'S60', 2, 10, null)");
  Db().Execute("insert into meters(Id, Code, ItemId, RoomId, ShareStyleId)values(61, 'G61', 3, null, 1)");
  // Uses the default counter rights and a discount limit of 100.
  LogIn("zhang");
}

void DuesFixture::TearDown() {
  CurrentOperator().Clear();
  RegisterFixture::TearDown();
}

void DuesFixture::LogIn(const QString& login, const QString& rights, const QVariant& limit) {
  // Clearing first resets any operator field that is not set below.
  CurrentOperator().Clear();
  CurrentOperator().LoginId = login;
  CurrentOperator().Rights = rights;
  CurrentOperator().DiscountLimit = limit;
}

QString DuesFixture::CounterRights() {
  QString text;
  // Each right is wrapped in its own commas, so rights 5 and 7 give ",5,,7," and every number is
  // delimited on both sides.
  for (int right : Rights::CounterRights()) text += QStringLiteral(",%1,").arg(right);
  return text;
}

void DuesFixture::AddBillLine(int dlId, int roomId, double fund, const QVariant& payline,
                              const QDateTime& billTime) {
  // The code is padded to four digits, so dlId 7 gives "FY13030007". The bill takes the same key
  // as its line, and the line's MastId below is also dlId, so each line has a bill of its own.
  Db().Execute(
      "insert into farebill(Id, Code, FareId, Billman, BillTime)values(:Id, :Code, 1, 'li', :BillTime)",
      {MakeParam("Id", dlId), MakeParam("Code", QStringLiteral("FY1303%1").arg(dlId, 4, 10, QChar('0'))),
       MakeParam("BillTime", billTime)});
  // Price and the January 2013 period are fixed; only room, fund and payline vary.
  Db().Execute(
      "insert into faredls(dlId, MastId, RoomId, Price, Fund, Posdate1, Posdate2, Payline)values(:dlId, "
      ":dlId, "
      ":RoomId, 1, :Fund, :P1, :P2, :Payline)",
      {MakeParam("dlId", dlId), MakeParam("RoomId", roomId), MakeParam("Fund", fund),
       MakeParam("P1", At(2013, 1, 1)), MakeParam("P2", At(2013, 1, 31)), MakeParam("Payline", payline)});
}

void DuesFixture::AddReading(int id, double fund, const QVariant& payline, double usePos,
                             const QDateTime& readTime) {
  // PrePos is 0, so ThePos and UsePos both equal usePos. The fund is taken as given and is not
  // computed from usePos × 2.
  Db().Execute(
      "insert into meterpos(Id, MeterId, PrePos, ThePos, UsePos, Price, Fund, Readman, ReadTime, Payline)"
      "values(:Id, 60, 0, :UsePos, :UsePos, 2, :Fund, 'wang', :ReadTime, :Payline)",
      {MakeParam("Id", id), MakeParam("UsePos", usePos), MakeParam("Fund", fund),
       MakeParam("ReadTime", readTime), MakeParam("Payline", payline)});
}

void DuesFixture::AddShare(int shareId, int roomId, double fund, const QVariant& payline, double qty) {
  // The reading's key is the share key plus 1000, so share 5 uses reading 1005; AddReading keys in
  // a test must avoid those values.
  const int pos = shareId + 1000;
  // The public reading is always 10 units at 0.5 with fund 5; only the share's quantity and fund
  // come from the caller.
  Db().Execute(
      "insert into meterpos(Id, MeterId, PrePos, ThePos, UsePos, Price, Fund, Readman, ReadTime, Payline)"
      "values(:Id, 61, 0, 10, 10, 0.5, 5, 'wang', :ReadTime, :Payline)",
      {MakeParam("Id", pos), MakeParam("ReadTime", At(2013, 3, 3, 9)), MakeParam("Payline", payline)});
  Db().Execute(
      "insert into meterposhare(Id, PosId, RoomId, QtyShare, FundShare)values(:Id, :PosId, :RoomId, :Qty, "
      ":Fund)",
      {MakeParam("Id", shareId), MakeParam("PosId", pos), MakeParam("RoomId", roomId), MakeParam("Qty", qty),
       MakeParam("Fund", fund)});
}

void DuesFixture::StoreReceipt(int id, int roomId, const QList<QPair<int, int>>& charges, double finefund,
                               const QString& maker) {
  Db().Execute(
      "insert into receipt(Id, Code, RoomId, Bizdate, Billman)values(:Id, :Code, :RoomId, :Bizdate, "
      ":Billman)",
      {MakeParam("Id", id), MakeParam("Code", QStringLiteral("FK1303%1").arg(id, 4, 10, QChar('0'))),
       MakeParam("RoomId", roomId), MakeParam("Bizdate", At(2013, 3, 20)), MakeParam("Billman", maker)});
  // The kind chooses which of FaredlId, PosId or PoshareId holds the charge id, and the other two
  // are 0. A kind outside 0–2 leaves all three at 0.
  for (const auto& [kind, charge] : charges) {
    // The key is read again for each charge, so lines inserted in this loop take successive keys.
    // The same finefund goes on every line.
    const int dl = Value("select max(dlId) from receiptdls").toInt() + 1;
    Db().Execute(
        "insert into receiptdls(dlId, MastId, FaredlId, PosId, PoshareId, Finefund)values(:dlId, :MastId, "
        ":F, "
        ":P, :S, :Finefund)",
        {MakeParam("dlId", dl), MakeParam("MastId", id), MakeParam("F", kind == 0 ? charge : 0),
         MakeParam("P", kind == 1 ? charge : 0), MakeParam("S", kind == 2 ? charge : 0),
         MakeParam("Finefund", finefund)});
  }
}

RReceiptdls DuesFixture::DuesOf(int roomId) {
  TFareQuery q;
  // The filter is reset before it is narrowed to this room's unpaid charges.
  q.Where()->Reset();
  q.Where()->SetValue("RoomId", roomId);
  q.Where()->SetValue("IsPaid", false);
  // A negative result from Open yields an empty list rather than partial lines.
  if (q.Open() < 0) return {};
  return q.DueLines();
}

RReceipt DuesFixture::Receipt(int roomId, const RReceiptdls& lines, double received) {
  RReceipt r;
  r.RoomId = roomId;
  // This is the same business date that StoreReceipt writes.
  r.Bizdate = At(2013, 3, 20);
  // Only room, date, paid amount and lines are set; every other receipt field keeps its default.
  r.Payfund = received;
  r.Lines = lines;
  return r;
}
