#include "objs/tcommunityset.h"

#include "data/listpatch.h"
#include "data/recordconventions.h"

namespace {

const TTableStatements& Statements() {
  static const TTableStatements s{
      QStringLiteral("community"), QStringLiteral("Id"),
      QStringLiteral("insert into community(Name, Addr, Notes, Id)values(:Name, :Addr, :Notes, :Id)"),
      QStringLiteral("update community set Name=:Name, Addr=:Addr, Notes=:Notes where Id=:Id"),
      QStringLiteral("delete from community where Id=:Id")};
  return s;
}

}  // namespace

TCommunitySet::TCommunitySet(QObject* owner) : TRecordSet(owner) {
  AddField(TFieldKind::Integer, QStringLiteral("Id"), -1, false, QString());
  AddField(TFieldKind::WideText, QStringLiteral("Name"), 30, true, QStringLiteral("小区名称")).DisplayWidth =
      120;
  AddField(TFieldKind::WideText, QStringLiteral("Addr"), 50, true, QStringLiteral("地址")).DisplayWidth = 240;
  AddField(TFieldKind::WideText, QStringLiteral("Notes"), 50, true, QStringLiteral("备注")).DisplayWidth =
      160;
}

int TCommunitySet::Open() {
  return TRecordSet::Open(QStringLiteral("select * from community order by Id"));
}

RCommunity TCommunitySet::LoadRecord() {
  RCommunity r;
  r.Id = IdFld().AsInteger();
  r.Name = NameFld().AsString();
  r.Addr = AddrFld().AsString();
  r.Notes = NotesFld().AsString();
  return r;
}

void TCommunitySet::StoreRecord(const RCommunity& r) {
  const bool browsing = State() == TState::Browse;
  if (browsing) Edit();
  IdFld().SetValue(r.Id);
  NameFld().SetValue(r.Name);
  AddrFld().SetValue(r.Addr);
  NotesFld().SetValue(r.Notes);
  if (browsing) Post();
}

bool TCommunitySet::SaveRecord(RCommunity& r) {
  return SaveTableRecord(
      Statements(),
      {MakeParam(QStringLiteral("Name"), r.Name), MakeParam(QStringLiteral("Addr"), r.Addr),
       MakeParam(QStringLiteral("Notes"), r.Notes)},
      r.Id);
}

bool TCommunitySet::DeleteRecord(int id) {
  return DeleteTableRecord(Statements(), id);
}

bool TCommunitySet::SaveToList(RCommunity& r) {
  if (!SaveRecord(r)) return false;
  PatchListRow(*this, QStringLiteral("Id"), r.Id, [&] { StoreRecord(r); });
  return true;
}

bool TCommunitySet::DeleteCurrentRecord() {
  return DeleteListRow(*this, QStringLiteral("Id"), &TCommunitySet::DeleteRecord, [this] { Delete(); });
}
