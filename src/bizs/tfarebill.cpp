/*
 * Makes, loads, saves, deletes and audits fee bills: a farebill header with its faredls lines.
 * Lines are made either for a whole set of rooms by Generate or one room at a time by AddRoomLine,
 * and in both cases BillPeriod computes each line's dates from the fee item's cycle. Save binds
 * the header and lines to the described statements. A guard runs inside the transaction: it
 * serialises saves of one fee item, refuses changes to lines already on a receipt, and refuses a
 * second line for the same room and start day. After a successful save the bill is reloaded, so it
 * carries its stored keys. The methods share the in-memory header, the fee item and the line set.
 */
#include "bizs/tfarebill.h"

#include <QHash>
#include <QSet>

#include "bizs/billperiod.h"
#include "bizs/documentrules.h"
#include "data/eylerror.h"
#include "data/messageservice.h"
#include "data/recordconventions.h"
#include "data/tclock.h"
#include "data/tdatabase.h"
#include "data/trecordset.h"
#include "objs/roomtext.h"
#include "office/toperator.h"

namespace {

// One rule set for fee bills, built on first use and shared by the update, delete and audit
// messages.
const TDocumentRules& Rules() {
  static const TDocumentRules rules(TDocumentRules::TKind::FareBill);
  return rules;
}

// A save refused by a check of its guard; everything is rolled back and the text is shown.
class EBillRefused : public EYlError {
 public:
  using EYlError::EYlError;
};

// Advisory lock space of bill saves on a server database: saves of one fee item run one at a time.
constexpr int BillLockSpace = 5101;

QString LineRoom(const RFaredl& l) {
  return RoomTitle(l.CommunityName, l.HouseName, l.RoomUnitNo, l.RoomName);
}

// Works on a copy: it drops repeated room texts and joins at most ten with 、. Above ten, the count
// of distinct rooms is added, e.g. twelve rooms give the first ten then 等12户.
QString RoomList(QStringList rooms) {
  rooms.removeDuplicates();
  constexpr int Shown = 10;
  QString text = QStringList(rooms.mid(0, Shown)).join(QStringLiteral("、"));
  if (rooms.size() > Shown) text += QStringLiteral("等%1户").arg(rooms.size());
  return text;
}

// Compares only what a save writes for a line: the room, the price, the amount and the three
// dates. A null equals only a null. When either side is a QDateTime both are compared as
// date-times; anything else is compared as a double, so 12 and 12.00 are equal.
bool SameStoredValues(const RFaredl& a, const RFaredl& b) {
  auto same = [](const QVariant& x, const QVariant& y) {
    if (x.isNull() || y.isNull()) return x.isNull() == y.isNull();
    if (x.typeId() == QMetaType::QDateTime || y.typeId() == QMetaType::QDateTime)
      return TDataTable::ToDateTime(x) == TDataTable::ToDateTime(y);
    return x.toDouble() == y.toDouble();
  };
  return a.RoomId == b.RoomId && same(a.Price, b.Price) && same(a.Fund, b.Fund) &&
         same(a.Posdate1, b.Posdate1) && same(a.Posdate2, b.Posdate2) && same(a.Payline, b.Payline);
}

// A bill's header over table farebill: the code, the maker and the making time are written by the
// first save only; later saves are the maker's, while the bill is not audited.
const TRecordDesc<RFare>& FareDesc() {
  static const TRecordDesc<RFare> d = [] {
    TRecordDesc<RFare> d("farebill");
    d.Key(&RFare::Id);
    d.Text(&RFare::Code, "Code", 50).Insert();
    d.Text(&RFare::Title, "Title", 50);
    d.Int(&RFare::FareId, "FareId");
    d.Int(&RFare::CommunityId, "CommunityId");
    d.Int(&RFare::HouseId, "HouseId");
    d.Text(&RFare::Billman, "Billman", 50).Insert();
    d.Date(&RFare::BillTime, "BillTime").Insert();
    d.Text(&RFare::Notes, "Notes", 50);
    d.Text(&RFare::Checkman, "Checkman", 50).Joined();
    d.Date(&RFare::CheckTime, "CheckTime").Joined();
    d.Text(&RFare::HouseName, "HouseName", 50).Joined();
    d.Text(&RFare::CommunityName, "CommunityName", 50).Joined();
    d.Text(&RFare::FareName, "FareName", 50).Joined();
    d.Int(&RFare::FarekindId, "FarekindId").Joined();
    d.Text(&RFare::FarekindName, "FarekindName", 50).Joined();
    d.Int(&RFare::Periods, "Periods").Joined();
    // The guard adds the owner condition to updates and deletes; OwnerParams supplies its Billman
    // parameter.
    d.Guard(QString::fromLatin1(TDocumentRules::OwnerCondition));
    return d;
  }();
  return d;
}

const TDocumentStatements& Statements() {
  // The header and line statements, with each line tied to its header through MastId; built once.
  static const TDocumentStatements doc =
      DescribedDocument(FareDesc(), TFaredlSet::Desc(), QStringLiteral("MastId"));
  return doc;
}

// The maker's guard of an update or a delete.
TDBParameters OwnerParams(const QString& login) {
  return {MakeParam(QStringLiteral("Billman"), login)};
}

// Lines come in dlId order with the room, unit, areas, building and community joined for display;
// the left joins keep a line whose room row is gone.
const char* LinesSql =
    "SELECT d.*, w.Name as RoomName, w.UnitNo as RoomUnitNo, w.BuildArea, w.UseArea, h.Name as HouseName, "
    "m.Name as CommunityName FROM (((faredls AS d left JOIN rooms AS w ON d.RoomId=w.Id)  left join houses h "
    "on h.Id=w.HouseId)  left join community m on m.Id=h.CommunityId) where MastId=:MastId order by d.dlId";

}  // namespace

