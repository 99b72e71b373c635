#include "objs/tsaleset.h"

#include "data/listpatch.h"
#include "data/recordconventions.h"
#include "objs/recordfields.h"

namespace {

const TTableStatements& Statements() {
  static const TTableStatements s{
      QStringLiteral("sales"), QStringLiteral("Id"),
      QStringLiteral(
          "insert into sales(RoomId, ContNo, ContFund, ContDate, Paykind, IdCode, OwnerName, OwnerTel, "
          "OwnerMobile, Memos, Id)values(:RoomId, :ContNo, :ContFund, :ContDate, :Paykind, :IdCode, "
          ":OwnerName, :OwnerTel, :OwnerMobile, :Memos, :Id)"),
      QStringLiteral(
          "update sales set RoomId=:RoomId, ContNo=:ContNo, ContFund=:ContFund, ContDate=:ContDate, "
          "Paykind=:Paykind, IdCode=:IdCode, OwnerName=:OwnerName, OwnerTel=:OwnerTel, "
          "OwnerMobile=:OwnerMobile, Memos=:Memos where Id=:Id"),
      QStringLiteral("delete from sales where Id=:Id")};
  return s;
}

}  // namespace

TSaleWhere::TSaleWhere(QObject* owner) : TCustomWhere(owner) {
  AddFilter(TFieldKind::Integer, QStringLiteral("HouseId"));
  AddFilter(TFieldKind::Integer, QStringLiteral("CommunityId"));
  Start();
}

QString TSaleWhere::Condition() {
  QString cond;
  if (!IsNull(QStringLiteral("CommunityId")))
    cond += QStringLiteral(" and m.Id=%1").arg(FieldByName(QStringLiteral("CommunityId")).AsInteger());
  if (!IsNull(QStringLiteral("HouseId")))
    cond += QStringLiteral(" and h.Id=%1").arg(FieldByName(QStringLiteral("HouseId")).AsInteger());
  return cond;
}

TSaleSet::TSaleSet(QObject* owner) : TQuerySet(owner), m_where(new TSaleWhere(this)) {
  AddField(TFieldKind::Integer, QStringLiteral("Id"), -1, false, QString());
  AddField(TFieldKind::Integer, QStringLiteral("RoomId2"), -1, false, QString());
  AddField(TFieldKind::WideText, QStringLiteral("CommunityName"), 50, true, QStringLiteral("小区"))
      .DisplayWidth = 90;
  AddField(TFieldKind::WideText, QStringLiteral("HouseName"), 50, true, QStringLiteral("楼宇"));
  AddField(TFieldKind::WideText, QStringLiteral("UnitNo"), 50, true, QStringLiteral("单元"));
  AddField(TFieldKind::WideText, QStringLiteral("RoomNo"), 50, true, QStringLiteral("房号"));
  AddField(TFieldKind::WideText, QStringLiteral("Orientation"), 50, true, QStringLiteral("朝向"));
  AddField(TFieldKind::WideText, QStringLiteral("Roomtype"), 50, true, QStringLiteral("户型"));
  AddField(TFieldKind::Float, QStringLiteral("BuildArea"), -1, true, QStringLiteral("建筑面积"));
  AddField(TFieldKind::WideText, QStringLiteral("ContNo"), 50, true, QStringLiteral("合同编号"))
      .DisplayWidth = 110;
  AddField(TFieldKind::Float, QStringLiteral("ContFund"), -1, true, QStringLiteral("合同金额")).DisplayWidth =
      90;
  AddField(TFieldKind::DateTime, QStringLiteral("ContDate"), -1, true, QStringLiteral("合同日期"))
      .DisplayWidth = 90;
  AddField(TFieldKind::WideText, QStringLiteral("Paykind"), 50, true, QStringLiteral("付款方式"));
  AddField(TFieldKind::WideText, QStringLiteral("IdCode"), 50, true, QStringLiteral("身份证号"))
      .DisplayWidth = 150;
  AddField(TFieldKind::WideText, QStringLiteral("OwnerName"), 50, true, QStringLiteral("业主姓名"));
  AddField(TFieldKind::WideText, QStringLiteral("OwnerTel"), 50, true, QStringLiteral("业主电话"))
      .DisplayWidth = 115;
  AddField(TFieldKind::WideText, QStringLiteral("OwnerMobile"), 50, true, QStringLiteral("业主手机"))
      .DisplayWidth = 100;
  AddField(TFieldKind::Memo, QStringLiteral("Memos"), -1, false, QStringLiteral("备注"));
}

