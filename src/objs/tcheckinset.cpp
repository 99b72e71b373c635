#include "objs/tcheckinset.h"

#include "data/listpatch.h"
#include "data/recordconventions.h"
#include "data/sqldialect.h"
#include "objs/recordfields.h"

namespace {

const TTableStatements& Statements() {
  static const TTableStatements s{
      QStringLiteral("checkins"), QStringLiteral("Id"),
      QStringLiteral(
          "insert into checkins(RoomId, Name, Linktel, Mobile, Indate, Inkind, IdCode, BankCode, "
          "BankName, Memos, Id)values(:RoomId, :Name, :Linktel, :Mobile, :Indate,:Inkind, :IdCode, "
          ":BankCode, :BankName, :Memos, :Id)"),
      QStringLiteral(
          "update checkins set RoomId=:RoomId, Name=:Name, Linktel=:Linktel, Mobile=:Mobile, "
          "Indate=:Indate, Inkind=:Inkind, IdCode=:IdCode, BankCode=:BankCode, BankName=:BankName, "
          "Memos=:Memos where Id=:Id"),
      QStringLiteral("delete from checkins where Id=:Id")};
  return s;
}

}  // namespace

TCheckinWhere::TCheckinWhere(QObject* owner) : TCustomWhere(owner) {
  AddFilter(TFieldKind::Integer, QStringLiteral("CommunityId"));
  AddFilter(TFieldKind::Integer, QStringLiteral("HouseId"));
  AddFilter(TFieldKind::WideText, QStringLiteral("Inkind"), 50);
  Start();
}

QString TCheckinWhere::Condition() {
  QString cond;
  if (!IsNull(QStringLiteral("CommunityId")))
    cond += QStringLiteral(" and m.Id=%1").arg(FieldByName(QStringLiteral("CommunityId")).AsInteger());
  if (!IsNull(QStringLiteral("HouseId")))
    cond += QStringLiteral(" and h.Id=%1").arg(FieldByName(QStringLiteral("HouseId")).AsInteger());
  const QString inkind = FieldByName(QStringLiteral("Inkind")).AsString();
  if (!inkind.isEmpty()) cond += QStringLiteral(" and i.Inkind='") + TSqlDialect::QuoteText(inkind) + u'\'';
  return cond;
}

TCheckinSet::TCheckinSet(QObject* owner) : TRecordSet(owner), m_where(new TCheckinWhere(this)) {
  AddField(TFieldKind::Integer, QStringLiteral("Id"), -1, false, QString());
  AddField(TFieldKind::Integer, QStringLiteral("RoomId2"), -1, false, QString());
  AddField(TFieldKind::WideText, QStringLiteral("CommunityName"), 50, true, QStringLiteral("小区"))
      .DisplayWidth = 90;
  AddField(TFieldKind::WideText, QStringLiteral("HouseName"), 50, true, QStringLiteral("楼宇"));
  AddField(TFieldKind::WideText, QStringLiteral("UnitNo"), 50, true, QStringLiteral("单元"));
  AddField(TFieldKind::WideText, QStringLiteral("RoomNo"), 50, true, QStringLiteral("房号"));
  AddField(TFieldKind::WideText, QStringLiteral("Roomtype"), 50, true, QStringLiteral("户型"));
  AddField(TFieldKind::Float, QStringLiteral("BuildArea"), -1, true, QStringLiteral("建筑面积"));
  AddField(TFieldKind::WideText, QStringLiteral("Orientation"), 50, true, QStringLiteral("朝向"));
  AddField(TFieldKind::WideText, QStringLiteral("Name"), 50, true, QStringLiteral("住户姓名"));
  AddField(TFieldKind::WideText, QStringLiteral("Linktel"), 50, true, QStringLiteral("联系电话"))
      .DisplayWidth = 115;
  AddField(TFieldKind::WideText, QStringLiteral("Mobile"), 50, true, QStringLiteral("住户手机"))
      .DisplayWidth = 100;
  AddField(TFieldKind::DateTime, QStringLiteral("Indate"), -1, true, QStringLiteral("入住日期"))
      .DisplayWidth = 90;
  AddField(TFieldKind::WideText, QStringLiteral("Inkind"), 50, true, QStringLiteral("入住类型"));
  AddField(TFieldKind::WideText, QStringLiteral("IdCode"), 50, true, QStringLiteral("身份证号"))
      .DisplayWidth = 150;
  AddField(TFieldKind::WideText, QStringLiteral("BankCode"), 50, true, QStringLiteral("银行账号"))
      .DisplayWidth = 150;
  AddField(TFieldKind::WideText, QStringLiteral("BankName"), 50, true, QStringLiteral("开户名称"));
  AddField(TFieldKind::Memo, QStringLiteral("Memos"), -1, false, QStringLiteral("备注"));
}