TFareBill::TFareBill(QObject* owner) : QObject(owner), m_details(new TFaredlSet(this)) {}

// A new bill starts on fee item 1 and kind 1 and hands that item to the line set. The loading flag
// is off, so edited lines follow the line rule.
void TFareBill::NewBill() {
  m_master = RFare();
  m_master.FareId = 1;
  m_master.FarekindId = 1;
  m_details->Clear();
  m_details->SetLoading(false);
  TFareItemSet::LoadDocument(1, m_item);
  m_details->SetFareItem(m_item);
}

// Builds lines in memory only; nothing is written until Save. Bad input returns false with a
// message, and a failed read throws EYlError.
bool TFareBill::Generate(const RFare& header, QString* message) {
  QString dummy;
  QString& msg = message ? *message : dummy;
  msg.clear();
  RFareItem item;
  if (header.FareId < 1 || !TFareItemSet::LoadDocument(header.FareId, item)) {
    msg = QStringLiteral("请选择费用项目.");
    return false;
  }
  if (header.Periods < 1) {
    msg = QStringLiteral("费用项目的收费周期至少为1个月,请先修改费用项目.");
    return false;
  }
  // A null Period means each room continues after its last billed period. A Period that is not
  // null but does not parse is refused.
  const QDate period = header.Period.isNull() ? QDate() : TDataTable::ToDateTime(header.Period).date();
  if (!header.Period.isNull() && !period.isValid()) {
    msg = QStringLiteral("请选择要生成的收费月份.");
    return false;
  }
  // Used only when a period is chosen: midnight of the first day of its month.
  const QDateTime periodStart(QDate(period.year(), period.month(), 1), QTime(0, 0));

  // The end of the latest period billed per room for this item, over all bills.
  QHash<int, QVariant> lastEnds;
  // Only when continuing are the last ends read, in one query grouped by room. A room never billed
  // for this item is absent and gets a null from value().
  if (!period.isValid()) {
    TRecordSet ends;
    if (ends.Open(QStringLiteral("select RoomId, max(PosDate2) from (faredls d left join farebill b on "
                                 "b.Id=d.MastId) where FareId=:FareId group by RoomId"),
                  {MakeParam(QStringLiteral("FareId"), header.FareId)}) < 0)
      throw EYlError(QStringLiteral("无法读取已收费期间"));
    lastEnds.reserve(ends.RecordCount());
    const int rows = ends.RecordCount();
    for (int r = 0; r < rows; ++r) lastEnds.insert(ends.Cell(r, 0).toInt(), ends.Cell(r, 1));
  }

  TRoomSet rooms;
  TRoomWhere* w = rooms.Where();
  w->SetValue(QStringLiteral("HouseId"), NullParam(header.HouseId));
  w->SetValue(QStringLiteral("CommunityId"), NullParam(header.CommunityId));
  w->SetValue(QStringLiteral("Floor1"), NullParam(header.FloorFrom));
  w->SetValue(QStringLiteral("CheckinIf"), NullParam(header.CheckinOnly));
  if (rooms.Open() < 0) throw EYlError(QStringLiteral("无法读取房间"));

  const QDate today = BusinessToday();
  const int cId = rooms.FieldIndex(QStringLiteral("Id")), cName = rooms.FieldIndex(QStringLiteral("Name")),
            cUnit = rooms.FieldIndex(QStringLiteral("UnitNo")),
            cHouse = rooms.FieldIndex(QStringLiteral("HouseName")),
            cCommunity = rooms.FieldIndex(QStringLiteral("CommunityName")),
            cBuild = rooms.FieldIndex(QStringLiteral("BuildArea")),
            cUse = rooms.FieldIndex(QStringLiteral("UseArea"));
  // A room with several resident rows comes once per resident from the join; it is billed once.
  QSet<int> seen;
  RFaredls lines;
  lines.reserve(rooms.RecordCount());
  for (int r = 0; r < rooms.RecordCount(); ++r) {
    const int roomId = rooms.Cell(r, cId).toInt();
    // The ids in seen also form the room set checked by BilledPeriodRefusal below.
    if (seen.contains(roomId)) continue;
    seen.insert(roomId);
    RFaredl l;
    l.RoomId = roomId;
    l.RoomName = rooms.Cell(r, cName).toString();
    l.RoomUnitNo = rooms.Cell(r, cUnit).toString();
    l.HouseName = rooms.Cell(r, cHouse).toString();
    l.CommunityName = rooms.Cell(r, cCommunity).toString();
    l.BuildArea = rooms.Cell(r, cBuild);
    l.UseArea = rooms.Cell(r, cUse);
    l.Price = item.Price;
    // With a chosen month every room starts on its first day. Otherwise GenerateStart works from
    // the room's last end and today. The line covers header.Periods months from that start.
    const TBillPeriod p = BillPeriod(
        period.isValid() ? periodStart : GenerateStart(lastEnds.value(roomId), today), header.Periods);
    l.Posdate1 = p.Posdate1;
    l.Posdate2 = p.Posdate2;
    l.Payline = p.Payline;
    lines.append(l);
  }
  // The overlap check runs only for a chosen month and only for the rooms found. The item copy
  // carries the header's cycle length, so the check covers the same span as the new lines.
  if (period.isValid() && !seen.isEmpty()) {
    RFareItem cycle = item;
    cycle.Periods = header.Periods;
    const QString refusal = BilledPeriodRefusal(cycle, periodStart.date(), seen);
    if (!refusal.isEmpty()) {
      msg = refusal;
      return false;
    }
  }

  // The bill on screen is replaced only after every check has passed, so a refusal leaves it as it
  // was.
  m_item = item;
  m_details->SetFareItem(m_item);
  m_details->SetLoading(false);
  m_master = header;
  // Id 0 makes the next Save an insert, even when the header came from a stored bill.
  m_master.Id = 0;
  // The names shown with the bill are the item's own, whoever made the header.
  m_master.FareName = m_item.Name;
  m_master.FarekindId = m_item.KindId;
  m_master.FarekindName = m_item.KindName;
  m_details->SetAsDatas(lines);  // each line through the line rule
  m_details->SetPaidLines({});
  m_details->First();
  return true;
}

