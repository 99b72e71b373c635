#include "objs/tmeterset.h"

#include "data/eylerror.h"
#include "data/listpatch.h"
#include "data/recordconventions.h"
#include "data/tdatabase.h"
#include "objs/recordfields.h"

namespace {

const TDocumentStatements& Statements() {
  static const TDocumentStatements s = [] {
    TDocumentStatements d;
    d.MasterTable = QStringLiteral("meters");
    d.MasterInsert = QStringLiteral(
        "insert into meters(Code, ItemId, HouseId, CommunityId, UnitNo, RoomId, ShareStyleId, "
        "Id)values(:Code, "
        ":ItemId, :HouseId, :CommunityId, :UnitNo, :RoomId, :ShareStyleId, :Id)");
    d.MasterUpdate = QStringLiteral(
        "update meters set Code=:Code, ItemId=:ItemId, HouseId=:HouseId, CommunityId=:CommunityId, "
        "UnitNo=:UnitNo, RoomId=:RoomId, ShareStyleId=:ShareStyleId  where Id=:Id");
    d.DetailTable = QStringLiteral("metershares");
    d.LinkColumn = QStringLiteral("MeterId");
    d.DetailInsert =
        QStringLiteral("insert into metershares(MeterId, RoomId, Id)values(:MeterId,:RoomId,:Id)");
    d.DetailUpdate = QStringLiteral("update metershares set MeterId=:MeterId, RoomId=:RoomId where Id=:Id");
    return d;
  }();
  return s;
}

const QString LoadSql = QStringLiteral(
    "select m.*, t.Name as ItemName, a.Name as ShareStyleName, r.Name as RoomName, h.Name as HouseName, "
    "o.Name "
    "as CommunityName  from (((((meters m left join fareitems t on t.Id=m.ItemId)  left join rooms r on "
    "r.Id=m.RoomId)  left join houses h on h.Id=m.HouseId)  left join community o on o.Id=m.CommunityId)   "
    "left "
    "join sharestyle a on a.Id=m.ShareStyleId)  where m.Id=:Id");

const QString SharesSql = QStringLiteral(
    "select s.*, r.Name as RoomName, r.BuildArea, r.UseArea, r.UnitNo, h.Name as HouseName, m.Name as "
    "CommunityName  from (((metershares s left join rooms r on r.Id=s.RoomId)  left join houses h on "
    "h.Id=r.HouseId)  left join community m on m.Id=h.CommunityId)  where s.MeterId=:MeterId order by s.Id");

bool IsNullKey(const QVariant& v) {
  return !v.isValid() || v.isNull();
}

// A null key and key 0 both mean "none" for a meter's fee item.
int KeyOrZero(const QVariant& v) {
  return IsNullKey(v) ? 0 : v.toInt();
}

// Locks the meter's row for the rest of the transaction (a guarded no-op update), so that a
// reading saved at the same time on another workstation waits for this write, and answers
// whether the meter has readings.
bool LockAndCountReadings(int meterId) {
  TDatabase& db = TheDatabase();
  db.Execute(QStringLiteral("update meters set Id=Id where Id=:Id"),
             {MakeParam(QStringLiteral("Id"), meterId)});
  TRecordSet& rs = SharedRecordSet();
  if (rs.Open(QStringLiteral("select count(0) from meterpos where MeterId=:MeterId"),
              {MakeParam(QStringLiteral("MeterId"), meterId)}) < 0)
    throw EYlError(QStringLiteral("无法读取仪表的抄表记录"));
  return !rs.IsEmpty() && rs.Fields(0).AsInteger() > 0;
}

// Refuses changes that would move or drop the charges of a meter's readings.
void GuardReadings(const RMeter& r) {
  if (r.Id <= 0 || !LockAndCountReadings(r.Id)) return;
  TRecordSet& rs = SharedRecordSet();
  if (rs.Open(QStringLiteral("select RoomId, ItemId from meters where Id=:Id"),
              {MakeParam(QStringLiteral("Id"), r.Id)}) != 1)
    return;  // gone meanwhile: the update finds no row and the save fails as usual
  const QVariant storedRoom = NullableInt(rs.Fields(0));
  const int storedItem = rs.Fields(1).AsInteger();
  if (IsNullKey(storedRoom) != IsNullKey(r.RoomId))
    throw EYlError(QStringLiteral("该仪表已有抄表记录,不能在私表和公表之间转换."));
  if (!IsNullKey(storedRoom) && storedRoom.toInt() != r.RoomId.toInt())
    throw EYlError(QStringLiteral("该仪表已有抄表记录,不能更改所属房间."));
  if (storedItem != KeyOrZero(r.ItemId))
    throw EYlError(QStringLiteral("该仪表已有抄表记录,不能更改仪表类型(费用项目)."));
}

RMeterShare LoadShare(TRecordSet& rs) {
  RMeterShare s;
  s.Id = rs.FieldByName(QStringLiteral("Id")).AsInteger();
  s.MeterId = rs.FieldByName(QStringLiteral("MeterId")).AsInteger();
  s.RoomId = rs.FieldByName(QStringLiteral("RoomId")).AsInteger();
  s.RoomName = rs.FieldByName(QStringLiteral("RoomName")).AsString();
  s.UnitNo = rs.FieldByName(QStringLiteral("UnitNo")).AsString();
  s.HouseName = rs.FieldByName(QStringLiteral("HouseName")).AsString();
  s.CommunityName = rs.FieldByName(QStringLiteral("CommunityName")).AsString();
  s.BuildArea = rs.FieldByName(QStringLiteral("BuildArea")).AsFloat();
  s.UseArea = rs.FieldByName(QStringLiteral("UseArea")).AsFloat();
  return s;
}

}  // namespace

