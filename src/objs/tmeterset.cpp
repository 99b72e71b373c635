/*
 * Reads, saves, deletes and looks up meters together with their share rooms. LoadDocument reads
 * one meter through its own join and then its shares in key order. SaveDocument and DeleteRecord
 * pass statements built from both descriptions to shared document helpers, with a guard that locks
 * the meter row and refuses changes once readings exist. The code lookups pick a key by SQL and
 * load it through LoadDocument.
 */
#include "objs/tmeterset.h"

#include "data/eylerror.h"
#include "data/recordconventions.h"
#include "data/tdatabase.h"

namespace {

// The meter with its share rooms, as the descriptions below write them.
const TDocumentStatements& Statements() {
  // Built once from both descriptions, with MeterId tying share rows to their meter; every save
  // and delete uses these statements.
  static const TDocumentStatements s =
      DescribedDocument(TMeterSet::Desc(), TMeterSet::ShareDesc(), QStringLiteral("MeterId"));
  return s;
}

// The list query's joins narrowed to one key, so the description's joined name columns load here
// just as they do in the list.
const QString LoadSql = QStringLiteral(
    "select m.*, t.Name as ItemName, a.Name as ShareStyleName, r.Name as RoomName, h.Name as HouseName, "
    "o.Name "
    "as CommunityName  from (((((meters m left join fareitems t on t.Id=m.ItemId)  left join rooms r on "
    "r.Id=m.RoomId)  left join houses h on h.Id=m.HouseId)  left join community o on o.Id=m.CommunityId)   "
    "left "
    "join sharestyle a on a.Id=m.ShareStyleId)  where m.Id=:Id");

// Left joins keep a share whose room or building row is missing; its names and areas then come
// back null.
const QString SharesSql = QStringLiteral(
    "select s.*, r.Name as RoomName, r.BuildArea, r.UseArea, r.UnitNo, h.Name as HouseName, m.Name as "
    "CommunityName  from (((metershares s left join rooms r on r.Id=s.RoomId)  left join houses h on "
    "h.Id=r.HouseId)  left join community m on m.Id=h.CommunityId)  where s.MeterId=:MeterId order by s.Id");

// Locks the meter's row for the rest of the transaction (a guarded no-op update), so that a
// reading saved at the same time on another workstation waits for this write, and answers
// whether the meter has readings.
bool LockAndCountReadings(int meterId) {
  TDatabase& db = TheDatabase();
  // Runs before the count, so the count is taken while this transaction already holds the row
  // lock.
  db.Execute(QStringLiteral("update meters set Id=Id where Id=:Id"),
             {MakeParam(QStringLiteral("Id"), meterId)});
  TRecordSet& rs = SharedRecordSet();
  // A failed read raises rather than answering false, so a save or delete never goes ahead on an
  // unknown count.
  if (rs.Open(QStringLiteral("select count(0) from meterpos where MeterId=:MeterId"),
              {MakeParam(QStringLiteral("MeterId"), meterId)}) < 0)
    throw EYlError(QStringLiteral("无法读取仪表的抄表记录"));
  return !rs.IsEmpty() && rs.Fields(0).AsInteger() > 0;
}

// Refuses changes that would move or drop the charges of a meter's readings.
void GuardReadings(const RMeter& r) {
  // New meters (Id 0 or below) and meters without readings pass unchecked.
  if (r.Id <= 0 || !LockAndCountReadings(r.Id)) return;
  TRecordSet& rs = SharedRecordSet();
  if (rs.Open(QStringLiteral("select RoomId, ItemId from meters where Id=:Id"),
              {MakeParam(QStringLiteral("Id"), r.Id)}) != 1)
    return;  // gone meanwhile: the update finds no row and the save fails as usual
  const QVariant storedRoom = NullableInt(rs.Fields(0));
  const int storedItem = rs.Fields(1).AsInteger();
  // One side has a room and the other has none: a room meter would become a public meter, or the
  // reverse.
  if (IsNullValue(storedRoom) != IsNullValue(r.RoomId))
    throw EYlError(QStringLiteral("该仪表已有抄表记录,不能在私表和公表之间转换."));
  // Both are room meters: a stored room 12 with a new room 15 is refused.
  if (!IsNullValue(storedRoom) && storedRoom.toInt() != r.RoomId.toInt())
    throw EYlError(QStringLiteral("该仪表已有抄表记录,不能更改所属房间."));
  if (storedItem != ValueOr(r.ItemId, 0))
    throw EYlError(QStringLiteral("该仪表已有抄表记录,不能更改仪表类型(费用项目)."));
}

}  // namespace

QString MeterRefusal(const RMeter& meter, bool roomMeter) {
  if (roomMeter && IsNullValue(meter.RoomId)) return QStringLiteral("私表必须选择所属房间.");
  return {};
}