QString TFareBill::PeriodText(const QDate& periodStart) {
  // The month is padded to two digits, so March of year Y gives Y年03月.
  return QStringLiteral("%1年%2月").arg(periodStart.year()).arg(periodStart.month(), 2, 10, QLatin1Char('0'));
}

// Returns an empty string when no stored line of the item overlaps the new span. The span comes
// from BillPeriod with at least one month. An empty room set checks all rooms. Otherwise the text
// names up to three bill codes, e.g. five bills give three codes then 等5张单据.
QString TFareBill::BilledPeriodRefusal(const RFareItem& item, const QDate& periodStart,
                                       const QSet<int>& rooms) {
  const QDateTime first(periodStart, QTime(0, 0));
  const TBillPeriod p = BillPeriod(first, qMax(1, item.Periods));
  // A stored line overlaps the new period when it starts before the new one ends and ends on or
  // after its first day.
  TRecordSet rs;
  if (rs.Open(QStringLiteral("select d.RoomId, b.Code from faredls d inner join farebill b on b.Id=d.MastId "
                             "where b.FareId=:FareId and d.Posdate1<:After and d.Posdate2>=:First order by "
                             "b.Code"),
              {MakeParam(QStringLiteral("FareId"), item.Id),
               MakeParam(QStringLiteral("After"), QDateTime(p.Posdate2.date().addDays(1), QTime(0, 0))),
               MakeParam(QStringLiteral("First"), first)}) < 0)
    throw EYlError(QStringLiteral("无法读取已收费期间"));
  QStringList codes;
  for (int r = 0; r < rs.RecordCount(); ++r) {
    if (!rooms.isEmpty() && !rooms.contains(rs.Cell(r, 0).toInt())) continue;
    const QString code = rs.Cell(r, 1).toString();
    // Repeated codes are dropped; rows come sorted by code, so the lowest codes are the ones
    // shown.
    if (!codes.contains(code)) codes << code;
  }
  if (codes.isEmpty()) return {};
  constexpr int Shown = 3;
  QString bills = QStringList(codes.mid(0, Shown)).join(QStringLiteral("、"));
  if (codes.size() > Shown) bills += QStringLiteral("等%1张单据").arg(codes.size());
  return QStringLiteral("%1的%2已经生成过(单据 %3),不能重复生成.")
      .arg(PeriodText(periodStart), item.Name, bills);
}