QString TCheckinSet::SqlForWhere() {
  return TCustomWhere::ApplyWhere(QString::fromUtf8(SqlTemplate), m_where->Condition(),
                                  QString::fromUtf8(Placeholder));
}

int TCheckinSet::Open() {
  return TRecordSet::Open(SqlForWhere());
}

RCheckin TCheckinSet::LoadRecord() {
  RCheckin r;
  r.Id = IdFld().AsInteger();
  r.RoomId = NullableInt(RoomIdFld());
  LoadRoomLine(*this, r);
  r.Name = FieldByName(QStringLiteral("Name")).AsString();
  r.Linktel = FieldByName(QStringLiteral("Linktel")).AsString();
  r.Mobile = FieldByName(QStringLiteral("Mobile")).AsString();
  r.Inkind = FieldByName(QStringLiteral("Inkind")).AsString();
  r.Indate = NullableDate(FieldByName(QStringLiteral("Indate")));
  r.IdCode = FieldByName(QStringLiteral("IdCode")).AsString();
  r.BankCode = FieldByName(QStringLiteral("BankCode")).AsString();
  r.BankName = FieldByName(QStringLiteral("BankName")).AsString();
  r.Memos = FieldByName(QStringLiteral("Memos")).AsString();
  return r;
}

void TCheckinSet::StoreRecord(const RCheckin& r) {
  const bool browsing = State() == TState::Browse;
  if (browsing) Edit();
  IdFld().SetValue(r.Id);
  RoomIdFld().SetValue(NullParam(r.RoomId));
  StoreRoomLine(*this, r);
  FieldByName(QStringLiteral("Name")).SetValue(r.Name);
  FieldByName(QStringLiteral("Linktel")).SetValue(r.Linktel);
  FieldByName(QStringLiteral("Mobile")).SetValue(r.Mobile);
  FieldByName(QStringLiteral("Inkind")).SetValue(r.Inkind);
  FieldByName(QStringLiteral("Indate")).SetValue(NullParam(r.Indate));
  FieldByName(QStringLiteral("IdCode")).SetValue(r.IdCode);
  FieldByName(QStringLiteral("BankCode")).SetValue(r.BankCode);
  FieldByName(QStringLiteral("BankName")).SetValue(r.BankName);
  FieldByName(QStringLiteral("Memos")).SetValue(r.Memos);
  if (browsing) Post();
}

bool TCheckinSet::SaveRecord(RCheckin& r) {
  return SaveTableRecord(
      Statements(),
      {MakeParam(QStringLiteral("RoomId"), NullParam(r.RoomId)), MakeParam(QStringLiteral("Name"), r.Name),
       MakeParam(QStringLiteral("Linktel"), r.Linktel), MakeParam(QStringLiteral("Mobile"), r.Mobile),
       MakeParam(QStringLiteral("Indate"), NullParam(r.Indate)),
       MakeParam(QStringLiteral("Inkind"), r.Inkind), MakeParam(QStringLiteral("IdCode"), r.IdCode),
       MakeParam(QStringLiteral("BankCode"), r.BankCode), MakeParam(QStringLiteral("BankName"), r.BankName),
       MakeParam(QStringLiteral("Memos"), r.Memos)},
      r.Id);
}

bool TCheckinSet::DeleteRecord(int id) {
  return DeleteTableRecord(Statements(), id);
}

bool TCheckinSet::SaveToList(RCheckin& r) {
  if (!SaveRecord(r)) return false;
  PatchListRow(*this, QStringLiteral("RoomId2"), r.RoomId, [&] { StoreRecord(r); });
  return true;
}

bool TCheckinSet::DeleteCurrentRecord() {
  return DeleteListRow(*this, QStringLiteral("Id"), &TCheckinSet::DeleteRecord, [this] {
    RCheckin r = LoadRecord();
    r.Id = 0;
    r.Inkind.clear();
    r.IdCode.clear();
    r.Name.clear();
    r.Linktel.clear();
    r.Mobile.clear();
    r.BankCode.clear();
    r.BankName.clear();
    r.Memos.clear();
    r.Indate = QVariant();
    StoreRecord(r);
  });
}
