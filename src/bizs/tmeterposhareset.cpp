/*
 * Shares a public reading's usage and amount among rooms, and holds those shares in an in-memory
 * data set. AllocateShares builds one weight per share from the method, then splits the usage
 * through SplitUsage and the amount in cents through SplitUnits. TMeterposhareSet is filled by
 * SetRecords or FillFromMeter. Allocate then reads every row out, allocates the shares and writes
 * them back row by row. Each row walk runs under a TControlsLock; GetRecords and WriteRows restore
 * the current row, while SetRecords and FillFromMeter end on the first.
 */
#include "bizs/tmeterposhareset.h"

#include <QHash>
#include <algorithm>
#include <charconv>
#include <cmath>

#include "data/nullable.h"
#include "data/tmoney.h"

namespace {

// Decimal places a usage is split in: those it is written with, at least hundredths (what a
// share's usage has always been kept to) and at most millionths (what a reading's usage is kept
// to).
int UsageDecimals(double usage) {
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(usage), std::chars_format::fixed);
  // A failed conversion falls back to hundredths.
  if (r.ec != std::errc()) return 2;
  const char* point = std::find(buf, r.ptr, '.');
  // Counts the digits after the point in the shortest fixed form of the magnitude. For example,
  // 70.3 gives 1, clamped to 2; 0.1234567 gives 7, clamped to 6; and a whole number gives 0,
  // clamped to 2.
  const int decimals = point == r.ptr ? 0 : int(r.ptr - point - 1);
  return std::clamp(decimals, 2, 6);
}

// The usage split like money, in units of its last decimal place: the parts add up to the
// usage as written.
QVector<double> SplitUsage(double usage, const QVector<double>& weights) {
  const double scale = std::pow(10.0, UsageDecimals(usage));
  // An infinite or NaN usage, or one whose scaled value would not fit a 64-bit integer for
  // llround, gets all-zero parts.
  if (!std::isfinite(usage) || std::fabs(usage) * scale >= 9e18) return QVector<double>(weights.size(), 0.0);
  // Worked example: usage 95.5 at scale 100 is 9550 units. With weights 1, 1, 1 the parts come
  // back as 31.84, 31.83 and 31.83.
  const QVector<qint64> units = SplitUnits(std::llround(usage * scale), weights);
  QVector<double> out(units.size());
  for (int i = 0; i < units.size(); ++i) out[i] = units.at(i) == 0 ? 0.0 : double(units.at(i)) / scale;
  return out;
}

}  // namespace

void AllocateShares(int style, double usage, double amount, RMeterposhares& shares) {
  if (shares.isEmpty()) return;
  QVector<double> weights;
  weights.reserve(shares.size());
  for (const RMeterposhare& s : shares) {
    // The style arrives as a plain int, so any number outside the three enum values lands in
    // default with weight 0.
    switch (style) {
      case int(TShareStyle::Equal):
        weights.append(1.0);
        break;
      case int(TShareStyle::BuildArea):
        // A null area counts as 0 through ValueOr.
        weights.append(ValueOr(s.BuildArea, 0.0));
        break;
      case int(TShareStyle::UseArea):
        weights.append(ValueOr(s.UseArea, 0.0));
        break;
      default:
        weights.append(0.0);
    }
  }
  // Both splits use the same weights, so a room's quantity and amount stay in the same proportion
  // up to rounding.
  const QVector<double> quantities = SplitUsage(usage, weights);
  // The amount is turned into whole cents by MoneyCents before it is split.
  const QVector<qint64> cents = SplitUnits(MoneyCents(amount), weights);
  for (int i = 0; i < shares.size(); ++i) {
    shares[i].QtyShare = quantities.at(i);
    shares[i].FundShare = TCents::FromCents(cents.at(i));
  }
}

TMeterposhareSet::TMeterposhareSet(QObject* owner) : TYlClientDataSet(owner) {
  Desc().Declare(*this, 75);
  CreateDataSet();
}

const TRecordDesc<RMeterposhare>& TMeterposhareSet::Desc() {
  // The description is built once, on first use, and the same one is used by the readings' loads
  // and saves in the other sets.
  static const TRecordDesc<RMeterposhare> d = [] {
    TRecordDesc<RMeterposhare> d("meterposhare");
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
  // Close and CreateDataSet drop every earlier row before the shares are appended.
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
  // An inactive set answers an empty list.
  if (!Active()) return out;
  out.reserve(RecordCount());
  // The walk moves the current row to each row in turn, so the position is taken first. A negative
  // position, meaning no current row, is not restored.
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
  // The loop stops at the shorter of the two counts, so extra shares are ignored and extra rows
  // keep their values.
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
  // Rows are read and written back in the same order, so share i lands on row i.
  RMeterposhares shares = GetRecords();
  AllocateShares(style, usage, amount, shares);
  WriteRows(shares);
}

void TMeterposhareSet::FillFromMeter(const RMeter& meter) {
  TControlsLock lock(*this);
  // A set never created starts empty here.
  if (!Active()) CreateDataSet();
  // The rows by room, found once: a meter with a thousand rooms is not searched row by row.
  QHash<int, int> rowOfRoom;
  const int roomColumn = FieldIndex(QStringLiteral("RoomId"));
  // Maps each existing RoomId to its row. When two rows hold one room, the later row wins.
  for (int row = 0; row < RecordCount(); ++row) rowOfRoom.insert(Cell(row, roomColumn).toInt(), row);
  for (const RMeterShare& m : meter.Shares) {
    const auto found = rowOfRoom.constFind(m.RoomId);
    if (found != rowOfRoom.constEnd()) {
      SetRecNo(*found);
      Edit();
    } else {
      Append();
      // The new row is recorded under its room. A room the meter lists twice then overwrites this
      // row instead of appending another.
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
  // The meter is remembered even when it lists no share rooms.
  m_meterId = meter.Id;
}