// Appends one line for the room, continuing after the latest end known for this fee item. That end
// may come from a stored line or from a line already on screen, and AddLineStart picks the start
// from it and today.
void TFareBill::AddRoomLine(const RRoom& room) {
  TRecordSet& rs = SharedRecordSet();
  if (rs.Open(QStringLiteral("select max(PosDate2) from (faredls d left join farebill b on b.Id=d.MastId) "
                             "where FareId=:FareId and RoomId=:RoomId"),
              {MakeParam(QStringLiteral("FareId"), m_master.FareId),
               MakeParam(QStringLiteral("RoomId"), room.Id)}) < 0)
    throw EYlError(QStringLiteral("无法读取已收费期间"));
  // When no end is found, last stays invalid and AddLineStart gets a null.
  QDateTime last = rs.IsEmpty() ? QDateTime() : TDataTable::ToDateTime(rs.Cell(0, 0));
  // A line of the room already on screen (saved or not) is continued as well.
  for (const RFaredl& l : m_details->AsDatas()) {
    if (l.RoomId != room.Id) continue;
    const QDateTime end = TDataTable::ToDateTime(l.Posdate2);
    if (end.isValid() && (!last.isValid() || end > last)) last = end;
  }
  RFaredl l;
  // MastId is the current header's Id, which is 0 while the bill is unsaved.
  l.MastId = m_master.Id;
  l.RoomId = room.Id;
  l.RoomName = room.Name;
  l.HouseName = room.HouseName;
  l.CommunityName = room.CommunityName;
  l.RoomUnitNo = room.UnitNo;
  l.BuildArea = NullParam(room.BuildArea);
  l.UseArea = NullParam(room.UseArea);
  l.Price = m_item.Price;
  const TBillPeriod p =
      BillPeriod(AddLineStart(last.isValid() ? QVariant(last) : QVariant(), BusinessToday()), m_item.Periods);
  l.Posdate1 = p.Posdate1;
  l.Posdate2 = p.Posdate2;
  l.Payline = p.Payline;
  m_details->AppendLine(l);
}