TMeterWhere::TMeterWhere(QObject* owner) : TCustomWhere(owner) {
  AddFilter(TFieldKind::Integer, QStringLiteral("Id"));
  AddFilter(TFieldKind::Integer, QStringLiteral("ItemId"));
  AddFilter(TFieldKind::Integer, QStringLiteral("HouseId"));
  AddFilter(TFieldKind::Integer, QStringLiteral("CommunityId"));
  AddFilter(TFieldKind::Boolean, QStringLiteral("ShareIf"));
  Start();
}

QString TMeterWhere::Condition() {
  QString cond = BeginCondition();
  AndInteger(cond, "Id", " and m.Id=%1");
  AndInteger(cond, "ItemId", " and m.ItemId=%1");
  // The building and community filters go through the joined aliases h and o, which the list query
  // joins on the meter's own HouseId and CommunityId.
  AndInteger(cond, "HouseId", " and h.Id=%1");
  AndInteger(cond, "CommunityId", " and o.Id=%1");
  if (!IsNull(QStringLiteral("ShareIf")))
    cond += FieldByName(QStringLiteral("ShareIf")).AsBoolean()
                ? QStringLiteral(" and m.RoomId is null")
                : QStringLiteral(" and (not m.RoomId is null)");
  return cond;
}

const TRecordDesc<RMeter>& TMeterSet::Desc() {
  static const TRecordDesc<RMeter> d = [] {
    TRecordDesc<RMeter> d("meters");
    d.Key(&RMeter::Id);
    d.Text(&RMeter::Code, "Code", 50, "表号").Width(90);
    d.Int(&RMeter::ItemId, "ItemId").Hidden();
    d.Text(&RMeter::ItemName, "ItemName", 50, "费用项目").Width(100).Joined();
    d.Int(&RMeter::RoomId, "RoomId").Hidden();
    d.Text(&RMeter::RoomName, "RoomName", 30, "房号").Width(70).Joined();
    d.Text(&RMeter::UnitNo, "UnitNo", 30, "单元").Width(60);
    d.Text(&RMeter::HouseName, "HouseName", 50, "楼宇").Width(90).Joined();
    d.Text(&RMeter::CommunityName, "CommunityName", 50, "小区").Width(110).Joined();
    d.Int(&RMeter::ShareStyleId, "ShareStyleId").Hidden();
    d.Text(&RMeter::ShareStyleName, "ShareStyleName", 30, "分摊方式").Width(120).Joined();
    d.Int(&RMeter::HouseId, "HouseId").Hidden();
    d.Int(&RMeter::CommunityId, "CommunityId").Hidden();
    return d;
  }();
  return d;
}

const TRecordDesc<RMeterShare>& TMeterSet::ShareDesc() {
  static const TRecordDesc<RMeterShare> d = [] {
    TRecordDesc<RMeterShare> d("metershares");
    d.Key(&RMeterShare::Id);
    d.Int(&RMeterShare::MeterId, "MeterId");
    d.Int(&RMeterShare::RoomId, "RoomId");
    d.Text(&RMeterShare::RoomName, "RoomName", 30, "房号").Joined();
    d.Text(&RMeterShare::UnitNo, "UnitNo", 30, "单元").Joined();
    d.Text(&RMeterShare::HouseName, "HouseName", 50, "楼宇").Joined();
    d.Text(&RMeterShare::CommunityName, "CommunityName", 50, "小区").Joined();
    d.Real(&RMeterShare::BuildArea, "BuildArea", "建筑面积").Joined();
    d.Real(&RMeterShare::UseArea, "UseArea", "使用面积").Joined();
    return d;
  }();
  return d;
}

RMeter TMeterSet::AsData() {
  RMeter r;
  // Only the key comes from the list row; the rest is read anew from the database, together with
  // the shares.
  if (Active() && !IsEmpty()) LoadDocument(IdFld().AsInteger(), r);
  return r;
}

bool TMeterSet::LoadDocument(int id, RMeter& r) {
  r = RMeter();
  // A plain holder with the description's columns: no list, no filter object to build per call
  // (reading entry loads one meter per step).
  TRecordSet one;
  Desc().Declare(one, 0);
  // Anything but exactly one row, whether there is no such key or the open failed, gives false
  // with r empty.
  if (one.Open(LoadSql, {MakeParam(QStringLiteral("Id"), id)}) != 1) return false;
  RMeter m;
  Desc().Load(one, m);
  // QVariant::toInt turns a null ItemId into 0 and any stored key into a plain int.
  m.ItemId = m.ItemId.toInt();  // a meter without item reads as item 0

  // Shares in key order, so the share list reads the same on every engine.
  TRecordSet shares;
  ShareDesc().Declare(shares, 0);
  if (shares.Open(SharesSql, {MakeParam(QStringLiteral("MeterId"), id)}) < 0) return false;
  m.Shares.reserve(shares.RecordCount());
  for (shares.First(); !shares.Eof(); shares.Next()) {
    RMeterShare s;
    ShareDesc().Load(shares, s);
    m.Shares.append(s);
  }
  // Assigned only after the shares have loaded, so a failed share query leaves r empty.
  r = m;
  return true;
}

