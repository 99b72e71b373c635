#include "bizs/treceiptbill.h"

#include <QHash>
#include <algorithm>

#include "bizs/documentrules.h"
#include "bizs/treceiptdeletions.h"
#include "bizs/treceiptdlset.h"
#include "data/eylerror.h"
#include "data/recordconventions.h"
#include "data/tclock.h"
#include "data/tdatabase.h"
#include "data/tmoney.h"
#include "data/toperator.h"
#include "data/trecordset.h"

namespace {

// A charge the save may not take: raised inside the transaction, which then rolls back.
class EChargeRefused : public EYlError {
 public:
  using EYlError::EYlError;
};

const TDocumentStatements& Statements() {
  static const TDocumentStatements doc = [] {
    TDocumentStatements d;
    d.MasterTable = QStringLiteral("receipt");
    d.MasterInsert = QStringLiteral(
        "insert into receipt(Code,RoomId,Bizdate, Farefund, Finefund, Disfund, Payfund, Retfund, Billman, "
        "BillTime, [Notes], Paykind, Id)values(:Code,:RoomId,:Bizdate,:Farefund,:Finefund,:Disfund,:Payfund,"
        ":Retfund, :Billman, :BillTime, :Notes, :Paykind, :Id)");
    d.MasterUpdate = QStringLiteral(
        "update receipt set Code=:Code, "
        "Bizdate=:Bizdate,Farefund=:Farefund,Finefund=:Finefund,Disfund=:Disfund,Payfund=:Payfund,Retfund=:"
        "Retfund, [Notes]=:Notes, Paykind=:Paykind where Id=:Id and Billman=:Billman and CheckTime is null");
    d.DetailTable = QStringLiteral("receiptdls");
    d.DetailKey = QStringLiteral("dlId");
    d.LinkColumn = QStringLiteral("MastId");
    d.DetailInsert = QStringLiteral(
        "insert into receiptdls(MastId, FaredlId, PosId, PoshareId, Finefund, dlId)values(:MastId,:FaredlId, "
        ":PosId, :PoshareId, :Finefund,:dlId)");
    d.DetailUpdate = QStringLiteral(
        "update receiptdls set MastId=:MastId, FaredlId=:FaredlId, PosId=:PosId, PoshareId=:PoshareId, "
        "Finefund=:Finefund where dlId=:dlId");
    return d;
  }();
  return doc;
}

// The tables of the three kinds of charge: key column, amount column and the receipt line column
// that points at a charge of the kind.
struct TChargeTable {
  const char* Table;
  const char* Key;
  const char* Amount;
  const char* LineColumn;
};
constexpr TChargeTable ChargeTables[3] = {
    {"faredls", "dlId", "Fund", "FaredlId"},
    {"meterpos", "Id", "Fund", "PosId"},
    {"meterposhare", "Id", "FundShare", "PoshareId"},
};

// Keys per statement: far below every engine's limit on bound values.
constexpr int ChunkSize = 256;

int Positive(const QVariant& v) {
  return v.isNull() ? 0 : v.toInt();
}

[[noreturn]] void RefuseChanged() {
  throw EChargeRefused(QString::fromUtf8(TReceiptBill::ChargeChangedText));
}

// Locks and checks one group of charges of a kind with two statements: a no-op update of all of
// them, which must touch every one (a charge deleted meanwhile is missing), then one read of
// their amounts and of the lines of other receipts that pay them. The read runs after the lock,
// so on a server it sees what a receipt of another workstation committed while this one waited.
void LockChargeGroup(const TChargeTable& t, const QVector<int>& ids, const QHash<int, qint64>& seen,
                     int receiptId, bool* paidElsewhere) {
  TDatabase& db = TheDatabase();
  const QString table = QString::fromLatin1(t.Table);
  const QString key = QString::fromLatin1(t.Key);
  const QString amount = QString::fromLatin1(t.Amount);
  TDBParameters keys;
  const QString list = BindList(QStringLiteral("Id"), ids, &keys);
  if (db.ExecuteCount(QStringLiteral("update %1 set %2=%2 where %3 in %4").arg(table, amount, key, list),
                      keys) != ids.size())
    RefuseChanged();
  TDBParameters params = keys;
  params.append(MakeParam(QStringLiteral("MastId"), receiptId));
  TRecordSet& rs = SharedRecordSet();
  const QString sql =
      QStringLiteral(
          "select w.%2, w.%3, (select count(*) from receiptdls e where e.%4=w.%2 and e.MastId<>:MastId) "
          "from %1 w where w.%2 in %5")
          .arg(table, key, amount, QString::fromLatin1(t.LineColumn), list);
  const int found = rs.Open(sql, params);
  if (found < 0) throw EYlError(QStringLiteral("无法读取要收取的费用"));
  if (found != ids.size()) RefuseChanged();
  for (rs.First(); !rs.Eof(); rs.Next()) {
    if (MoneyCents(rs.Fields(1).AsFloat()) != seen.value(rs.Fields(0).AsInteger(), -1)) RefuseChanged();
    if (rs.Fields(2).AsInteger() > 0) *paidElsewhere = true;
  }
}

// Locks every charge of the receipt and checks it under the lock: it still exists with the amount
// the cashier saw (in cents), and no other receipt pays it. A receipt that lists one charge twice
// is refused like a changed one: the room is to be loaded again. The statements do not grow with
// the number of lines: two per kind of charge present (per 256 charges of a kind), keys in
// ascending order.
void LockCharges(const RReceiptdls& lines, int receiptId) {
  QHash<int, qint64> seen[3];
  for (const RReceiptdl& l : lines) {
    const int ids[3] = {Positive(l.FaredlId), Positive(l.PosId), Positive(l.PoshareId)};
    const int kind = ids[0] > 0 ? 0 : ids[1] > 0 ? 1 : ids[2] > 0 ? 2 : -1;
    if (kind < 0 || seen[kind].contains(ids[kind])) RefuseChanged();
    seen[kind].insert(ids[kind], MoneyCents(l.Farefund.toDouble()));
  }
  bool paidElsewhere = false;
  for (int kind = 0; kind < 3; ++kind) {
    QVector<int> ids = seen[kind].keys().toVector();
    std::sort(ids.begin(), ids.end());
    for (qsizetype from = 0; from < ids.size(); from += ChunkSize)
      LockChargeGroup(ChargeTables[kind], ids.mid(from, ChunkSize), seen[kind], receiptId, &paidElsewhere);
  }
  // A changed charge anywhere on the receipt is told first: the cashier then sees all of the
  // room's charges anew, the one paid elsewhere gone with them.
  if (paidElsewhere) throw EChargeRefused(QString::fromUtf8(TReceiptBill::ChargePaidText));
}

QString MoneyLabel(qint64 cents) {
  return MoneyText(double(cents) / 100.0);
}

}  // namespace