// Must run inside the save's transaction, before the guard's reads. On PostgreSQL,
// pg_advisory_xact_lock on the pair (BillLockSpace, fareId) makes two saves of the same item wait
// for each other, and the lock is released at commit or rollback.
void TFareBill::SerialiseFareItem(int fareId) {
  TDatabase& db = TheDatabase();
  if (db.Engine() == TSqlEngine::PostgreSQL) {
    TRecordSet rs;
    if (rs.Open(QStringLiteral("select pg_advisory_xact_lock(cast(:Space as integer), cast(:FareId as "
                               "integer))"),
                {MakeParam(QStringLiteral("Space"), BillLockSpace),
                 MakeParam(QStringLiteral("FareId"), fareId)}) < 0)
      throw EYlError(QStringLiteral("无法锁定费用项目"));
  } else {
    // The local file has one writer: a first write takes its lock, so reads that follow see every
    // bill another connection committed and no one writes in between.
    db.Execute(QStringLiteral("update fareitems set Id=Id where Id=:Id"),
               {MakeParam(QStringLiteral("Id"), fareId)});
  }
}

// Returns the rooms of paid lines that the save would remove or change. With lines null, as Delete
// passes it, every paid line counts. The no-op update runs first, so the rows are locked before
// they are read.
QStringList TFareBill::PaidLinesTouched(int billId, const RFaredls* lines) {
  TDatabase& db = TheDatabase();
  // Locks the stored lines, so a receipt cannot pay one of them between this check and the writes.
  db.Execute(QStringLiteral("update faredls set MastId=MastId where MastId=:MastId"),
             {MakeParam(QStringLiteral("MastId"), billId)});
  TRecordSet rs;
  if (rs.Open(
          QStringLiteral(
              "select d.*, w.Name as RoomName, w.UnitNo as RoomUnitNo, w.BuildArea, w.UseArea, h.Name as "
              "HouseName, m.Name as CommunityName from ((((faredls d inner join receiptdls r on "
              "r.FaredlId=d.dlId) left join rooms w on w.Id=d.RoomId) left join houses h on h.Id=w.HouseId) "
              "left join community m on m.Id=h.CommunityId) where d.MastId=:MastId order by d.dlId"),
          {MakeParam(QStringLiteral("MastId"), billId)}) < 0)
    throw EYlError(QStringLiteral("无法读取收款记录"));
  QStringList rooms;
  if (rs.IsEmpty()) return rooms;
  QHash<int, const RFaredl*> byKey;
  if (lines)
    for (const RFaredl& l : *lines)
      if (l.dlId > 0) byKey.insert(l.dlId, &l);
  for (rs.First(); !rs.Eof(); rs.Next()) {
    RFaredl stored;
    TFaredlSet::Desc().LoadByName(rs, stored);
    // A paid line whose dlId is not among the kept lines is being removed, and one that is kept
    // but has a stored value changed is being edited; both are reported. New lines have no dlId
    // and are never on this list.
    const RFaredl* kept = byKey.value(stored.dlId);
    if (!kept || !SameStoredValues(*kept, stored)) rooms << LineRoom(stored);
  }
  return rooms;
}

