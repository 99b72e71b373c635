#include "bizs/tmeterpospubset.h"

#include "bizs/tmeterposhareset.h"
#include "bizs/tmeterposset.h"
#include "data/recordconventions.h"
#include "data/tdatabase.h"
#include "data/trecordset.h"

TMeterpospubSet::TMeterpospubSet(QObject* owner) : TTableSet(owner), m_where(new TMeterposWhere(this)) {}

const TRecordDesc<RMeterpos>& TMeterpospubSet::Desc() {
  static const TRecordDesc<RMeterpos> d = [] {
    TRecordDesc<RMeterpos> d;
    d.Key(&RMeterpos::Id);
    d.Int(&RMeterpos::MeterId, "MeterId").Hidden();
    d.Text(&RMeterpos::ItemName, "ItemName", 50, "费用名称").Width(90).Joined();
    d.Text(&RMeterpos::MeterCode, "MeterCode", 50, "表号").Width(80).Joined();
    d.Text(&RMeterpos::ShareStyleName, "ShareStyleName", 50, "分摊方式").Width(120).Joined();
    TMeterposSet::AddReadingColumns(d);
    return d;
  }();
  return d;
}

QString TMeterpospubSet::SqlForWhere() {
  return TCustomWhere::ApplyWhere(QString::fromUtf8(SqlTemplate), m_where->PubCondition());
}

int TMeterpospubSet::Open() {
  const QString sql = SqlForWhere();
  return TRecordSet::Open(sql, m_where->Params());
}

bool TMeterpospubSet::LoadDocument(int id, RMeterpos& r) {
  r = RMeterpos();
  TRecordSet rs;
  if (rs.Open(
          QStringLiteral("select p.*, m.ItemId, m.Code as MeterCode, t.Name as ItemName,  m.ShareStyleId, "
                         "y.Name as ShareStyleName  from (((meterpos p left join meters m on "
                         "m.Id=p.MeterId)  left join fareitems t on t.Id=m.ItemId)  left join sharestyle y "
                         "on y.Id=m.ShareStyleId)  where p.Id=:Id "),
          {MakeParam(QStringLiteral("Id"), id)}) != 1)
    return false;
  RMeterpos p;
  TMeterposSet::Desc().LoadByName(rs, p);
  // The meter's allocation method as it is now; the lists of readings show its name only.
  p.ShareStyleId = rs.FieldByName(QStringLiteral("ShareStyleId")).AsInteger();
  p.ShareStyleName = rs.FieldByName(QStringLiteral("ShareStyleName")).AsString();

  if (rs.Open(
          QStringLiteral("select a.*, r.Name as RoomNo, r.UnitNo, h.Name as HouseName, m.Name as "
                         "CommunityName, r.BuildArea, r.UseArea from (((meterposhare a left join rooms r "
                         "on r.Id=a.RoomId) left join houses h on h.Id=r.HouseId) left join community m on "
                         "m.Id=h.CommunityId)where a.PosId=:Id"),
          {MakeParam(QStringLiteral("Id"), id)}) < 0)
    return false;
  p.Shares.reserve(rs.RecordCount());
  for (rs.First(); !rs.Eof(); rs.Next()) {
    RMeterposhare s;
    TMeterposhareSet::Desc().LoadByName(rs, s);
    s.PosId = id;
    // The statement names the door "RoomNo", as the room lists do; the share holds it as RoomName.
    s.RoomName = rs.FieldByName(QStringLiteral("RoomNo")).AsString();
    p.Shares.append(std::move(s));
  }
  r = std::move(p);
  return true;
}

bool TMeterpospubSet::DeleteWithShares(int id) {
  TMeterposSet::RequireReadingRight();
  // The reading is locked and checked first; a reading gone meanwhile deletes nothing.
  return DeleteDocument(TMeterposSet::Statements(), id, [id] { TMeterposSet::LockUnpaid(id, true); });
}

bool TMeterpospubSet::SaveShares(int id, RMeterposhares& shares) {
  TMeterposSet::RequireReadingRight();
  if (id <= 0) return false;
  // The shares alone, through the document save: its master step is the lock of the stored
  // reading (no column changes), its detail step the shares.
  TDocumentStatements doc = TMeterposSet::Statements();
  // A locking update of the stored reading, not a row write: the shares change, the reading not.
  doc.MasterUpdate = QStringLiteral("update meterpos set Id=Id where Id=:Id");
  int key = id;
  TDocumentBinding b;
  b.MasterKey = &key;
  b.MasterParams = [](bool) { return TDBParameters(); };
  b.LineCount = int(shares.size());
  b.LineKey = [&shares](int i) -> int& { return shares[i].Id; };
  b.LineParams = [&shares](int i) { return TMeterposhareSet::Desc().Params(shares.at(i)); };
  b.Guard = [id] { TMeterposSet::LockUnpaid(id, false); };
  const bool ok = SaveDocument(doc, b);
  if (ok)
    for (RMeterposhare& s : shares) s.PosId = id;
  return ok;
}