QVariant TReceiptBill::Change(double total, const QVariant& discount, double received) {
  if (discount.isNull() || !discount.isValid()) return {};
  const qint64 cents = MoneyCents(received) - (MoneyCents(total) - MoneyCents(discount.toDouble()));
  return double(cents) / 100.0;
}

bool TReceiptBill::DiscountAllowed(double limit, double discount) {
  return MoneyCents(discount) <= MoneyCents(limit);
}

QString TReceiptBill::DiscountRefusal(double limit) {
  return QStringLiteral("\r\n不能超出优惠权限%1\t").arg(MoneyText(limit));
}

bool TReceiptBill::Save(RReceipt& r, QString* message, bool* chargesChanged) {
  QString dummy;
  QString& msg = message ? *message : dummy;
  msg.clear();
  if (chargesChanged) *chargesChanged = false;

  // What is stored comes from the lines themselves, counted to the cent.
  qint64 fare = 0;
  qint64 fine = 0;
  for (const RReceiptdl& l : r.Lines) {
    fare += MoneyCents(l.Farefund.toDouble());
    fine += MoneyCents(l.Finefund.toDouble());
  }
  const qint64 due = fare + fine;
  const bool hasDiscount = r.Disfund.isValid() && !r.Disfund.isNull();
  const qint64 discount = hasDiscount ? MoneyCents(r.Disfund.toDouble()) : 0;
  const qint64 received = MoneyCents(r.Payfund.toDouble());
  if (Positive(r.RoomId) <= 0) {
    msg = QStringLiteral("请先选择房号/住户.");
    return false;
  }
  if (r.Lines.isEmpty()) {
    msg = QStringLiteral("没有选择要收取的费用.");
    return false;
  }
  if (discount < 0 || discount > due) {
    msg = DiscountRefusal(double(due) / 100.0);
    return false;
  }
  const TOperator& op = CurrentOperator();
  if (r.Id == 0 && !op.Permits(Rights::Collect, &msg)) return false;
  if (discount > 0) {
    // The operator's own limit, a share of what is due; without the right nothing may be given.
    if (!op.Permits(Rights::Discount, &msg)) return false;
    const qint64 cap = MoneyCents(op.DiscountCap(double(due) / 100.0));
    if (discount > cap) {
      msg = DiscountRefusal(double(cap) / 100.0);
      return false;
    }
  }
  if (received < due - discount) {
    msg = QStringLiteral("实收金额%1少于应收金额%2, 不能收款.")
              .arg(MoneyLabel(received), MoneyLabel(due - discount));
    return false;
  }

  RReceipt work = r;
  work.Farefund = double(fare) / 100.0;
  work.Finefund = double(fine) / 100.0;
  work.Payfund = double(received) / 100.0;
  work.Disfund = hasDiscount ? QVariant(double(discount) / 100.0) : QVariant();
  // The change is kept whenever something was tendered; the discount stays null when none was set.
  work.Retfund = double(received - (due - discount)) / 100.0;
  const QString login = CurrentOperator().LoginId;
  if (work.Id == 0) work.Billman = login;
  QVariant billTime = work.BillTime;
  QString code = work.Code;

  TDocumentBinding b;
  b.MasterKey = &work.Id;
  b.MasterParams = [&](bool isNew) {
    TDBParameters p{MakeParam("Bizdate", NullParam(work.Bizdate)),
                    MakeParam("Farefund", work.Farefund),
                    MakeParam("Finefund", work.Finefund),
                    MakeParam("Disfund", NullParam(work.Disfund)),
                    MakeParam("Payfund", work.Payfund),
                    MakeParam("Retfund", NullParam(work.Retfund)),
                    MakeParam("Notes", work.Notes),
                    MakeParam("Paykind", work.Paykind)};
    if (isNew) {
      code = NextCode(QStringLiteral("receipt"), QStringLiteral("FK"));
      billTime = BusinessNow();
      p.append(MakeParam("RoomId", work.RoomId));
      p.append(MakeParam("BillTime", billTime));
    }
    p.append(MakeParam("Code", code));
    p.append(MakeParam("Billman", isNew ? work.Billman : login));
    return p;
  };
  b.LineCount = int(work.Lines.size());
  b.LineKey = [&work](int i) -> int& { return work.Lines[i].dlId; };
  b.LineParams = [&work](int i) {
    const RReceiptdl& l = work.Lines.at(i);
    return TDBParameters{MakeParam("FaredlId", Positive(l.FaredlId)), MakeParam("PosId", Positive(l.PosId)),
                         MakeParam("PoshareId", Positive(l.PoshareId)),
                         MakeParam("Finefund", NullParam(l.Finefund))};
  };
  const TDocumentRules rules(TDocumentRules::TKind::Receipt);
  b.UpdateFailMessage = [&] { return rules.UpdateRefusal(work.Id, login); };
  b.Guard = [&] { LockCharges(work.Lines, work.Id); };

  try {
    if (!SaveDocument(Statements(), b, &msg)) return false;
  } catch (const EChargeRefused& e) {
    msg = e.Message();
    if (chargesChanged) *chargesChanged = true;
    return false;
  }
  work.Code = code;
  work.BillTime = billTime;
  for (RReceiptdl& l : work.Lines) l.MastId = work.Id;
  r = work;
  return true;
}