// Reports the rooms of new lines (dlId below 1) whose start day is already the start of a stored
// line of the same fee item. The query window runs from the earliest to the latest new start, and
// matching uses the pair (room, Julian day), so the time of day is ignored.
QStringList TFareBill::DuplicateStarts(int fareId, int billId, const RFaredls& lines) {
  QDate first, last;
  for (const RFaredl& l : lines) {
    if (l.dlId > 0) continue;
    const QDate d = TDataTable::ToDateTime(l.Posdate1).date();
    if (!d.isValid()) continue;
    if (!first.isValid() || d < first) first = d;
    if (!last.isValid() || d > last) last = d;
  }
  QStringList rooms;
  // When no new line has a valid start there is nothing to check and no query is run.
  if (!first.isValid()) return rooms;
  TRecordSet rs;
  if (rs.Open(
          QStringLiteral("select d.RoomId, d.Posdate1 from faredls d inner join farebill b on "
                         "b.Id=d.MastId where b.FareId=:FareId and d.Posdate1>=:First and d.Posdate1<:Last"),
          {MakeParam(QStringLiteral("FareId"), fareId),
           MakeParam(QStringLiteral("First"), QDateTime(first, QTime(0, 0))),
           MakeParam(QStringLiteral("Last"), QDateTime(last.addDays(1), QTime(0, 0)))}) < 0)
    throw EYlError(QStringLiteral("无法读取已收费期间"));
  QSet<int> kept;
  for (const RFaredl& l : lines)
    if (l.dlId > 0) kept.insert(l.dlId);
  QSet<QPair<int, qint64>> stored;
  for (int r = 0; r < rs.RecordCount(); ++r) {
    // Lines of this bill that the save removes are no charge any more.
    if (billId > 0 && rs.Cell(r, 2).toInt() == billId && !kept.contains(rs.Cell(r, 3).toInt())) continue;
    stored.insert({rs.Cell(r, 0).toInt(), TDataTable::ToDateTime(rs.Cell(r, 1)).date().toJulianDay()});
  }
  for (const RFaredl& l : lines) {
    if (l.dlId > 0) continue;
    const QDate d = TDataTable::ToDateTime(l.Posdate1).date();
    if (d.isValid() && stored.contains({l.RoomId, d.toJulianDay()})) rooms << LineRoom(l);
  }
  return rooms;
}

// Checks the right first, then posts any cell still being edited so it is part of the save. The
// work is done on the copies m and lines, and m_master changes only through the Load after
// success.
bool TFareBill::Save(QString* message) {
  QString dummy;
  QString& msg = message ? *message : dummy;
  msg.clear();
  if (!CurrentOperator().Permits(Rights::MakeBills, &msg)) return false;
  m_details->PostPendingEdit();
  RFare m = m_master;
  RFaredls lines = m_details->AsDatas();
  const QString login = CurrentOperator().LoginId;

  // The code and the making time belong to the first save, inside its transaction.
  TDocumentBinding b = BindDocument(
      Statements(), FareDesc(), m, TFaredlSet::Desc(), lines,
      [&login](TDBParameters& p, bool isNew) {
        // An update adds the maker's login for the guard condition; an insert has no owner
        // condition.
        if (!isNew) p += OwnerParams(login);
      },
      [&m](bool isNew) {
        // Code and BillTime are set only for a new bill, inside the transaction. They go into the
        // copy m, so a rolled-back save leaves the bill on screen without them.
        if (!isNew) return;
        m.BillTime = BusinessNow();
        m.Code = NextCode(QStringLiteral("farebill"), QStringLiteral("FY"));
      });
  // When an update touches no row, the rules give the text for this bill and login.
  b.UpdateFailMessage = [&m, &login] { return Rules().UpdateRefusal(m.Id, login); };
  // Inside the save's transaction, before anything is written: saves of this fee item wait for
  // each other; paid lines are locked and must stay as stored; no room is charged twice for the
  // same period start.
  b.Guard = [this, &m, &lines] {
    SerialiseFareItem(m.FareId);
    if (m.Id > 0) {
      const QStringList paid = PaidLinesTouched(m.Id, &lines);
      if (!paid.isEmpty())
        throw EBillRefused(QStringLiteral("%1的费用已经收款,不允许修改或删除.").arg(RoomList(paid)));
    }
    const QStringList twice = DuplicateStarts(m.FareId, m.Id, lines);
    if (!twice.isEmpty())
      throw EBillRefused(QStringLiteral("%1已有同一起收日期的该项费用,不能重复收费.").arg(RoomList(twice)));
  };

  // Only EBillRefused is caught here; other EYlError from the guard's reads reach the caller.
  try {
    if (!SaveDocument(Statements(), b, &msg)) return false;
  } catch (const EBillRefused& e) {
    msg = e.Message();
    return false;
  }
  // The bill on screen takes its stored keys, code and making time, so the next save updates it.
  Load(m.Id);
  return true;
}

