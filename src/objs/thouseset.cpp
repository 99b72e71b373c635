#include "objs/thouseset.h"

#include "data/listpatch.h"
#include "data/recordconventions.h"
#include "objs/recordfields.h"

namespace {

const TTableStatements& Statements() {
  static const TTableStatements s{
      QStringLiteral("houses"), QStringLiteral("Id"),
      QStringLiteral(
          "insert into houses(Name, Units, Floors, Constructype, CommunityId, Notes, Id)values(:Name, "
          ":Units, :Floors, :Constructype, :CommunityId, :Notes, :Id)"),
      QStringLiteral(
          "update houses set Name=:Name, Units=:Units, Floors=:Floors, Constructype=:Constructype, "
          "CommunityId=:CommunityId, Notes=:Notes where Id=:Id"),
      QStringLiteral("delete from houses where Id=:Id")};
  return s;
}

}  // namespace

THouseWhere::THouseWhere(QObject* owner) : TCustomWhere(owner) {
  AddFilter(TFieldKind::Integer, QStringLiteral("CommunityId"));
  Start();
}

QString THouseWhere::Condition() {
  QString cond;
  if (!IsNull(QStringLiteral("CommunityId")))
    cond +=
        QStringLiteral(" and h.CommunityId=%1").arg(FieldByName(QStringLiteral("CommunityId")).AsInteger());
  return cond;
}

THouseSet::THouseSet(QObject* owner) : TRecordSet(owner), m_where(new THouseWhere(this)) {
  AddField(TFieldKind::Integer, QStringLiteral("Id"), -1, false, QString());
  AddField(TFieldKind::WideText, QStringLiteral("Name"), 50, true, QStringLiteral("楼宇名称")).DisplayWidth =
      90;
  AddField(TFieldKind::Integer, QStringLiteral("Units"), -1, true, QStringLiteral("单元数"));
  AddField(TFieldKind::Integer, QStringLiteral("Floors"), -1, true, QStringLiteral("楼层数"));
  AddField(TFieldKind::WideText, QStringLiteral("Constructype"), 50, true, QStringLiteral("房屋结构"))
      .DisplayWidth = 110;
  AddField(TFieldKind::Integer, QStringLiteral("CommunityId"), -1, false, QString());
  AddField(TFieldKind::WideText, QStringLiteral("CommunityName"), 50, true, QStringLiteral("小区名称"))
      .DisplayWidth = 110;
  AddField(TFieldKind::WideText, QStringLiteral("Notes"), 50, true, QStringLiteral("备注")).DisplayWidth =
      140;
}

QString THouseSet::SqlForWhere() {
  return TCustomWhere::ApplyWhere(QString::fromUtf8(SqlTemplate), m_where->Condition(),
                                  QString::fromUtf8(Placeholder));
}

int THouseSet::Open() {
  return TRecordSet::Open(SqlForWhere());
}

RHouse THouseSet::LoadRecord() {
  RHouse r;
  r.Id = IdFld().AsInteger();
  r.Name = NameFld().AsString();
  r.Units = NullableInt(UnitsFld());
  r.Floors = NullableInt(FloorsFld());
  r.Constructype = ConstructypeFld().AsString();
  r.CommunityId = NullableInt(CommunityIdFld());
  r.CommunityName = CommunityNameFld().AsString();
  r.Notes = NotesFld().AsString();
  return r;
}

void THouseSet::StoreRecord(const RHouse& r) {
  const bool browsing = State() == TState::Browse;
  if (browsing) Edit();
  IdFld().SetValue(r.Id);
  NameFld().SetValue(r.Name);
  UnitsFld().SetValue(NullParam(r.Units));
  FloorsFld().SetValue(NullParam(r.Floors));
  ConstructypeFld().SetValue(r.Constructype);
  CommunityIdFld().SetValue(NullParam(r.CommunityId));
  CommunityNameFld().SetValue(r.CommunityName);
  NotesFld().SetValue(r.Notes);
  if (browsing) Post();
}

bool THouseSet::SaveRecord(RHouse& r) {
  return SaveTableRecord(
      Statements(),
      {MakeParam(QStringLiteral("Name"), r.Name), MakeParam(QStringLiteral("Units"), NullParam(r.Units)),
       MakeParam(QStringLiteral("Floors"), NullParam(r.Floors)),
       MakeParam(QStringLiteral("Constructype"), r.Constructype),
       MakeParam(QStringLiteral("CommunityId"), NullParam(r.CommunityId)),
       MakeParam(QStringLiteral("Notes"), r.Notes)},
      r.Id);
}

bool THouseSet::DeleteRecord(int id) {
  return DeleteTableRecord(Statements(), id);
}

bool THouseSet::SaveToList(RHouse& r) {
  if (!SaveRecord(r)) return false;
  PatchListRow(*this, QStringLiteral("Id"), r.Id, [&] { StoreRecord(r); });
  return true;
}

bool THouseSet::DeleteCurrentRecord() {
  return DeleteListRow(*this, QStringLiteral("Id"), &THouseSet::DeleteRecord, [this] { Delete(); });
}