bool TReceiptBill::Load(int id, RReceipt& r) {
  TRecordSet& rs = SharedRecordSet();
  // The room's latest resident and owner rows, so that a room with several gives one row.
  if (rs.Open(
          QStringLiteral("select t.*, m.Name as CommunityName, h.Name as HouseName, r.UnitNo, r.Name as "
                         "RoomNo, n.Name as "
                         "Dwellman, n.Linktel as Dwelltel from ((((receipt t left join rooms r on "
                         "t.RoomId=r.Id)  left join "
                         "houses h on h.Id=r.HouseId)  left join community m on m.Id=h.CommunityId)  left "
                         "join checkins n "
                         "on n.Id=(select max(x.Id) from checkins x where x.RoomId=r.Id))  where t.Id=:Id"),
          {MakeParam("Id", id)}) < 1)
    return false;
  RReceipt out;
  out.Id = rs.FieldByName("Id").AsInteger();
  out.Code = rs.FieldByName("Code").AsString();
  out.RoomId = NullableInt(rs.FieldByName("RoomId"));
  out.RoomNo = rs.FieldByName("RoomNo").AsString();
  out.UnitNo = rs.FieldByName("UnitNo").AsString();
  out.HouseName = rs.FieldByName("HouseName").AsString();
  out.CommunityName = rs.FieldByName("CommunityName").AsString();
  out.Dwellman = rs.FieldByName("Dwellman").AsString();
  out.Dwelltel = rs.FieldByName("Dwelltel").AsString();
  out.Bizdate = NullableDate(rs.FieldByName("Bizdate"));
  out.Farefund = NullableFloat(rs.FieldByName("Farefund"));
  out.Finefund = NullableFloat(rs.FieldByName("Finefund"));
  out.Disfund = NullableFloat(rs.FieldByName("Disfund"));
  out.Payfund = NullableFloat(rs.FieldByName("Payfund"));
  out.Retfund = NullableFloat(rs.FieldByName("Retfund"));
  out.Billman = rs.FieldByName("Billman").AsString();
  out.BillTime = NullableDate(rs.FieldByName("BillTime"));
  out.Checkman = rs.FieldByName("Checkman").AsString();
  out.CheckTime = NullableDate(rs.FieldByName("CheckTime"));
  out.Notes = rs.FieldByName("Notes").AsString();
  out.Paykind = rs.FieldByName("Paykind").AsString();

  const QString lines = QStringLiteral(
      "SELECT d.dlId, d.MastId, d.FaredlId, d.PosId, d.PoshareId, d.Finefund, m.Name as FareName, k.Name as "
      "Farekind, m.Periods as FarePeriod, w.Price, 0 as UsePos, w.Fund as Farefund, w.Posdate1, w.Posdate2, "
      "w.Payline, b.Billman FROM ((((receiptdls AS d left JOIN faredls AS w ON d.FaredlId=w.dlId)  left join "
      "farebill b on b.Id=w.MastId)  left join fareitems m on m.Id=b.FareId)  left join farekinds k on "
      "k.Id=m.KindId) where (d.FaredlId>0) and d.MastId=:MastId1  union all  select d.dlId, d.MastId, "
      "d.FaredlId, d.PosId, d.PoshareId, d.Finefund, m.Name, k.Name, m.Periods, p.Price, p.UsePos, p.Fund, "
      "null, p.ReadTime, p.Payline, p.Readman  from ((((receiptdls d left join meterpos p on p.Id=d.PosId)  "
      "left join meters t on t.Id=p.MeterId)  left join fareitems m on m.Id=t.ItemId)  left join farekinds k "
      "on "
      "k.Id=m.KindId)  where (d.PosId>0) and d.MastId=:MastId2  union all  select d.dlId, d.MastId, "
      "d.FaredlId, d.PosId, d.PoshareId, d.Finefund, m.Name+'分摊', k.Name, m.Periods, o.Price, p.QtyShare, "
      "p.FundShare, null, o.ReadTime, o.Payline, o.Readman  from (((((receiptdls d left join meterposhare p "
      "on "
      "p.Id=d.PoshareId)  left join meterpos o on o.Id=p.PosId)  left join meters t on t.Id=o.MeterId)  left "
      "join fareitems m on m.Id=t.ItemId)  left join farekinds k on k.Id=m.KindId)  where (d.PoshareId>0) "
      "and "
      "d.MastId=:MastId3 order by 1");
  if (rs.Open(lines, {MakeParam("MastId1", id), MakeParam("MastId2", id), MakeParam("MastId3", id)}) < 0)
    return false;
  for (rs.First(); !rs.Eof(); rs.Next()) {
    RReceiptdl l;
    l.dlId = rs.FieldByName("dlId").AsInteger();
    l.MastId = rs.FieldByName("MastId").AsInteger();
    l.FaredlId = NullableInt(rs.FieldByName("FaredlId"));
    l.PosId = NullableInt(rs.FieldByName("PosId"));
    l.PoshareId = NullableInt(rs.FieldByName("PoshareId"));
    l.FareName = rs.FieldByName("FareName").AsString();
    l.Farekind = rs.FieldByName("Farekind").AsString();
    l.FarePeriod = rs.FieldByName("FarePeriod").AsInteger();
    l.Price = NullableFloat(rs.FieldByName("Price"));
    l.UsePos = NullableFloat(rs.FieldByName("UsePos"));
    l.Farefund = NullableFloat(rs.FieldByName("Farefund"));
    // A line that stored no late fee (its charge was paid in time) shows 0.
    l.Finefund = rs.FieldByName("Finefund").AsFloat();
    l.Posdate1 = NullableDate(rs.FieldByName("Posdate1"));
    l.Posdate2 = NullableDate(rs.FieldByName("Posdate2"));
    l.Payline = NullableDate(rs.FieldByName("Payline"));
    l.Billman = rs.FieldByName("Billman").AsString();
    out.Lines.append(l);
  }
  r = out;
  return true;
}