bool TMeterSet::SaveDocument(RMeter& r, QString* message) {
  TDocumentBinding b = BindDocument(Statements(), Desc(), r, ShareDesc(), r.Shares);
  b.Guard = [&r] { GuardReadings(r); };
  if (!::SaveDocument(Statements(), b, message)) return false;
  // Once the save has succeeded, r.Id holds the meter's key (a new one for a new meter), and each
  // share takes it.
  for (RMeterShare& s : r.Shares) s.MeterId = r.Id;
  return true;
}

bool TMeterSet::DeleteRecord(int id) {
  // The delete's guard locks the row and counts readings before anything is removed; any reading
  // aborts the whole delete through the exception.
  return DeleteDocument(Statements(), id, [id] {
    if (LockAndCountReadings(id)) throw EYlError(QStringLiteral("该仪表已有抄表记录,不能删除."));
  });
}

namespace {

QString MeterKindCondition(int itemId, bool isPublic) {
  // Each piece starts with a space so it can follow the where clause directly; itemId 0 or below
  // adds no item test, and the callers then bind no :ItemId.
  return QString(isPublic ? " and RoomId is null" : " and not (RoomId is null)") +
         (itemId > 0 ? QStringLiteral(" and ItemId=:ItemId") : QString());
}

}  // namespace

bool TMeterSet::FindByCode(const QString& code, int itemId, bool isPublic, RMeter& r) {
  if (code.trimmed().isEmpty()) return false;
  TRecordSet& rs = SharedRecordSet();
  // The code is trimmed for both the test and the parameter, so ' A12 ' finds A12.
  TDBParameters params{MakeParam(QStringLiteral("Code"), code.trimmed())};
  if (itemId > 0) params.append(MakeParam(QStringLiteral("ItemId"), itemId));
  if (rs.Open(QStringLiteral("select top 1 Id from meters where Code=:Code%1 order by Id")
                  .arg(MeterKindCondition(itemId, isPublic)),
              params) < 1)
    return false;
  return LoadDocument(rs.Fields(0).AsInteger(), r);
}

QStringList TMeterSet::Codes(int itemId, bool isPublic) {
  TRecordSet rs;
  TDBParameters params;
  if (itemId > 0) params.append(MakeParam(QStringLiteral("ItemId"), itemId));
  rs.Open(QStringLiteral("select distinct Code from meters where not (Code is null)%1 order by Code")
              .arg(MeterKindCondition(itemId, isPublic)),
          params);
  QStringList codes;
  codes.reserve(rs.RecordCount());
  for (int row = 0; row < rs.RecordCount(); ++row) codes.append(rs.Cell(row, 0).toString());
  return codes;
}

bool TMeterSet::FindNextByCode(const QString& code, int itemId, bool isPublic, RMeter& r, int currentId) {
  // One indexed range read of at most two rows: the current meter and the one after it.
  const QString kind =
      isPublic ? QStringLiteral(" and RoomId is null") : QStringLiteral(" and not (RoomId is null)");
  // Selects rows whose code is above the given one, or equal to it with a key at or above
  // currentId, in (code, key) order: the first row should be the current meter and the second the
  // next one. For example, code 'B7' with currentId 40 and meters (B7,40), (B7,52), (C1,3) reads
  // the first two, so 52 is loaded. The item is always bound here, so itemId 0 matches only rows
  // whose ItemId equals 0.
  const QString sql = QStringLiteral(
                          "select top 2 Code, Id from meters where ItemId=:ItemId%1 and Code>=:Code and "
                          "(Code>:Code or Id>=:Id) order by Code asc, Id asc")
                          .arg(kind);
  TRecordSet& rs = SharedRecordSet();
  if (rs.Open(sql, {MakeParam(QStringLiteral("ItemId"), itemId), MakeParam(QStringLiteral("Code"), code),
                    MakeParam(QStringLiteral("Id"), currentId)}) < 2)
    return false;
  rs.First();
  // When no meter has exactly this code, the first row already has a later code; the lookup
  // answers false then, rather than jumping to that meter.
  if (rs.Fields(0).AsString() != code) return false;
  rs.Next();
  const int next = rs.Fields(1).AsInteger();
  return LoadDocument(next, r);
}
