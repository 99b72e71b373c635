/*
 * Adds fee items, meters and charges to the register estate for the statistics tests, and reads
 * result tables back by key. SetUp returns early after a skipped or failed base setup, then writes
 * four items and three meters. AddBillLine, AddReading and AddShare write charges with explicit
 * Ids, and Pay writes a new receipt with one line pointing at a charge. The static readers search
 * a TDataTable's stored rows by a key column and return cells, counts or cent sums. RowOf is the
 * lookup behind Amount and Text.
 */
#include "statsfixture.h"

#include "data/tdatatable.h"
#include "data/tmoney.h"

void StatsFixture::SetUp() {
  RegisterFixture::SetUp();
  if (IsSkipped() || HasFatalFailure()) return;
  AddItem(1, QStringLiteral("物业费"), 3);
  AddItem(2, QStringLiteral("水费"), 2);
  AddItem(3, QStringLiteral("电费"), 2);
  AddItem(4, QStringLiteral("停车费"), 1);
  // Room meters have a null share style. Meter 61 has no room and share style 1, and AddShare puts
  // its readings on it.
  Db().Execute("insert into meters(Id, Code, ItemId, RoomId, ShareStyleId)values(60, 'S60', 2, 10, null)");
  Db().Execute("insert into meters(Id, Code, ItemId, RoomId, ShareStyleId)values(62, 'S62', 2, 30, null)");
  Db().Execute("insert into meters(Id, Code, ItemId, RoomId, ShareStyleId)values(61, 'G61', 3, null, 1)");
}

void StatsFixture::AddItem(int id, const QString& name, int kindId) {
  // Every item gets price 1, one period and fine rate 0; only Id, name and kind differ between
  // items.
  Db().Execute(
      "insert into fareitems(Id, Name, KindId, Price, Periods, FineRate)values(:Id, :Name, :KindId, 1, 1, 0)",
      {MakeParam("Id", id), MakeParam("Name", name), MakeParam("KindId", kindId)});
}

void StatsFixture::AddBillLine(int dlId, int roomId, const QVariant& itemId, double fund,
                               const QVariant& billTime) {
  Db().Execute(
      "insert into farebill(Id, Code, FareId, Billman, BillTime)values(:Id, :Code, :FareId, 'li', :BillTime)",
      {MakeParam("Id", dlId), MakeParam("Code", QStringLiteral("FY1303%1").arg(dlId, 4, 10, QChar('0'))),
       MakeParam("FareId", itemId), MakeParam("BillTime", billTime)});
  // MastId equals dlId, which links the line to the bill written just above.
  Db().Execute(
      "insert into faredls(dlId, MastId, RoomId, Price, Fund)values(:dlId, :dlId, :RoomId, 1, :Fund)",
      {MakeParam("dlId", dlId), MakeParam("RoomId", roomId), MakeParam("Fund", fund)});
}

void StatsFixture::AddReading(int id, int meterId, double fund, const QVariant& readTime) {
  // Every reading goes from 0 to 10 (use 10, price 1); only fund and read time differ.
  Db().Execute(
      "insert into meterpos(Id, MeterId, PrePos, ThePos, UsePos, Price, Fund, Readman, ReadTime)"
      "values(:Id, :MeterId, 0, 10, 10, 1, :Fund, 'wang', :ReadTime)",
      {MakeParam("Id", id), MakeParam("MeterId", meterId), MakeParam("Fund", fund),
       MakeParam("ReadTime", readTime)});
}

void StatsFixture::AddShare(int id, int roomId, double fund, const QVariant& readTime) {
  // The share's reading is written first, on meter 61 with fund 100 and Id share + 1000; for
  // example, share 5 gets reading 1005. The share row then points at that reading.
  AddReading(id + 1000, 61, 100, readTime);
  Db().Execute(
      "insert into meterposhare(Id, PosId, RoomId, QtyShare, FundShare)values(:Id, :PosId, :RoomId, 1, "
      ":Fund)",
      {MakeParam("Id", id), MakeParam("PosId", id + 1000), MakeParam("RoomId", roomId),
       MakeParam("Fund", fund)});
}

