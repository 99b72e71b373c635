/*
 * Writes the demo estate's fee items with their tiered prices, then the meters of rooms, buildings
 * and communities. FillItems inserts the planned items and their tiers and keeps the keys of the
 * water and electricity items. Fill calls it first, reads every room with its building and
 * community, and hangs meters on them using those two keys. Every row goes in through the item and
 * meter sets' own insert statements, with keys counted up from NextKey, and Require raises
 * EYlError for any insert that does not touch exactly one row.
 */
#include "maint/tdemoestatefees.h"

#include <QVariant>
#include <QVector>

#include "data/eylerror.h"
#include "data/recordconventions.h"
#include "data/tdatabase.h"
#include "data/trecordset.h"
#include "objs/tfareitemset.h"
#include "objs/tmeterset.h"

namespace {

// One band of a tiered price, from PosA to PosB at Price; a null PosB leaves the top band open, as
// in the water item's last tier.
struct TTierPlan {
  QVariant PosA, PosB;
  double Price;
};

// A fee item as inserted. A FineRate given as QVariant() is passed on as a null value, and Tiers
// is empty for items without a tiered price.
struct TItemPlan {
  const char* Name;
  int KindId;
  QVariant Price;
  int Periods;
  QVariant FineRate;
  const char* Notes;
  QVector<TTierPlan> Tiers;
};

// The sample items in insert order. FillItems compares these Name strings to find the water and
// electricity keys, so a renamed one leaves that summary key at 0 and its meters with item 0.
QVector<TItemPlan> Items() {
  return {
      {"物业管理费", 3, 1.2, 1, 0.0005, "按建筑面积每月每平方米", {}},
      {"水费",
       FareKinds::Metered,
       3.2,
       1,
       0.0005,
       "阶梯水价(按月用量)",
       {{0, 15, 2.8}, {15.01, 25, 3.5}, {25.01, QVariant(), 4.8}}},
      {"电费", FareKinds::Metered, 0.58, 1, 0.0005, "按表计度数", {}},
      {"电梯运行费", 4, 0.35, 1, QVariant(), "按使用面积每月每平方米", {}},
      {"垃圾清运费", 1, 15, 3, 0.0005, "每户每季度", {}},
      {"有线电视费", 1, 25, 12, QVariant(), "每户每年", {}},
      {"车位管理费", 5, 150, 1, 0.0005, "按车位逐户定价", {}},
  };
}

// The room fields that the meter rows copy and that Fill's grouping loops compare.
struct TRoomRow {
  int Id;
  int HouseId;
  int CommunityId;
  QString UnitNo;
  int FloorNo;
};

// Rows come back ordered by room Id. A building gets exactly one stair-lighting meter only if its
// rooms have consecutive Ids, because Fill opens a new meter whenever HouseId changes.
QVector<TRoomRow> Rooms() {
  TRecordSet rs;
  if (rs.Open(
          QStringLiteral("select r.Id, r.HouseId, h.CommunityId, r.UnitNo, r.FloorNo from rooms r left join "
                         "houses h on h.Id=r.HouseId order by r.Id")) < 0)
    throw EYlError(QStringLiteral("无法读取房屋"));
  QVector<TRoomRow> out;
  out.reserve(rs.RecordCount());
  for (rs.First(); !rs.Eof(); rs.Next())
    out.append({rs.Fields(0).AsInteger(), rs.Fields(1).AsInteger(), rs.Fields(2).AsInteger(),
                rs.Fields(3).AsString(), rs.Fields(4).AsInteger()});
  return out;
}

// Exactly one affected row is accepted; zero or several raise EYlError naming what could not be
// saved.
void Require(int affected, const QString& what) {
  if (affected != 1) throw EYlError(QStringLiteral("无法保存%1").arg(what));
}

}  // namespace

TDemoEstateFees::TSummary TDemoEstateFees::FillItems() {
  TSummary done;
  TDatabase& db = TheDatabase();
  // Keys are max+1 as everywhere; the demo estate's one transaction holds them.
  int itemKey = NextKey(QStringLiteral("fareitems")) - 1;
  int tierKey = NextKey(QStringLiteral("fareprices")) - 1;
  // Both keys start one below NextKey, so the first ++ hands out NextKey itself; itemKey then
  // stays on the current item while its tiers reference it as ItemId.
  for (const TItemPlan& plan : Items()) {
    Require(db.ExecuteCount(TFareItemSet::Desc().Statements().InsertSql,
                            {MakeParam("Name", QString::fromUtf8(plan.Name)),
                             MakeParam("KindId", plan.KindId), MakeParam("Price", plan.Price),
                             MakeParam("Periods", plan.Periods), MakeParam("FineRate", plan.FineRate),
                             MakeParam("Notes", QString::fromUtf8(plan.Notes)), MakeParam("Id", ++itemKey)}),
            QStringLiteral("费用项目"));
    ++done.Items;
    for (const TTierPlan& t : plan.Tiers) {
      Require(
          db.ExecuteCount(TFareItemSet::TierDesc().Statements().InsertSql,
                          {MakeParam("ItemId", itemKey), MakeParam("PosA", t.PosA), MakeParam("PosB", t.PosB),
                           MakeParam("Price", t.Price), MakeParam("Id", ++tierKey)}),
          QStringLiteral("区间价格"));
      ++done.Tiers;
    }
    // Name is a const char*, so the comparison goes through QByteArray and must match the literal
    // byte for byte.
    if (plan.Name == QByteArrayLiteral("水费")) done.WaterItem = itemKey;
    if (plan.Name == QByteArrayLiteral("电费")) done.PowerItem = itemKey;
  }
  return done;
}

