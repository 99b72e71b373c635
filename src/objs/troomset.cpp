#include "objs/troomset.h"

#include "data/eylerror.h"
#include "data/listpatch.h"
#include "data/recordconventions.h"
#include "data/sqldialect.h"
#include "objs/recordfields.h"

namespace {

const TTableStatements& Statements() {
  static const TTableStatements s{
      QStringLiteral("rooms"), QStringLiteral("Id"),
      QStringLiteral(
          "insert into rooms(Name, HouseId, UnitNo, FloorNo, Roomtype, Orientation, BuildArea, UseArea, "
          "Notes, Id)values(:Name, :HouseId, :UnitNo, :FloorNo, :Roomtype, :Orientation, :BuildArea, "
          ":UseArea, :Notes, :Id)"),
      QStringLiteral("update rooms set Name=:Name, HouseId=:HouseId, UnitNo=:UnitNo, FloorNo=:FloorNo, "
                     "Roomtype=:Roomtype, Orientation=:Orientation, BuildArea=:BuildArea, UseArea=:UseArea, "
                     "Notes=:Notes where Id=:Id"),
      QStringLiteral("delete from rooms where Id=:Id")};
  return s;
}

// The floor as the database column takes it. The floor input passes its text through; both
// engines then get the same conversion: a whole number is stored, blank text is null, anything
// else is refused before the statement runs (a local file would otherwise keep the text in an
// integer column).
QVariant FloorValue(const QVariant& v) {
  if (!v.isValid() || v.isNull()) return {};
  if (v.typeId() != QMetaType::QString) return v.toInt();
  const QString text = v.toString().trimmed();
  if (text.isEmpty()) return {};
  bool ok = false;
  const int n = text.toInt(&ok);
  if (!ok) throw EYlError(QStringLiteral("楼层编号 '%1' 不是有效的整数值").arg(text));
  return n;
}

}  // namespace

TRoomWhere::TRoomWhere(QObject* owner) : TCustomWhere(owner) {
  AddFilter(TFieldKind::Integer, QStringLiteral("RoomId"));
  AddFilter(TFieldKind::Integer, QStringLiteral("HouseId"));
  AddFilter(TFieldKind::Integer, QStringLiteral("CommunityId"));
  AddFilter(TFieldKind::WideText, QStringLiteral("UnitNo"), 30);
  AddFilter(TFieldKind::Integer, QStringLiteral("Floor1"));
  AddFilter(TFieldKind::Boolean, QStringLiteral("CheckinIf"));
  Start();
}

QString TRoomWhere::Condition() {
  QString cond;
  if (!IsNull(QStringLiteral("HouseId")))
    cond += QStringLiteral(" and h.Id=%1").arg(FieldByName(QStringLiteral("HouseId")).AsInteger());
  if (!IsNull(QStringLiteral("CommunityId")))
    cond += QStringLiteral(" and m.Id=%1").arg(FieldByName(QStringLiteral("CommunityId")).AsInteger());
  const QString unitNo = FieldByName(QStringLiteral("UnitNo")).AsString();
  if (!unitNo.isEmpty()) cond += QStringLiteral(" and r.UnitNo='") + TSqlDialect::QuoteText(unitNo) + u'\'';
  if (!IsNull(QStringLiteral("Floor1")))
    cond += QStringLiteral(" and r.FloorNo>=%1").arg(FieldByName(QStringLiteral("Floor1")).AsInteger());
  if (!IsNull(QStringLiteral("CheckinIf")))
    cond += FieldByName(QStringLiteral("CheckinIf")).AsBoolean() ? QStringLiteral(" and (not n.Id is null)")
                                                                 : QStringLiteral(" and n.Id is null");
  return cond;
}

TRoomSet::TRoomSet(QObject* owner) : TRecordSet(owner), m_where(new TRoomWhere(this)) {
  AddField(TFieldKind::Integer, QStringLiteral("Id"), -1, false, QString());
  AddField(TFieldKind::WideText, QStringLiteral("Name"), 20, true, QStringLiteral("门牌编号"));
  AddField(TFieldKind::Integer, QStringLiteral("HouseId"), -1, false, QString());
  AddField(TFieldKind::WideText, QStringLiteral("HouseName"), 50, true, QStringLiteral("楼宇名称"))
      .DisplayWidth = 90;
  AddField(TFieldKind::Integer, QStringLiteral("CommunityId"), -1, false, QString());
  AddField(TFieldKind::WideText, QStringLiteral("CommunityName"), 50, true, QStringLiteral("小区名称"))
      .DisplayWidth = 110;
  AddField(TFieldKind::WideText, QStringLiteral("UnitNo"), 20, true, QStringLiteral("所在单元"));
  AddField(TFieldKind::Integer, QStringLiteral("FloorNo"), -1, true, QStringLiteral("所属楼层"));
  AddField(TFieldKind::WideText, QStringLiteral("Roomtype"), 30, true, QStringLiteral("房间户型"));
  AddField(TFieldKind::WideText, QStringLiteral("Orientation"), 30, true, QStringLiteral("房屋朝向"));
  AddField(TFieldKind::Float, QStringLiteral("BuildArea"), -1, true, QStringLiteral("建筑面积"));
  AddField(TFieldKind::Float, QStringLiteral("UseArea"), -1, true, QStringLiteral("使用面积"));
  AddField(TFieldKind::WideText, QStringLiteral("Notes"), 50, true, QStringLiteral("备注")).DisplayWidth =
      140;
}