// Returns false when no bill has this id and throws on a failed read. The fee name, kind and
// Periods come from the fee item join, not from the bill row.
bool TFareBill::Load(int id) {
  TRecordSet& rs = SharedRecordSet();
  if (rs.Open(QStringLiteral(
                  "select b.*, h.Name as HouseName, m.Name as CommunityName, a.Name as FareName, "
                  "a.KindId as FarekindId, k.Name as FarekindName, a.Periods from ((((farebill b "
                  "left join fareitems a on a.Id=b.FareId)  left join farekinds k on k.Id=a.KindId)  "
                  "left join community m on m.Id=b.CommunityId)  left join houses h on h.Id=b.HouseId)  "
                  "where b.Id=:Id"),
              {MakeParam(QStringLiteral("Id"), id)}) < 0)
    throw EYlError(QStringLiteral("无法读取单据"));
  if (rs.IsEmpty()) return false;
  RFare h;
  FareDesc().LoadByName(rs, h);

  TRecordSet d;
  if (d.Open(QString::fromLatin1(LinesSql), {MakeParam(QStringLiteral("MastId"), id)}) < 0)
    throw EYlError(QStringLiteral("无法读取单据明细"));
  // The dlIds of this bill's lines that a receipt line refers to; they are handed to the line set
  // after loading.
  QSet<int> paid;
  {
    TRecordSet p;
    if (p.Open(QStringLiteral("select r.FaredlId from receiptdls r inner join faredls d on d.dlId=r.FaredlId "
                              "where d.MastId=:MastId"),
               {MakeParam(QStringLiteral("MastId"), id)}) < 0)
      throw EYlError(QStringLiteral("无法读取收款记录"));
    for (int r = 0; r < p.RecordCount(); ++r) paid.insert(p.Cell(r, 0).toInt());
  }

  TFareItemSet::LoadDocument(h.FareId, m_item);
  m_master = h;
  // The loading flag is set while stored rows are read, so their amounts are taken as stored.
  m_details->SetLoading(true);
  m_details->LoadRows(d);
  // Stored amounts stayed as they were; from now on an edited line follows the line rule again.
  m_details->SetLoading(false);
  m_details->SetPaidLines(paid);
  m_details->SetFareItem(m_item);
  return true;
}

// Every EYlError is caught, whether it is a refusal from the guard or a failed read, and becomes
// the message. When DeleteDocument returns false, the rules explain why for this bill and login.
bool TFareBill::Delete(QString* message) {
  QString dummy;
  QString& msg = message ? *message : dummy;
  msg.clear();
  if (!CurrentOperator().Permits(Rights::MakeBills, &msg)) return false;
  const QString login = CurrentOperator().LoginId;
  // Lines and header go together, under the paid-line check and the maker's guard.
  try {
    const int id = m_master.Id;
    const bool deleted = DeleteDocument(
        Statements(), id,
        [this, id] {
          // With nullptr no line counts as kept, so any paid line blocks the delete.
          const QStringList paid = PaidLinesTouched(id, nullptr);
          if (!paid.isEmpty())
            throw EBillRefused(QStringLiteral("%1的费用已经收款,不允许删除单据.").arg(RoomList(paid)));
        },
        OwnerParams(login));
    if (!deleted) msg = Rules().DeleteRefusal(id, login);
    return deleted;
  } catch (const EYlError& e) {
    msg = e.Message();
    return false;
  }
}