QString TSaleSet::SqlForWhere() {
  return TCustomWhere::ApplyWhere(QString::fromUtf8(SqlTemplate), m_where->Condition(),
                                  QString::fromUtf8(Placeholder));
}

int TSaleSet::Open() {
  return TQuerySet::Open(SqlForWhere());
}

RSale TSaleSet::LoadRecord() {
  RSale r;
  r.Id = IdFld().AsInteger();
  r.RoomId = NullableInt(RoomIdFld());
  LoadRoomLine(*this, r);
  r.ContNo = FieldByName(QStringLiteral("ContNo")).AsString();
  r.ContFund = NullableFloat(FieldByName(QStringLiteral("ContFund")));
  r.ContDate = NullableDate(FieldByName(QStringLiteral("ContDate")));
  r.Paykind = FieldByName(QStringLiteral("Paykind")).AsString();
  r.IdCode = FieldByName(QStringLiteral("IdCode")).AsString();
  r.OwnerName = FieldByName(QStringLiteral("OwnerName")).AsString();
  r.OwnerTel = FieldByName(QStringLiteral("OwnerTel")).AsString();
  r.OwnerMobile = FieldByName(QStringLiteral("OwnerMobile")).AsString();
  r.Memos = FieldByName(QStringLiteral("Memos")).AsString();
  return r;
}

void TSaleSet::StoreRecord(const RSale& r) {
  const bool browsing = State() == TState::Browse;
  if (browsing) Edit();
  IdFld().SetValue(r.Id);
  RoomIdFld().SetValue(NullParam(r.RoomId));
  StoreRoomLine(*this, r);
  FieldByName(QStringLiteral("ContNo")).SetValue(r.ContNo);
  FieldByName(QStringLiteral("ContFund")).SetValue(NullParam(r.ContFund));
  FieldByName(QStringLiteral("ContDate")).SetValue(NullParam(r.ContDate));
  FieldByName(QStringLiteral("Paykind")).SetValue(r.Paykind);
  FieldByName(QStringLiteral("IdCode")).SetValue(r.IdCode);
  FieldByName(QStringLiteral("OwnerName")).SetValue(r.OwnerName);
  FieldByName(QStringLiteral("OwnerTel")).SetValue(r.OwnerTel);
  FieldByName(QStringLiteral("OwnerMobile")).SetValue(r.OwnerMobile);
  FieldByName(QStringLiteral("Memos")).SetValue(r.Memos);
  if (browsing) Post();
}

bool TSaleSet::SaveRecord(RSale& r) {
  return SaveTableRecord(
      Statements(),
      {MakeParam(QStringLiteral("RoomId"), NullParam(r.RoomId)),
       MakeParam(QStringLiteral("ContNo"), r.ContNo),
       MakeParam(QStringLiteral("ContFund"), NullParam(r.ContFund)),
       MakeParam(QStringLiteral("ContDate"), NullParam(r.ContDate)),
       MakeParam(QStringLiteral("Paykind"), r.Paykind), MakeParam(QStringLiteral("IdCode"), r.IdCode),
       MakeParam(QStringLiteral("OwnerName"), r.OwnerName), MakeParam(QStringLiteral("OwnerTel"), r.OwnerTel),
       MakeParam(QStringLiteral("OwnerMobile"), r.OwnerMobile), MakeParam(QStringLiteral("Memos"), r.Memos)},
      r.Id);
}

bool TSaleSet::DeleteRecord(int id) {
  return DeleteTableRecord(Statements(), id);
}

bool TSaleSet::SaveToList(RSale& r) {
  if (!SaveRecord(r)) return false;
  PatchListRow(*this, QStringLiteral("RoomId2"), r.RoomId, [&] { StoreRecord(r); });
  return true;
}

bool TSaleSet::DeleteCurrentRecord() {
  return DeleteListRow(*this, QStringLiteral("Id"), &TSaleSet::DeleteRecord, [this] {
    RSale r = LoadRecord();
    r.Id = 0;
    r.ContNo.clear();
    r.Paykind.clear();
    r.IdCode.clear();
    r.OwnerName.clear();
    r.OwnerTel.clear();
    r.OwnerMobile.clear();
    r.Memos.clear();
    r.ContFund = QVariant();
    r.ContDate = QVariant();
    StoreRecord(r);
  });
}