QString MeterRefusal(const RMeter& meter, bool roomMeter) {
  if (roomMeter && IsNullKey(meter.RoomId)) return QStringLiteral("私表必须选择所属房间.");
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
  QString cond;
  const auto add = [&](const char* field, const char* fragment) {
    if (!IsNull(QString::fromLatin1(field)))
      cond += QString::fromLatin1(fragment).arg(FieldByName(QString::fromLatin1(field)).AsInteger());
  };
  add("Id", " and m.Id=%1");
  add("ItemId", " and m.ItemId=%1");
  add("HouseId", " and h.Id=%1");
  add("CommunityId", " and o.Id=%1");
  if (!IsNull(QStringLiteral("ShareIf")))
    cond += FieldByName(QStringLiteral("ShareIf")).AsBoolean()
                ? QStringLiteral(" and m.RoomId is null")
                : QStringLiteral(" and (not m.RoomId is null)");
  return cond;
}

TMeterSet::TMeterSet(QObject* owner) : TRecordSet(owner), m_where(new TMeterWhere(this)) {
  AddField(TFieldKind::Integer, QStringLiteral("Id"), -1, false, QString());
  AddField(TFieldKind::WideText, QStringLiteral("Code"), 50, true, QStringLiteral("表号")).DisplayWidth = 90;
  AddField(TFieldKind::Integer, QStringLiteral("ItemId"), -1, false, QString());
  AddField(TFieldKind::WideText, QStringLiteral("ItemName"), 50, true, QStringLiteral("费用项目"))
      .DisplayWidth = 100;
  AddField(TFieldKind::Integer, QStringLiteral("RoomId"), -1, false, QString());
  AddField(TFieldKind::WideText, QStringLiteral("RoomName"), 30, true, QStringLiteral("房号")).DisplayWidth =
      70;
  AddField(TFieldKind::WideText, QStringLiteral("UnitNo"), 30, true, QStringLiteral("单元")).DisplayWidth =
      60;
  AddField(TFieldKind::WideText, QStringLiteral("HouseName"), 50, true, QStringLiteral("楼宇")).DisplayWidth =
      90;
  AddField(TFieldKind::WideText, QStringLiteral("CommunityName"), 50, true, QStringLiteral("小区"))
      .DisplayWidth = 110;
  AddField(TFieldKind::Integer, QStringLiteral("ShareStyleId"), -1, false, QString());
  AddField(TFieldKind::WideText, QStringLiteral("ShareStyleName"), 30, true, QStringLiteral("分摊方式"))
      .DisplayWidth = 90;
}

QString TMeterSet::SqlForWhere() {
  return TCustomWhere::ApplyWhere(QString::fromUtf8(SqlTemplate), m_where->Condition(),
                                  QString::fromUtf8(Placeholder));
}

int TMeterSet::Open() {
  return TRecordSet::Open(SqlForWhere());
}

RMeter TMeterSet::AsData() {
  RMeter r;
  if (Active() && !IsEmpty()) LoadDocument(IdFld().AsInteger(), r);
  return r;
}

void TMeterSet::StoreRecord(const RMeter& r) {
  const bool browsing = State() == TState::Browse;
  if (browsing) Edit();
  IdFld().SetValue(r.Id);
  CodeFld().SetValue(r.Code);
  ItemIdFld().SetValue(NullParam(r.ItemId));
  ItemNameFld().SetValue(r.ItemName);
  RoomIdFld().SetValue(NullParam(r.RoomId));
  RoomNameFld().SetValue(r.RoomName);
  UnitNoFld().SetValue(r.UnitNo);
  HouseNameFld().SetValue(r.HouseName);
  CommunityNameFld().SetValue(r.CommunityName);
  ShareStyleIdFld().SetValue(NullParam(r.ShareStyleId));
  ShareStyleNameFld().SetValue(r.ShareStyleName);
  if (browsing) Post();
}