// Audits an unaudited bill and withdraws the audit otherwise; a null or invalid CheckTime counts
// as unaudited. Only the login that audited may withdraw. On success only Checkman and CheckTime
// are updated in memory.
bool TFareBill::ToggleAudit() {
  const TOperator& op = CurrentOperator();
  op.CheckRight(Rights::AuditBill, true);
  const bool audit = m_master.CheckTime.isNull() || !m_master.CheckTime.isValid();
  if (!audit && m_master.Checkman != op.LoginId) {
    ShowInfo(TDocumentRules::WithdrawRefusal());
    return false;
  }
  QString checkman, message;
  QVariant checkTime;
  if (Rules().SetAudit(m_master.Id, audit, op.LoginId, &checkman, &checkTime, &message)) {
    m_master.Checkman = checkman;
    m_master.CheckTime = checkTime;
    return true;
  }
  // Another workstation audited, withdrew or deleted the bill meanwhile: show it as it is now.
  Load(m_master.Id);
  ShowInfo(message);
  return false;
}

int TFareBill::PriorId(int id) {
  return ::PriorId(QStringLiteral("farebill"), id);
}

int TFareBill::NextId(int id) {
  return ::NextId(QStringLiteral("farebill"), id);
}

bool TFareBill::LatestId(int& id) {
  id = ::LatestId(QStringLiteral("farebill"));
  // A result below 1 means no bill is stored.
  return id >= 1;
}

QString TFareBill::DefaultTitle(const QDate& periodStart, const QString& itemName) {
  // The month text followed by the item name, e.g. Y年03月 then the name.
  return PeriodText(periodStart) + itemName;
}

// Finds the first month not yet billed for the item, optionally limited to one community or
// building. Without a stored end, or when the read fails, it returns the first of the current
// month. Otherwise it takes the day after the latest end: a first of a month is returned as it is,
// else the next month's first is returned. So an end on the 31st gives the following 1st, and an
// end on the 15th gives the 1st of the next month.
QDate TFareBill::NextUnbilledPeriod(int fareId, const QVariant& communityId, const QVariant& houseId) {
  QString sql = QStringLiteral(
      "select max(d.Posdate2) from ((faredls d inner join farebill b on b.Id=d.MastId) left join rooms r on "
      "r.Id=d.RoomId) left join houses h on h.Id=r.HouseId where b.FareId=:FareId");
  TDBParameters params{MakeParam(QStringLiteral("FareId"), fareId)};
  if (communityId.isValid() && !communityId.isNull()) {
    sql += QStringLiteral(" and h.CommunityId=:CommunityId");
    params.append(MakeParam(QStringLiteral("CommunityId"), communityId.toInt()));
  }
  if (houseId.isValid() && !houseId.isNull()) {
    sql += QStringLiteral(" and r.HouseId=:HouseId");
    params.append(MakeParam(QStringLiteral("HouseId"), houseId.toInt()));
  }
  TRecordSet& rs = SharedRecordSet();
  const QDate today = BusinessToday();
  if (rs.Open(sql, params) < 1 || rs.Fields(0).IsNull()) return QDate(today.year(), today.month(), 1);
  const QDate next = TDataTable::ToDateTime(rs.Cell(0, 0)).date().addDays(1);
  const QDate first(next.year(), next.month(), 1);
  return next.day() == 1 ? first : first.addMonths(1);
}
