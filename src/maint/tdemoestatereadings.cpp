/*
 * Writes a year of monthly readings for every stored meter, and for public meters the share rows
 * that split each reading among their rooms. The meters and all share rooms with their areas are
 * read first, and fee items are loaded once into a cache. Each meter then walks twelve months,
 * oldest first, with each reading's previous position taken from the last one's current position.
 * Prices and amounts come from TMeterposSet::Recalculate, the public split comes from
 * AllocateShares, and rows go in through the reading set's master and detail inserts.
 */
#include "maint/tdemoestatereadings.h"

#include <QHash>
#include <QVector>

#include "bizs/tmeterposhareset.h"
#include "bizs/tmeterposset.h"
#include "data/eylerror.h"
#include "data/recordconventions.h"
#include "data/tclock.h"
#include "data/tdatabase.h"
#include "data/tmoney.h"
#include "data/trecordset.h"
#include "maint/tdemosample.h"
#include "objs/tfareitemset.h"

namespace {

// Public is true when the meter's RoomId is null, the way building and community meters are
// stored.
struct TMeterRow {
  int Id;
  int ItemId;
  bool Public;
  int ShareStyleId;
  QString Code;
};

// Any insert that does not touch exactly one row raises EYlError.
void Require(int affected) {
  if (affected != 1) throw EYlError(QStringLiteral("无法保存抄表记录"));
}

}  // namespace

TDemoEstateReadings::TSummary TDemoEstateReadings::Fill() {
  TSummary done;
  TDatabase& db = TheDatabase();
  QVector<TMeterRow> meters;
  {
    TRecordSet rs;
    if (rs.Open(QStringLiteral("select Id, ItemId, RoomId, ShareStyleId, Code from meters order by Id")) < 0)
      throw EYlError(QStringLiteral("无法读取仪表"));
    meters.reserve(rs.RecordCount());
    for (rs.First(); !rs.Eof(); rs.Next())
      meters.append({rs.Fields(0).AsInteger(), rs.Fields(1).AsInteger(), rs.Fields(2).IsNull(),
                     rs.Fields(3).AsInteger(), rs.Fields(4).AsString()});
  }
  // The share rooms of every public meter with their areas, read once.
  QHash<int, RMeterposhares> sharesOf;
  {
    TRecordSet rs;
    if (rs.Open(
            QStringLiteral("select s.MeterId, s.RoomId, r.BuildArea, r.UseArea from metershares s left join "
                           "rooms r on r.Id=s.RoomId order by s.MeterId, s.Id")) < 0)
      throw EYlError(QStringLiteral("无法读取公摊房间"));
    for (rs.First(); !rs.Eof(); rs.Next()) {
      RMeterposhare s;
      s.RoomId = rs.Fields(1).AsInteger();
      s.BuildArea = rs.Fields(2).Value();
      s.UseArea = rs.Fields(3).Value();
      sharesOf[rs.Fields(0).AsInteger()].append(s);
    }
  }
  // Fee items by key, loaded on first request so each item is read once however many meters use
  // it.
  QHash<int, RFareItem> items;
  auto item = [&items](int id) -> const RFareItem& {
    auto it = items.find(id);
    if (it == items.end()) {
      RFareItem r;
      TFareItemSet::LoadDocument(id, r);
      it = items.insert(id, r);
    }
    return *it;
  };

  // The rows are written with the readings' own statements, keys handed out here.
  const QString insertReading = TMeterposSet::Statements().MasterInsert;
  const QString insertShare = TMeterposSet::Statements().DetailInsert;
  int readingKey = NextKey(QStringLiteral("meterpos")) - 1;
  int shareKey = NextKey(QStringLiteral("meterposhare")) - 1;
  // The first of the current business month; on the 20th, adding 1 − 20 days lands on the 1st.
  const QDate thisMonth = BusinessNow().date().addDays(1 - BusinessNow().date().day());
  const QStringList readmen{QStringLiteral("王建国"), QStringLiteral("刘师傅")};

  for (const TMeterRow& m : meters) {
    const RFareItem& fee = item(m.ItemId);
    const bool water = fee.Name.contains(QStringLiteral("水"));
    // The starting position comes from the meter key, so reruns give the same figures: meter 20
    // starts at 740 % 500 = 240.
    double position = (m.Id * 37) % 500;
    for (int back = 12; back >= 1; --back) {
      // back runs from 12 down to 1, so readings go oldest first, each on the 5th of its month.
      const QDate day = thisMonth.addMonths(-back).addDays(4);
      RMeterpos r;
      r.PrePos = position;
      // The new ThePos becomes the next month's PrePos, which keeps the chain of positions
      // continuous.
      position = RoundMoney(position + DemoUsage(m.Id, day.month(), water, m.Public));
      r.ThePos = position;
      TMeterposSet::Recalculate(fee, r);
      const QDateTime readTime(day, QTime(0, 0));
      Require(db.ExecuteCount(
          insertReading,
          {MakeParam("MeterId", m.Id), MakeParam("PrePos", r.PrePos), MakeParam("ThePos", r.ThePos),
           MakeParam("UsePos", r.UsePos), MakeParam("Price", r.Price), MakeParam("Fund", r.Fund),
           MakeParam("Readman", readmen.at(m.Id % 2)), MakeParam("ReadTime", readTime),
           MakeParam("Payline", readTime.addMonths(1)), MakeParam("Id", ++readingKey)}));
      ++done.Readings;
      if (!m.Public) continue;
      // A fresh copy per reading, filled in by AllocateShares; a public meter with no share rooms
      // gets an empty list and no share rows.
      RMeterposhares shares = sharesOf.value(m.Id);
      AllocateShares(m.ShareStyleId, r.UsePos.toDouble(), r.Fund.toDouble(), shares);
      for (const RMeterposhare& s : shares) {
        Require(db.ExecuteCount(
            insertShare,
            {MakeParam("PosId", readingKey), MakeParam("RoomId", s.RoomId), MakeParam("QtyShare", s.QtyShare),
             MakeParam("FundShare", s.FundShare), MakeParam("Id", ++shareKey)}));
        ++done.Shares;
      }
    }
  }
  return done;
}