bool TReceiptBill::Delete(int id, QString* message) {
  QString dummy;
  QString& msg = message ? *message : dummy;
  msg.clear();
  if (!CurrentOperator().Permits(Rights::DeleteReceipt, &msg)) return false;
  const QString login = CurrentOperator().LoginId;
  TDatabase& db = TheDatabase();
  try {
    TTransaction tx(db);
    // The copy kept for the day-end report is written in the same transaction as the delete.
    TReceiptDeletions::Record(db, id, login, login, BusinessNow());
    db.Execute(QStringLiteral("delete from receiptdls where MastId=:Id"), {MakeParam("Id", id)});
    if (db.ExecuteCount(
            QStringLiteral("delete from receipt where Id=:Id and Billman=:Billman and CheckTime is null"),
            {MakeParam("Id", id), MakeParam("Billman", login)}) == 1) {
      tx.Commit();
      return true;
    }
  } catch (const EYlError& e) {
    msg = e.Message();
    return false;
  }
  msg = TDocumentRules(TDocumentRules::TKind::Receipt).DeleteRefusal(id, login);
  return false;
}

bool TReceiptBill::ToggleAudit(int id, QString* message) {
  QString dummy;
  QString& msg = message ? *message : dummy;
  msg.clear();
  if (!CurrentOperator().Permits(Rights::AuditReceipt, &msg)) return false;
  TRecordSet& rs = SharedRecordSet();
  if (rs.Open(QStringLiteral("select Checkman, CheckTime from receipt where Id=:Id"), {MakeParam("Id", id)}) <
      1) {
    msg = QStringLiteral("单据已经被删除.");
    return false;
  }
  const bool audit = rs.FieldByName("CheckTime").IsNull();
  const QString login = CurrentOperator().LoginId;
  if (!audit && rs.FieldByName("Checkman").AsString() != login) {
    msg = TDocumentRules::WithdrawRefusal();
    return false;
  }
  return TDocumentRules(TDocumentRules::TKind::Receipt).SetAudit(id, audit, login, nullptr, nullptr, &msg);
}

QString TReceiptBill::LastPaykind(const QString& login) {
  TRecordSet& rs = SharedRecordSet();
  if (rs.Open(QStringLiteral("select Paykind from receipt where Id=(select max(Id) from receipt where "
                             "Billman=:Billman)"),
              {MakeParam("Billman", login)}) < 1)
    return {};
  return rs.Fields(0).AsString();
}

int TReceiptBill::PriorId(int id) {
  return ::PriorId(QStringLiteral("receipt"), id);
}

int TReceiptBill::NextId(int id) {
  return ::NextId(QStringLiteral("receipt"), id);
}
