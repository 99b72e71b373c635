/*
 * Copies a receipt into table receiptdel just before it is deleted. Record works on the caller's
 * database and transaction, so the copy commits or rolls back with the delete. It first locks the
 * receipt row through the maker-and-unaudited guard, then reads the row and inserts the copy. Its
 * three amounts and the amount received are stored as whole cents.
 */
#include "bizs/treceiptdeletions.h"

#include "data/eylerror.h"
#include "data/tdatabase.h"
#include "data/tmoney.h"
#include "data/trecordset.h"

bool TReceiptDeletions::Record(TDatabase& db, int receiptId, const QString& maker, const QString& deleteman,
                               const QDateTime& when) {
  // The no-op update locks the row and checks the guard in one statement. The count is 1 only
  // while the row exists, still has this maker and has no CheckTime. On any other count nothing
  // has been written yet.
  if (db.ExecuteCount(
          QStringLiteral("update receipt set Billman=Billman where Id=:Id and Billman=:Billman and "
                         "CheckTime is null"),
          {MakeParam("Id", receiptId), MakeParam("Billman", maker)}) != 1)
    return false;
  TRecordSet rs;
  // The guard has just matched the row, so a failed read here throws instead of returning false.
  if (rs.Open(QStringLiteral("select Code, RoomId, Bizdate, Farefund, Finefund, Disfund, Paykind, Billman, "
                             "BillTime from receipt where Id=:Id"),
              {MakeParam("Id", receiptId)}) < 1)
    throw EDatabaseError(QStringLiteral("无法读取收款单"));
  // Converted to cents once, so the sum below is exact.
  const qint64 fare = MoneyCents(rs.FieldByName("Farefund").AsFloat());
  const qint64 fine = MoneyCents(rs.FieldByName("Finefund").AsFloat());
  const qint64 discount = MoneyCents(rs.FieldByName("Disfund").AsFloat());
  // Received is derived as fare plus late fee minus discount, not read from Payfund. For example,
  // 120.00 + 3.50 − 10.00 gives 12000 + 350 − 1000 = 11350 cents.
  db.Execute(QStringLiteral(
                 "insert into receiptdel(ReceiptId, Code, RoomId, Bizdate, Farefund, Finefund, "
                 "Disfund, Received, Paykind, Billman, BillTime, Deleteman, DeleteTime)values(:ReceiptId, "
                 ":Code, :RoomId, :Bizdate, :Farefund, :Finefund, :Disfund, :Received, :Paykind, "
                 ":Billman, :BillTime, :Deleteman, :DeleteTime)"),
             {MakeParam("ReceiptId", receiptId), MakeParam("Code", rs.FieldByName("Code").AsString()),
              MakeParam("RoomId", rs.FieldByName("RoomId").Value()),
              MakeParam("Bizdate", rs.FieldByName("Bizdate").Value()), MakeParam("Farefund", fare),
              MakeParam("Finefund", fine), MakeParam("Disfund", discount),
              MakeParam("Received", fare + fine - discount),
              MakeParam("Paykind", rs.FieldByName("Paykind").AsString()),
              MakeParam("Billman", rs.FieldByName("Billman").AsString()),
              MakeParam("BillTime", rs.FieldByName("BillTime").Value()), MakeParam("Deleteman", deleteman),
              MakeParam("DeleteTime", when)});
  return true;
}
