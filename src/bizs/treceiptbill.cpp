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
#include "data/trecordset.h"
#include "office/toperator.h"

namespace {

// A charge the save may not take: raised inside the transaction, which then rolls back.
class EChargeRefused : public EYlError {
 public:
  using EYlError::EYlError;
};

// A receipt over table receipt: the room, the maker and the making time are written by the first
// save only; later saves are the maker's, while the receipt is not audited.
const TRecordDesc<RReceipt>& ReceiptDesc() {
  static const TRecordDesc<RReceipt> d = [] {
    TRecordDesc<RReceipt> d("receipt");
    d.Key(&RReceipt::Id);
    d.Text(&RReceipt::Code, "Code", 50);
    d.Int(&RReceipt::RoomId, "RoomId").Insert();
    d.Date(&RReceipt::Bizdate, "Bizdate");
    d.Real(&RReceipt::Farefund, "Farefund").Money();
    d.Real(&RReceipt::Finefund, "Finefund").Money();
    d.Real(&RReceipt::Disfund, "Disfund").Money();
    d.Real(&RReceipt::Payfund, "Payfund").Money();
    d.Real(&RReceipt::Retfund, "Retfund").Money();
    d.Text(&RReceipt::Billman, "Billman", 50).Insert();
    d.Date(&RReceipt::BillTime, "BillTime").Insert();
    d.Text(&RReceipt::Notes, "Notes", 50);
    d.Text(&RReceipt::Paykind, "Paykind", 50);
    d.Text(&RReceipt::CommunityName, "CommunityName", 50).Joined();
    d.Text(&RReceipt::HouseName, "HouseName", 50).Joined();
    d.Text(&RReceipt::UnitNo, "UnitNo", 50).Joined();
    d.Text(&RReceipt::RoomNo, "RoomNo", 50).Joined();
    d.Text(&RReceipt::Dwellman, "Dwellman", 50).Joined();
    d.Text(&RReceipt::Dwelltel, "Dwelltel", 50).Joined();
    d.Text(&RReceipt::Checkman, "Checkman", 50).Joined();
    d.Date(&RReceipt::CheckTime, "CheckTime").Joined();
    d.Guard(QString::fromLatin1(TDocumentRules::OwnerCondition));
    return d;
  }();
  return d;
}

const TDocumentStatements& Statements() {
  static const TDocumentStatements doc =
      DescribedDocument(ReceiptDesc(), TReceiptdlSet::Desc(), QStringLiteral("MastId"));
  return doc;
}

// The maker's guard of an update or a delete.
TDBParameters OwnerParams(const QString& login) {
  return {MakeParam("Billman", login)};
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
    const int ids[3] = {ValueOr(l.FaredlId, 0), ValueOr(l.PosId, 0), ValueOr(l.PoshareId, 0)};
    const int kind = ids[0] > 0 ? 0 : ids[1] > 0 ? 1 : ids[2] > 0 ? 2 : -1;
    if (kind < 0 || seen[kind].contains(ids[kind])) RefuseChanged();
    seen[kind].insert(ids[kind], l.Farefund.Cents());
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

// The amounts a receipt stores, from its lines, counted to the cent.
struct TReceiptAmounts {
  TCents Fare;
  TCents Fine;
  TCents Due;       // fare and late fees
  TCents Discount;  // null: none was set
  TCents Received;
  TCents Payable() const { return Due - Discount; }
};

TReceiptAmounts AmountsOf(const RReceipt& r) {
  TReceiptAmounts a;
  a.Fare = TCents::FromCents(0);
  a.Fine = TCents::FromCents(0);
  for (const RReceiptdl& l : r.Lines) {
    a.Fare += l.Farefund;
    a.Fine += l.Finefund;
  }
  a.Due = a.Fare + a.Fine;
  a.Discount = r.Disfund;
  a.Received = r.Payfund + TCents::FromCents(0);  // null counts 0
  return a;
}

// Why the receipt cannot be stored by the current operator, or "": a room, lines, a discount
// within what is due and within the operator's limit, enough received, the right to collect.
QString Refusal(const RReceipt& r, const TReceiptAmounts& a) {
  if (ValueOr(r.RoomId, 0) <= 0) return QStringLiteral("请先选择房号/住户.");
  if (r.Lines.isEmpty()) return QStringLiteral("没有选择要收取的费用.");
  const TCents discount = a.Discount + TCents::FromCents(0);
  if (discount.Cents() < 0 || discount > a.Due) return TReceiptBill::DiscountRefusal(a.Due.ToDouble());
  const TOperator& op = CurrentOperator();
  QString why;
  if (r.Id == 0 && !op.Permits(Rights::Collect, &why)) return why;
  if (discount.Cents() > 0) {
    // The operator's own limit, a share of what is due; without the right nothing may be given.
    if (!op.Permits(Rights::Discount, &why)) return why;
    const TCents cap = TCents::FromDouble(op.DiscountCap(a.Due.ToDouble()));
    if (discount > cap) return TReceiptBill::DiscountRefusal(cap.ToDouble());
  }
  if (a.Received < a.Payable())
    return QStringLiteral("实收金额%1少于应收金额%2, 不能收款.")
        .arg(MoneyText(a.Received.ToDouble()), MoneyText(a.Payable().ToDouble()));
  return {};
}

// The receipt as it is stored: its totals from the lines, the change whenever something was
// tendered; the discount stays null when none was set. A new receipt is the operator's.
RReceipt Stored(const RReceipt& r, const TReceiptAmounts& a, const QString& login) {
  RReceipt work = r;
  work.Farefund = a.Fare;
  work.Finefund = a.Fine;
  work.Payfund = a.Received;
  work.Disfund = a.Discount;
  work.Retfund = a.Received - a.Payable();
  if (work.Id == 0) work.Billman = login;
  return work;
}

// The binding of the receipt's save: the code and the making time belong to the first save,
// inside its transaction; later saves are guarded by the maker.
TDocumentBinding Binding(RReceipt& work, const QString& login) {
  TDocumentBinding b = BindDocument(
      Statements(), ReceiptDesc(), work, TReceiptdlSet::Desc(), work.Lines,
      [login](TDBParameters& p, bool isNew) {
        if (!isNew) p += OwnerParams(login);
      },
      [&work](bool isNew) {
        if (!isNew) return;
        work.Code = NextCode(QStringLiteral("receipt"), QStringLiteral("FK"));
        work.BillTime = BusinessNow();
      });
  // A line stores 0, not null, for the two kinds of charge it does not pay: the charge columns
  // have always been written so, and reports count on "> 0".
  b.LineParams = [lineParams = b.LineParams, &work](int i) {
    TDBParameters p = lineParams(i);
    const RReceiptdl& l = work.Lines.at(i);
    for (TDBParameter& x : p) {
      if (x.Name == u"FaredlId") x.Value = ValueOr(l.FaredlId, 0);
      if (x.Name == u"PosId") x.Value = ValueOr(l.PosId, 0);
      if (x.Name == u"PoshareId") x.Value = ValueOr(l.PoshareId, 0);
    }
    return p;
  };
  b.UpdateFailMessage = [&work, login] {
    return TDocumentRules(TDocumentRules::TKind::Receipt).UpdateRefusal(work.Id, login);
  };
  b.Guard = [&work] { LockCharges(work.Lines, work.Id); };
  return b;
}

}  // namespace

QVariant TReceiptBill::Change(double total, const QVariant& discount, double received) {
  if (IsNullValue(discount)) return {};
  return TCents::FromDouble(received) - (TCents::FromDouble(total) - TCents::FromVariant(discount));
}

bool TReceiptBill::DiscountAllowed(double limit, double discount) {
  return TCents::FromDouble(discount) <= TCents::FromDouble(limit);
}

QString TReceiptBill::DiscountRefusal(double limit) {
  return QStringLiteral("\r\n不能超出优惠权限%1\t").arg(MoneyText(limit));
}

bool TReceiptBill::Save(RReceipt& r, QString* message, bool* chargesChanged) {
  QString dummy;
  QString& msg = message ? *message : dummy;
  msg.clear();
  if (chargesChanged) *chargesChanged = false;

  const TReceiptAmounts amounts = AmountsOf(r);
  msg = Refusal(r, amounts);
  if (!msg.isEmpty()) return false;
  RReceipt work = Stored(r, amounts, CurrentOperator().LoginId);
  TDocumentBinding b = Binding(work, CurrentOperator().LoginId);
  try {
    if (!SaveDocument(Statements(), b, &msg)) return false;
  } catch (const EChargeRefused& e) {
    msg = e.Message();
    if (chargesChanged) *chargesChanged = true;
    return false;
  }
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
  ReceiptDesc().LoadByName(rs, out);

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
  out.Lines = TReceiptdlSet::Desc().LoadAll(rs);
  for (RReceiptdl& l : out.Lines) {
    l.MastId = id;
    // A line that stored no late fee (its charge was paid in time) shows 0.
    if (l.Finefund.isNull()) l.Finefund = 0.0;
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
  try {
    // Lines and receipt go together, under the maker's guard; the copy kept for the day-end
    // report is written first, in the same transaction.
    const auto keepCopy = [id, &login] {
      TReceiptDeletions::Record(TheDatabase(), id, login, login, BusinessNow());
    };
    if (DeleteDocument(Statements(), id, keepCopy, OwnerParams(login))) return true;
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
  const bool audit = rs.Fields(1).IsNull();
  const QString login = CurrentOperator().LoginId;
  if (!audit && rs.Fields(0).AsString() != login) {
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