QString TRoomSet::SqlForWhere() {
  return TCustomWhere::ApplyWhere(QString::fromUtf8(SqlTemplate), m_where->Condition(),
                                  QString::fromUtf8(Placeholder));
}

int TRoomSet::Open() {
  return TRecordSet::Open(SqlForWhere());
}

RRoom TRoomSet::LoadRecord() {
  RRoom r;
  r.Id = IdFld().AsInteger();
  r.Name = NameFld().AsString();
  r.HouseId = NullableInt(HouseIdFld());
  r.CommunityId = NullableInt(CommunityIdFld());
  r.HouseName = HouseNameFld().AsString();
  r.CommunityName = CommunityNameFld().AsString();
  r.UnitNo = UnitNoFld().AsString();
  r.FloorNo = NullableInt(FloorNoFld());
  r.Roomtype = RoomtypeFld().AsString();
  r.Orientation = OrientationFld().AsString();
  r.BuildArea = NullableFloat(BuildAreaFld());
  r.UseArea = NullableFloat(UseAreaFld());
  r.Notes = NotesFld().AsString();
  return r;
}

void TRoomSet::StoreRecord(const RRoom& r) {
  const bool browsing = State() == TState::Browse;
  if (browsing) Edit();
  IdFld().SetValue(r.Id);
  NameFld().SetValue(r.Name);
  HouseIdFld().SetValue(NullParam(r.HouseId));
  HouseNameFld().SetValue(r.HouseName);
  CommunityIdFld().SetValue(NullParam(r.CommunityId));
  CommunityNameFld().SetValue(r.CommunityName);
  UnitNoFld().SetValue(r.UnitNo);
  FloorNoFld().SetValue(FloorValue(r.FloorNo));
  RoomtypeFld().SetValue(r.Roomtype);
  OrientationFld().SetValue(r.Orientation);
  BuildAreaFld().SetValue(NullParam(r.BuildArea));
  UseAreaFld().SetValue(NullParam(r.UseArea));
  NotesFld().SetValue(r.Notes);
  if (browsing) Post();
}

bool TRoomSet::SaveRecord(RRoom& r) {
  const QVariant floor = FloorValue(r.FloorNo);
  return SaveTableRecord(
      Statements(),
      {MakeParam(QStringLiteral("Name"), r.Name), MakeParam(QStringLiteral("HouseId"), NullParam(r.HouseId)),
       MakeParam(QStringLiteral("UnitNo"), r.UnitNo), MakeParam(QStringLiteral("FloorNo"), floor),
       MakeParam(QStringLiteral("Roomtype"), r.Roomtype),
       MakeParam(QStringLiteral("Orientation"), r.Orientation),
       MakeParam(QStringLiteral("BuildArea"), NullParam(r.BuildArea)),
       MakeParam(QStringLiteral("UseArea"), NullParam(r.UseArea)),
       MakeParam(QStringLiteral("Notes"), r.Notes)},
      r.Id);
}

bool TRoomSet::DeleteRecord(int id) {
  return DeleteTableRecord(Statements(), id);
}

bool TRoomSet::SaveToList(RRoom& r) {
  if (!SaveRecord(r)) return false;
  PatchListRow(*this, QStringLiteral("Id"), r.Id, [&] { StoreRecord(r); });
  return true;
}

bool TRoomSet::DeleteCurrentRecord() {
  return DeleteListRow(*this, QStringLiteral("Id"), &TRoomSet::DeleteRecord, [this] { Delete(); });
}

bool TRoomSet::NextRecord(RRoom& r) {
  if (!Active() || IsEmpty()) return false;
  const bool atLast = RecNo() >= RecordCount() - 1;
  if (!atLast) Next();
  r = LoadRecord();
  return !atLast;
}
