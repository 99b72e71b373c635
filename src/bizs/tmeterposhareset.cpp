#include "bizs/tmeterposhareset.h"

#include <QHash>

#include "data/tmoney.h"

namespace {

double Area(const QVariant& v) {
  return v.isValid() && !v.isNull() ? v.toDouble() : 0;
}

}  // namespace

void AllocateShares(int style, double usage, double amount, RMeterposhares& shares) {
  const int n = shares.size();
  if (n == 0) return;
  double q = 0;
  double f = 0;
  auto weight = [style](const RMeterposhare& s) {
    switch (TShareStyle(style)) {
      case TShareStyle::Equal:
        return 1.0;
      case TShareStyle::BuildArea:
        return Area(s.BuildArea);
      case TShareStyle::UseArea:
        return Area(s.UseArea);
    }
    return 0.0;
  };
  if (style == int(TShareStyle::Equal)) {
    q = usage / n;
    f = amount / n;
  } else if (style == int(TShareStyle::BuildArea) || style == int(TShareStyle::UseArea)) {
    double total = 0;
    for (const RMeterposhare& s : shares) total += weight(s);
    if (total > 0) {
      q = usage / total;
      f = amount / total;
    }
  }
  for (RMeterposhare& s : shares) {
    const double w = weight(s);
    s.QtyShare = RoundMoney(w * q);
    s.FundShare = RoundMoney(w * f);
  }
}

TMeterposhareSet::TMeterposhareSet(QObject* owner) : TYlClientDataSet(owner) {
  Desc().Declare(*this, 75);
  CreateDataSet();
}

const TRecordDesc<RMeterposhare>& TMeterposhareSet::Desc() {
  static const TRecordDesc<RMeterposhare> d = [] {
    TRecordDesc<RMeterposhare> d;
    d.Key(&RMeterposhare::Id);
    d.Int(&RMeterposhare::RoomId, "RoomId").Hidden();
    d.Text(&RMeterposhare::CommunityName, "CommunityName", 50, "所在小区").Width(100).Joined();
    d.Text(&RMeterposhare::HouseName, "HouseName", 50, "所在楼宇").Width(80).Joined();
    d.Text(&RMeterposhare::UnitNo, "UnitNo", 50, "所在单元").Width(70).Joined();
    d.Text(&RMeterposhare::RoomName, "RoomName", 50, "房屋编号").Width(70).Joined();
    d.Real(&RMeterposhare::BuildArea, "BuildArea", "建筑面积").Joined();
    d.Real(&RMeterposhare::UseArea, "UseArea", "使用面积").Joined();
    d.Real(&RMeterposhare::QtyShare, "QtyShare", "分摊用量");
    d.Real(&RMeterposhare::FundShare, "FundShare", "分摊金额").Money();
    return d;
  }();
  return d;
}

void TMeterposhareSet::SetRecords(const RMeterposhares& shares) {
  TControlsLock lock(*this);
  Close();
  CreateDataSet();
  for (const RMeterposhare& s : shares) {
    Append();
    Desc().Store(*this, s);
    Post();
  }
  First();
}

RMeterposhares TMeterposhareSet::GetRecords() {
  RMeterposhares out;
  if (!Active()) return out;
  out.reserve(RecordCount());
  const int current = RecNo();
  TControlsLock lock(*this);
  for (int row = 0; row < RecordCount(); ++row) {
    SetRecNo(row);
    RMeterposhare s;
    Desc().Load(*this, s);
    out.append(std::move(s));
  }
  if (current >= 0) SetRecNo(current);
  return out;
}

void TMeterposhareSet::WriteRows(const RMeterposhares& shares) {
  const int current = RecNo();
  TControlsLock lock(*this);
  for (int row = 0; row < shares.size() && row < RecordCount(); ++row) {
    SetRecNo(row);
    Edit();
    Desc().Store(*this, shares.at(row));
    Post();
  }
  if (current >= 0) SetRecNo(current);
}

void TMeterposhareSet::Allocate(int style, double usage, double amount) {
  if (!Active() || IsEmpty()) return;
  RMeterposhares shares = GetRecords();
  AllocateShares(style, usage, amount, shares);
  WriteRows(shares);
}

void TMeterposhareSet::FillFromMeter(const RMeter& meter) {
  TControlsLock lock(*this);
  if (!Active()) CreateDataSet();
  // The rows by room, found once: a meter with a thousand rooms is not searched row by row.
  QHash<int, int> rowOfRoom;
  const int roomColumn = FieldIndex(QStringLiteral("RoomId"));
  for (int row = 0; row < RecordCount(); ++row) rowOfRoom.insert(Cell(row, roomColumn).toInt(), row);
  for (const RMeterShare& m : meter.Shares) {
    const auto found = rowOfRoom.constFind(m.RoomId);
    if (found != rowOfRoom.constEnd()) {
      SetRecNo(*found);
      Edit();
    } else {
      Append();
      rowOfRoom.insert(m.RoomId, RecordCount() - 1);
    }
    RMeterposhare s;
    s.RoomId = m.RoomId;
    s.RoomName = m.RoomName;
    s.UnitNo = m.UnitNo;
    s.HouseName = m.HouseName;
    s.CommunityName = m.CommunityName;
    s.BuildArea = m.BuildArea;
    s.UseArea = m.UseArea;
    Desc().Store(*this, s);
    Post();
  }
  First();
  m_meterId = meter.Id;
}