TDemoEstateFees::TSummary TDemoEstateFees::Fill() {
  TSummary done = FillItems();
  TDatabase& db = TheDatabase();
  // Copied into locals before the lambdas, which capture by reference and also update done.
  const int waterItem = done.WaterItem;
  const int powerItem = done.PowerItem;

  // The rows are written with the meters' own statements, keys handed out here.
  const QString insertMeter = TMeterSet::Desc().Statements().InsertSql;
  const QString insertShare = TMeterSet::ShareDesc().Statements().InsertSql;
  int meterKey = NextKey(QStringLiteral("meters")) - 1;
  int shareKey = NextKey(QStringLiteral("metershares")) - 1;
  // Inserts one meter and answers its key. A HouseId of 0 or less is written as null, which keeps
  // community meters off any building; room is null for public meters and style is null for room
  // meters.
  auto meter = [&](const QString& code, int item, const TRoomRow& at, const QVariant& room,
                   const QVariant& style) {
    Require(db.ExecuteCount(
                insertMeter,
                {MakeParam("Code", code), MakeParam("ItemId", item),
                 MakeParam("HouseId", at.HouseId > 0 ? QVariant(at.HouseId) : QVariant()),
                 MakeParam("CommunityId", at.CommunityId), MakeParam("UnitNo", at.UnitNo),
                 MakeParam("RoomId", room), MakeParam("ShareStyleId", style), MakeParam("Id", ++meterKey)}),
            QStringLiteral("仪表"));
    return meterKey;
  };
  // Adds one room as a sharer of a public meter.
  auto share = [&](int meterId, int roomId) {
    Require(db.ExecuteCount(insertShare, {MakeParam("MeterId", meterId), MakeParam("RoomId", roomId),
                                          MakeParam("Id", ++shareKey)}),
            QStringLiteral("公摊房间"));
    ++done.Shares;
  };

  const QVector<TRoomRow> rooms = Rooms();
  // Room meters: a water and an electricity meter for most rooms; every 13th room has no water
  // meter yet and every 17th no electricity meter (new rooms, meters not yet fitted).
  for (int i = 0; i < rooms.size(); ++i) {
    const TRoomRow& r = rooms.at(i);
    // Zero-based positions 12, 25, 38 … get no water meter, and 16, 33, 50 … no electricity meter;
    // position 220 gets neither. Room 42's codes are S000042 and D000042.
    if (i % 13 != 12) {
      meter(QStringLiteral("S%1").arg(r.Id, 6, 10, QLatin1Char('0')), waterItem, r, r.Id, QVariant());
      ++done.RoomMeters;
    }
    if (i % 17 != 16) {
      meter(QStringLiteral("D%1").arg(r.Id, 6, 10, QLatin1Char('0')), powerItem, r, r.Id, QVariant());
      ++done.RoomMeters;
    }
  }

  // Public meters: the stair lighting of each building, shared by its rooms by building area;
  // the garden water of each community, shared equally by its ground-floor rooms.
  constexpr int Equal = 1;
  constexpr int ByBuildArea = 2;
  // Starting at -1 makes the first room open a building meter.
  int lastHouse = -1;
  int lastCommunity = -1;
  int lightMeter = 0;
  for (const TRoomRow& r : rooms) {
    if (r.HouseId != lastHouse) {
      lastHouse = r.HouseId;
      // A copy with UnitNo cleared, so the meter keeps the building and community but belongs to
      // no unit.
      TRoomRow at = r;
      at.UnitNo.clear();
      lightMeter = meter(QStringLiteral("GD%1").arg(r.HouseId, 4, 10, QLatin1Char('0')), powerItem, at,
                         QVariant(), ByBuildArea);
      ++done.PublicMeters;
    }
    share(lightMeter, r.Id);
  }
  for (const TRoomRow& r : rooms) {
    // Each change of CommunityId opens a garden meter, and the inner pass over all rooms adds that
    // community's floor-1 rooms. A community without floor-1 rooms gets a meter with no sharers.
    if (r.CommunityId == lastCommunity) continue;
    lastCommunity = r.CommunityId;
    TRoomRow at = r;
    // HouseId 0 makes the meter lambda store a null building.
    at.HouseId = 0;
    at.UnitNo.clear();
    const int garden = meter(QStringLiteral("GS%1").arg(r.CommunityId, 3, 10, QLatin1Char('0')), waterItem,
                             at, QVariant(), Equal);
    ++done.PublicMeters;
    for (const TRoomRow& g : rooms)
      if (g.CommunityId == r.CommunityId && g.FloorNo == 1) share(garden, g.Id);
  }
  return done;
}