bool TMeterSet::LoadDocument(int id, RMeter& r) {
  r = RMeter();
  TRecordSet rs;
  if (rs.Open(LoadSql, {MakeParam(QStringLiteral("Id"), id)}) != 1) return false;
  RMeter m;
  m.Id = rs.FieldByName(QStringLiteral("Id")).AsInteger();
  m.Code = rs.FieldByName(QStringLiteral("Code")).AsString();
  m.ItemId = rs.FieldByName(QStringLiteral("ItemId")).AsInteger();
  m.ItemName = rs.FieldByName(QStringLiteral("ItemName")).AsString();
  m.RoomId = NullableInt(rs.FieldByName(QStringLiteral("RoomId")));
  m.HouseId = NullableInt(rs.FieldByName(QStringLiteral("HouseId")));
  m.CommunityId = NullableInt(rs.FieldByName(QStringLiteral("CommunityId")));
  m.RoomName = rs.FieldByName(QStringLiteral("RoomName")).AsString();
  m.UnitNo = rs.FieldByName(QStringLiteral("UnitNo")).AsString();
  m.HouseName = rs.FieldByName(QStringLiteral("HouseName")).AsString();
  m.CommunityName = rs.FieldByName(QStringLiteral("CommunityName")).AsString();
  m.ShareStyleId = NullableInt(rs.FieldByName(QStringLiteral("ShareStyleId")));
  m.ShareStyleName = rs.FieldByName(QStringLiteral("ShareStyleName")).AsString();

  // Shares in key order, so the share list reads the same on every engine.
  TRecordSet shares;
  if (shares.Open(SharesSql, {MakeParam(QStringLiteral("MeterId"), id)}) < 0) return false;
  m.Shares.reserve(shares.RecordCount());
  for (shares.First(); !shares.Eof(); shares.Next()) m.Shares.append(LoadShare(shares));
  r = m;
  return true;
}

bool TMeterSet::SaveDocument(RMeter& r, QString* message) {
  TDocumentBinding b;
  b.MasterKey = &r.Id;
  b.MasterParams = [&r](bool) {
    return TDBParameters{MakeParam(QStringLiteral("Code"), r.Code),
                         MakeParam(QStringLiteral("ItemId"), NullParam(r.ItemId)),
                         MakeParam(QStringLiteral("HouseId"), NullParam(r.HouseId)),
                         MakeParam(QStringLiteral("CommunityId"), NullParam(r.CommunityId)),
                         MakeParam(QStringLiteral("UnitNo"), r.UnitNo),
                         MakeParam(QStringLiteral("RoomId"), NullParam(r.RoomId)),
                         MakeParam(QStringLiteral("ShareStyleId"), NullParam(r.ShareStyleId))};
  };
  b.LineCount = r.Shares.size();
  b.LineKey = [&r](int i) -> int& { return r.Shares[i].Id; };
  b.LineParams = [&r](int i) {
    return TDBParameters{MakeParam(QStringLiteral("RoomId"), r.Shares.at(i).RoomId)};
  };
  b.Guard = [&r] { GuardReadings(r); };
  if (!::SaveDocument(Statements(), b, message)) return false;
  for (RMeterShare& s : r.Shares) s.MeterId = r.Id;
  return true;
}

bool TMeterSet::DeleteRecord(int id) {
  TTransaction tx(TheDatabase());
  if (LockAndCountReadings(id)) throw EYlError(QStringLiteral("该仪表已有抄表记录,不能删除."));
  const bool deleted = DeleteDocument(Statements(), id);
  tx.Commit();
  return deleted;
}

bool TMeterSet::FindNextByCode(const QString& code, int itemId, bool isPublic, RMeter& r, int currentId) {
  // One indexed range read of at most two rows: the current meter and the one after it.
  const QString kind =
      isPublic ? QStringLiteral(" and RoomId is null") : QStringLiteral(" and not (RoomId is null)");
  const QString sql = QStringLiteral(
                          "select top 2 Code, Id from meters where ItemId=:ItemId%1 and Code>=:Code and "
                          "(Code>:Code or Id>=:Id) order by Code asc, Id asc")
                          .arg(kind);
  TRecordSet& rs = SharedRecordSet();
  if (rs.Open(sql, {MakeParam(QStringLiteral("ItemId"), itemId), MakeParam(QStringLiteral("Code"), code),
                    MakeParam(QStringLiteral("Id"), currentId)}) < 2)
    return false;
  rs.First();
  if (rs.Fields(0).AsString() != code) return false;
  rs.Next();
  const int next = rs.Fields(1).AsInteger();
  return LoadDocument(next, r);
}

bool TMeterSet::SaveToList(RMeter& r) {
  if (!SaveDocument(r)) return false;
  PatchListRow(*this, QStringLiteral("Id"), r.Id, [&] { StoreRecord(r); });
  return true;
}

bool TMeterSet::DeleteCurrentRecord() {
  return DeleteListRow(*this, QStringLiteral("Id"), &TMeterSet::DeleteRecord, [this] { Delete(); });
}