void StatsFixture::Pay(TKind kind, int chargeId) {
  // Receipt Ids count up from 1 for each fixture object, and the receipt line takes the same Id.
  const int id = ++m_receiptLine;
  Db().Execute(
      "insert into receipt(Id, Code, RoomId, Bizdate, Billman)values(:Id, :Code, 0, :Bizdate, 'zhang')",
      {MakeParam("Id", id), MakeParam("Code", QStringLiteral("FK1303%1").arg(id, 4, 10, QChar('0'))),
       MakeParam("Bizdate", At(2013, 3, 20))});
  // Exactly one of FaredlId, PosId and PoshareId carries the charge Id; the other two are written
  // as 0. Every receipt gets the same fixed business date.
  Db().Execute(
      "insert into receiptdls(dlId, MastId, FaredlId, PosId, PoshareId, Finefund)values(:Id, :Id, :F, :P, "
      ":S, "
      "0)",
      {MakeParam("Id", id), MakeParam("F", kind == Bill ? chargeId : 0),
       MakeParam("P", kind == Reading ? chargeId : 0), MakeParam("S", kind == Share ? chargeId : 0)});
}

int StatsFixture::RowOf(const TDataTable& table, const QString& keyField, int key) {
  const int c = table.FieldIndex(keyField);
  // An unknown column gives -1, the same result as a missing row.
  if (c < 0) return -1;
  // Null cells are skipped because toInt would read them as 0 and match key 0.
  for (int r = 0; r < table.StorageRowCount(); ++r)
    if (!table.StorageCell(r, c).isNull() && table.StorageCell(r, c).toInt() == key) return r;
  return -1;
}

int StatsFixture::RowsWith(const TDataTable& table, const QString& keyField, int key) {
  const int c = table.FieldIndex(keyField);
  int n = 0;
  // A missing column (c < 0) ends the loop at once, and the count is 0.
  for (int r = 0; c >= 0 && r < table.StorageRowCount(); ++r)
    if (!table.StorageCell(r, c).isNull() && table.StorageCell(r, c).toInt() == key) ++n;
  return n;
}

std::optional<double> StatsFixture::Amount(const TDataTable& table, const QString& keyField, int key,
                                           const QString& field) {
  const int r = RowOf(table, keyField, key);
  const int c = table.FieldIndex(field);
  // A null cell gives nullopt instead of 0, so a test can tell an empty amount from a zero one.
  if (r < 0 || c < 0 || table.StorageCell(r, c).isNull()) return std::nullopt;
  return table.StorageCell(r, c).toDouble();
}

QVariant StatsFixture::Text(const TDataTable& table, const QString& keyField, int key, const QString& field) {
  const int r = RowOf(table, keyField, key);
  const int c = table.FieldIndex(field);
  // A missing row or column gives an empty QVariant. A null cell is returned as it is.
  if (r < 0 || c < 0) return {};
  return table.StorageCell(r, c);
}

qint64 StatsFixture::RowsCents(const TDataTable& table, const QString& keyField, const QString& field) {
  const int k = table.FieldIndex(keyField);
  const int c = table.FieldIndex(field);
  qint64 sum = 0;
  // Rows whose key reads as 0 are left out, including a null key. Each amount goes through
  // MoneyCents before it is added, so the sum is built from integers rather than by adding
  // doubles.
  for (int r = 0; r < table.StorageRowCount(); ++r)
    if (table.StorageCell(r, k).toInt() != 0 && !table.StorageCell(r, c).isNull())
      sum += MoneyCents(table.StorageCell(r, c).toDouble());
  return sum;
}

qint64 StatsFixture::Cents(const std::optional<double>& amount) {
  // An absent amount counts as 0 cents.
  return amount ? MoneyCents(*amount) : 0;
}
