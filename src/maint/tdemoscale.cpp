/*
 * Writes a whole sample estate straight into empty tables. TDemoScale::Fill first makes sure no
 * rooms, bills or receipts exist, then runs TScaleWriter's five steps in one transaction, in the
 * order each step depends on. Register builds the communities, buildings, rooms, owners and
 * residents and keeps a light copy of each room. FeesAndMeters saves the fee items through
 * TDemoEstateFees and adds room and public meters. Bills and Readings turn items and meters into
 * charges kept per room, and Receipts pays some of them and then drops them; rows go out through
 * TBulkInsert, with keys from TKeys, codes from TCodes and counts in Done.
 */
#include "maint/tdemoscale.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QHash>
#include <QVector>
#include <algorithm>

#include "bizs/billperiod.h"
#include "bizs/farelinerule.h"
#include "bizs/tfarequery.h"
#include "bizs/tmeterposhareset.h"
#include "bizs/tmeterposset.h"
#include "data/eylerror.h"
#include "data/recordconventions.h"
#include "data/tbulkinsert.h"
#include "data/tclock.h"
#include "data/tdatabase.h"
#include "data/tmoney.h"
#include "data/trecordset.h"
#include "maint/tdemodice.h"
#include "maint/tdemoestatefees.h"
#include "maint/tdemoestateoffice.h"
#include "maint/tdemosample.h"
#include "objs/tfareitemset.h"

namespace {

// A room as the later steps need it, kept in memory so that meters, bill lines and shares need not
// read the rooms back; m_rooms holds them in the order Register made them: community, house, unit,
// floor, door.
struct TRoomRow {
  int Id;
  int HouseId;
  int CommunityId;
  QString UnitNo;
  int FloorNo;
  double BuildArea;
  double UseArea;
  bool Lift;     // in a building with lifts
  bool Parking;  // has a parking space
};

// One charge of a room, as the receipts need it.
struct TCharge {
  // The key of the row in faredls, meterpos or meterposhare, according to Kind; Receipts writes it
  // into the matching column of the receipt line.
  int Id;
  int Kind;  // 0 bill line, 1 reading, 2 share
  double Fund;
  // The late-fee rate of the charge's fee item, passed to TFareQuery::LateFee together with
  // Payline.
  double Rate;
  QDateTime Payline;
  QDateTime Known;  // the period's start for a bill line, the reading time otherwise
  // Set once a receipt takes the charge, so a later visit to the desk does not take it again.
  bool Paid = false;
};

// The next keys of a table: max+1 onwards, as the program's saves choose them.
class TKeys {
 public:
  // Starts one below the first free key, so the first Next() returns the key NextKey reports;
  // later keys are counted in memory and the table is not read again.
  TKeys(const QString& table, const QString& key = QStringLiteral("Id")) : m_last(NextKey(table, key) - 1) {}
  int Next() { return ++m_last; }

 private:
  int m_last;
};

// Document codes: prefix + yymm + the month's sequence text, per month of the document's time.
class TCodes {
 public:
  explicit TCodes(const QString& prefix) : m_prefix(prefix) {}
  QString Next(const QDateTime& at) {
    const QString month = Month(at);
    // Counts per yymm text, beginning at 1 in each month; codes already saved are not looked at,
    // which holds because Fill refuses to run when farebill or receipt have rows.
    return m_prefix + month + DocumentSequenceText(++m_used[month]);
  }

 private:
  static QString Month(const QDateTime& at) { return at.toString(QStringLiteral("yyMM")); }
  QString m_prefix;
  QHash<QString, qint64> m_used;
};

// Returns the first field of a one-value query on the shared record set; a failed open throws
// EYlError, which Fill turns into its message.
int Count(const QString& sql) {
  TRecordSet& rs = SharedRecordSet();
  if (rs.Open(sql) < 0) throw EYlError(QStringLiteral("无法读取数据库"));
  return rs.Fields(0).AsInteger();
}

class TScaleWriter {
 public:
  // Keeps a reference to the options, so they must outlive the writer; an invalid Today falls back
  // to BusinessToday().
  TScaleWriter(const TDemoScale::TOptions& o, const TDemoScale::TProgress& progress)
      : m_options(o), m_progress(progress), m_today(o.Today.isValid() ? o.Today : BusinessToday()) {
    m_timer.start();
  }

  void Register();
  void FeesAndMeters();
  void Bills();
  void Readings();
  void Receipts();

  TDemoScale::TSummary Done;

 private:
  void Say(const QString& line) {
    // Appends the seconds since construction with one decimal: 2345 ms gives 2.3.
    if (m_progress) m_progress(line + QStringLiteral(" (%1 秒)").arg(m_timer.elapsed() / 1000.0, 0, 'f', 1));
  }
  // The 1st of today's month moved back Months() months: with 12 and today in month m, the 1st of
  // m a year earlier, so the billed months run up to the month before today's.
  QDate FirstMonth() const { return QDate(m_today.year(), m_today.month(), 1).addMonths(-Months()); }
  // A Months option of 0 or less still bills one month.
  int Months() const { return std::max(1, m_options.Months); }

  const TDemoScale::TOptions& m_options;
  TDemoScale::TProgress m_progress;
  QDate m_today;
  QElapsedTimer m_timer;
  QVector<TRoomRow> m_rooms;
  QHash<int, int> m_roomIndex;          // room key -> position in m_rooms
  QVector<QVector<TCharge>> m_charges;  // per room, in the order of m_rooms
  // Fee items by key, loaded back after TDemoEstateFees::FillItems has saved them.
  QHash<int, RFareItem> m_items;
  int m_waterItem = 0;
  int m_powerItem = 0;
  // A meter as Readings needs it: which room gets its charge or, for a public meter, how its
  // reading is split.
  struct TMeter {
    int Id;
    int ItemId;
    int RoomIndex;  // -1 for a public meter
    int ShareStyleId;
    // The rooms sharing a public meter with their areas; empty for a room meter.
    RMeterposhares Shares;
  };
  QVector<TMeter> m_meters;
};

// Every draw below comes from this one dice object in loop order, so adding or moving a draw
// shifts all the values drawn after it.
void TScaleWriter::Register() {
  TDemoDice dice(20130322);
  TKeys communityKeys(QStringLiteral("community")), houseKeys(QStringLiteral("houses")),
      roomKeys(QStringLiteral("rooms")), saleKeys(QStringLiteral("sales")),
      checkinKeys(QStringLiteral("checkins"));
  TBulkInsert communities(QStringLiteral("community"), {"Id", "Name", "Addr", "[Notes]"});
  TBulkInsert houses(QStringLiteral("houses"),
                     {"Id", "Name", "Units", "Floors", "Constructype", "CommunityId"});
  TBulkInsert rooms(QStringLiteral("rooms"), {"Id", "Name", "HouseId", "UnitNo", "FloorNo", "Roomtype",
                                              "Orientation", "BuildArea", "UseArea", "[Notes]"});
  TBulkInsert sales(QStringLiteral("sales"), {"Id", "RoomId", "ContNo", "ContFund", "ContDate", "Paykind",
                                              "IdCode", "OwnerName", "OwnerTel", "OwnerMobile"});
  TBulkInsert checkins(QStringLiteral("checkins"), {"Id", "RoomId", "Name", "Linktel", "Mobile", "Indate",
                                                    "Inkind", "IdCode", "BankCode", "BankName", "Memos"});
  int contract = 0;
  const QStringList& inkinds = DemoInkinds();
  for (const TDemoCommunityPlan& plan : DemoCommunities()) {
    const int communityId = communityKeys.Next();
    communities.Add({communityId, plan.Name, plan.Addr, plan.Notes});
    ++Done.Communities;
    // HousesPerCommunity wins when set; otherwise Scale 3 on a plan of 4 houses gives 12
    // buildings, and a Scale of 0 or less counts as 1.
    const int houseCount = m_options.HousesPerCommunity > 0 ? m_options.HousesPerCommunity
                                                            : plan.Houses * std::max(1, m_options.Scale);
    // Buildings of more than 7 floors count as having lifts; Bills gives the UseArea kind of fee
    // only to rooms in such buildings.
    const bool lift = plan.Floors > 7;
    for (int h = 1; h <= houseCount; ++h) {
      const int houseId = houseKeys.Next();
      houses.Add({houseId, plan.HouseName.arg(h), plan.Units, plan.Floors, plan.Constructype, communityId});
      ++Done.Houses;
      for (int unit = 1; unit <= plan.Units; ++unit) {
        for (int floor = 1; floor <= plan.Floors; ++floor) {
          for (int i = 0; i < plan.PerFloor.size(); ++i) {
            const TDemoLayout& layout = plan.PerFloor.at(i);
            const int roomId = roomKeys.Next();
            const QString unitNo = QStringLiteral("%1单元").arg(unit);
            const double useArea = DemoUseArea(plan, layout);
            QString notes;
            if (floor == 1 && dice.Chance(30)) notes = QStringLiteral("带小院");
            // On a plan with a single floor this note replaces a ground-floor one.
            if (floor == plan.Floors && dice.Chance(40)) notes = QStringLiteral("顶层带阁楼");
            // The room name is floor times 100 plus the door number: floor 3, second door (i 1)
            // gives 302.
            rooms.Add({roomId, QString::number(floor * 100 + i + 1), houseId, unitNo, floor, layout.Roomtype,
                       DemoOrientation(plan, i), layout.BuildArea, useArea, notes});
            // The index is taken before the append, so it is the new room's position.
            m_roomIndex.insert(roomId, int(m_rooms.size()));
            // The parking draw is made for every room, sold or not, after the notes.
            m_rooms.append({roomId, houseId, communityId, unitNo, floor, layout.BuildArea, useArea, lift,
                            dice.Chance(30)});
            ++Done.Rooms;

            // Rooms failing this draw get neither a sale nor a resident.
            if (!dice.Chance(92)) continue;
            const QDate contDate = QDate(2010, 3, 1).addDays(dice.Below(1000));
            const QString owner = DemoPersonName(dice);
            const QString idCode = DemoIdentityCode(dice);
            const QString tel = dice.Chance(60) ? QStringLiteral("0512-6") + dice.Digits(7) : QString();
            const QString mobile = DemoMobile(dice);
            // The contract number counts sales across the whole estate, padded to six digits, so
            // the 42nd sale ends in 000042; the amount is the building area times the plan's price
            // plus a drawn extra, rounded to a whole number.
            sales.Add(
                {saleKeys.Next(), roomId,
                 QStringLiteral("HT%1-%2").arg(contDate.year()).arg(++contract, 6, 10, QLatin1Char('0')),
                 double(qRound(layout.BuildArea * (plan.PricePerMetre + dice.Below(1500)))),
                 contDate.startOfDay(), dice.Pick(DemoPaykinds()), idCode, owner, tel, mobile});
            ++Done.Owners;

            if (!dice.Chance(88)) continue;
            // A draw below 7 makes the resident of the first kind in DemoInkinds, below 9 the
            // second, otherwise the third.
            const int kind = dice.Below(10);
            const QString inkind = inkinds.at(kind < 7 ? 0 : (kind < 9 ? 1 : 2));
            // A resident of the first kind is the owner, reusing the owner's name, identity number
            // and mobile instead of drawing new ones; the landline is the owner's in every case.
            const bool self = inkind == inkinds.at(0);
            const QString name = self ? owner : DemoPersonName(dice);
            const QString residentId = self ? idCode : DemoIdentityCode(dice);
            const QString residentMobile = self ? mobile : DemoMobile(dice);
            // Moving in comes at least 30 days after the contract date.
            const QDateTime indate = contDate.addDays(30 + dice.Below(400)).startOfDay();
            // A bank account, when drawn, is in the resident's name.
            const bool bank = dice.Chance(75);
            checkins.Add({checkinKeys.Next(), roomId, name, tel, residentMobile, indate, inkind, residentId,
                          bank ? QStringLiteral("622202") + dice.Digits(13) : QString(),
                          bank ? name : QString(),
                          inkind == inkinds.at(1) ? QStringLiteral("租期一年,到期续签") : QString()});
            ++Done.Residents;
          }
        }
      }
    }
  }
  // Writes the rows still buffered in each of the five inserts.
  for (TBulkInsert* t : {&communities, &houses, &rooms, &sales, &checkins}) t->Flush();
  // One charge list per room, matched to m_rooms by index.
  m_charges.resize(m_rooms.size());
  Say(QStringLiteral("小区 %1 个, 楼宇 %2 栋, 房屋 %3 间, 业主 %4 位, 住户 %5 位")
          .arg(Done.Communities)
          .arg(Done.Houses)
          .arg(Done.Rooms)
          .arg(Done.Owners)
          .arg(Done.Residents));
}

// firstItem is read before FillItems saves the items, and the loop takes the saved items to hold
// the Items keys from there on; a key that cannot be loaded throws.
void TScaleWriter::FeesAndMeters() {
  const int firstItem = NextKey(QStringLiteral("fareitems"));
  const TDemoEstateFees::TSummary fees = TDemoEstateFees::FillItems();
  Done.FareItems = fees.Items;
  m_waterItem = fees.WaterItem;
  m_powerItem = fees.PowerItem;
  for (int id = firstItem; id < firstItem + fees.Items; ++id) {
    RFareItem item;
    if (!TFareItemSet::LoadDocument(id, item)) throw EYlError(QStringLiteral("无法读取费用项目"));
    m_items.insert(id, item);
  }

  TKeys meterKeys(QStringLiteral("meters")), shareKeys(QStringLiteral("metershares"));
  TBulkInsert meters(QStringLiteral("meters"),
                     {"Id", "Code", "ItemId", "HouseId", "CommunityId", "UnitNo", "RoomId", "ShareStyleId"});
  TBulkInsert shares(QStringLiteral("metershares"), {"Id", "MeterId", "RoomId"});
  // The households buy their electricity from the grid company: rooms have water meters only
  // (every 13th room none yet); the office reads and shares the public meters.
  for (int i = 0; i < m_rooms.size(); ++i) {
    // Indices 12, 25, 38 and so on get no water meter, so those rooms have no reading charges of
    // their own.
    if (i % 13 == 12) continue;
    const TRoomRow& r = m_rooms.at(i);
    const int id = meterKeys.Next();
    // Room meter codes are S plus the room key padded to six digits, room 57 giving S000057; the
    // share style column stays null, while memory holds 0.
    meters.Add({id, QStringLiteral("S%1").arg(r.Id, 6, 10, QLatin1Char('0')), m_waterItem, r.HouseId,
                r.CommunityId, r.UnitNo, r.Id, QVariant()});
    m_meters.append({id, m_waterItem, i, 0, {}});
  }
  constexpr int Equal = 1;
  constexpr int ByBuildArea = 2;
  // Records a room as sharing meter m, both as a metershares row and in m.Shares, whose areas
  // AllocateShares uses later.
  auto share = [&](TMeter& m, int roomIndex) {
    const TRoomRow& r = m_rooms.at(roomIndex);
    shares.Add({shareKeys.Next(), m.Id, r.Id});
    RMeterposhare s;
    s.RoomId = r.Id;
    s.BuildArea = r.BuildArea;
    s.UseArea = r.UseArea;
    m.Shares.append(s);
  };
  // Stair lighting per building, by building area; garden water per community, equally among
  // the ground-floor rooms.
  int lastHouse = -1;
  for (int i = 0; i < m_rooms.size(); ++i) {
    const TRoomRow& r = m_rooms.at(i);
    // A building's rooms are consecutive in m_rooms, so a change of HouseId starts the next
    // stair-lighting meter and every room up to the next change shares it.
    if (r.HouseId != lastHouse) {
      lastHouse = r.HouseId;
      const int id = meterKeys.Next();
      // Building meter codes are GD plus the house key to four digits, community ones GS plus the
      // community key to three.
      meters.Add({id, QStringLiteral("GD%1").arg(r.HouseId, 4, 10, QLatin1Char('0')), m_powerItem, r.HouseId,
                  r.CommunityId, QString(), QVariant(), ByBuildArea});
      m_meters.append({id, m_powerItem, -1, ByBuildArea, {}});
    }
    share(m_meters.last(), i);
  }
  int lastCommunity = -1;
  for (int i = 0; i < m_rooms.size(); ++i) {
    const TRoomRow& c = m_rooms.at(i);
    // The first room of each community starts its garden-water meter; the inner loop scans forward
    // over the same community and shares the meter among the rooms on floor 1.
    if (c.CommunityId == lastCommunity) continue;
    lastCommunity = c.CommunityId;
    const int id = meterKeys.Next();
    meters.Add({id, QStringLiteral("GS%1").arg(c.CommunityId, 3, 10, QLatin1Char('0')), m_waterItem,
                QVariant(), c.CommunityId, QString(), QVariant(), Equal});
    m_meters.append({id, m_waterItem, -1, Equal, {}});
    for (int g = i; g < m_rooms.size() && m_rooms.at(g).CommunityId == c.CommunityId; ++g)
      if (m_rooms.at(g).FloorNo == 1) share(m_meters.last(), g);
  }
  meters.Flush();
  shares.Flush();
  Done.Meters = int(m_meters.size());
  Say(QStringLiteral("费用项目 %1 个, 仪表 %2 块").arg(Done.FareItems).arg(Done.Meters));
}

void TScaleWriter::Bills() {
  TKeys billKeys(QStringLiteral("farebill")), lineKeys(QStringLiteral("faredls"), QStringLiteral("dlId"));
  TBulkInsert bills(QStringLiteral("farebill"),
                    {"Id", "Code", "Title", "FareId", "Billman", "BillTime", "Checkman", "CheckTime"});
  TBulkInsert lines(QStringLiteral("faredls"),
                    {"dlId", "MastId", "RoomId", "Price", "Fund", "Posdate1", "Posdate2", "Payline"});
  TCodes codes(QStringLiteral("FY"));
  const QString maker = QString::fromLatin1(TDemoEstateOffice::Accountant);
  const QDate first = FirstMonth();
  // Sorted so that bills, and with them their FY codes, follow item-key order rather than hash
  // order.
  QList<int> ids = m_items.keys();
  std::sort(ids.begin(), ids.end());
  for (int id : ids) {
    const RFareItem& item = m_items.value(id);
    // Metered items are charged through readings, and an item with Periods below 1 gets no bill.
    if (item.KindId == FareKinds::Metered || item.Periods < 1) continue;
    const double rate = item.FineRate.toDouble();
    // One bill per cycle: Periods 3 over 12 months bills months 0, 3, 6 and 9, four bills in all.
    for (int month = 0; month < Months(); month += item.Periods) {
      const QDate start = first.addMonths(month);
      // The office makes the bill the day before its period starts and checks it once the cycle
      // has been over for two months.
      const QDateTime madeAt(start.addDays(-1), QTime(9, 0));
      const int billId = billKeys.Next();
      // A monthly bill starting on the 1st of month m is audited only once today is on or after
      // the 1st of m+3; its check time is three days after the cycle ends, at 10:00.
      const bool audited = start.addMonths(item.Periods) <= m_today.addMonths(-2);
      bills.Add({billId, codes.Next(madeAt),
                 QStringLiteral("%1年%2月%3").arg(start.year()).arg(start.month()).arg(item.Name), id, maker,
                 madeAt, audited ? QVariant(maker) : QVariant(),
                 audited ? QVariant(QDateTime(start.addMonths(item.Periods).addDays(3), QTime(10, 0)))
                         : QVariant()});
      ++Done.Bills;
      // Every line of the bill shares the covered dates and the payment deadline that BillPeriod
      // gives.
      const TBillPeriod period = BillPeriod(QDateTime(start, QTime(0, 0)), item.Periods);
      for (int i = 0; i < m_rooms.size(); ++i) {
        const TRoomRow& r = m_rooms.at(i);
        // The UseArea kind goes only to rooms in lift buildings and the TypedPrice kind only to
        // rooms with a parking space; other kinds go to every room.
        if (item.KindId == FareKinds::UseArea && !r.Lift) continue;
        if (item.KindId == FareKinds::TypedPrice && !r.Parking) continue;
        // The amount comes from the program's own LineFund rule for the kind, from the price and
        // the room's areas.
        const double fund =
            LineFund(item.KindId, {item.Price, r.BuildArea, r.UseArea, QVariant()}).toDouble();
        const int lineId = lineKeys.Next();
        lines.Add({lineId, billId, r.Id, item.Price, fund, period.Posdate1, period.Posdate2, period.Payline});
        // The charge is known from the period's start, so Receipts can take it in any payment at
        // or after that moment.
        m_charges[i].append({lineId, 0, fund, rate, period.Payline, period.Posdate1});
        ++Done.BillLines;
      }
    }
  }
  bills.Flush();
  lines.Flush();
  Say(QStringLiteral("收费单据 %1 张, 明细 %2 条").arg(Done.Bills).arg(Done.BillLines));
}

void TScaleWriter::Readings() {
  TKeys readingKeys(QStringLiteral("meterpos")), shareKeys(QStringLiteral("meterposhare"));
  TBulkInsert readings(QStringLiteral("meterpos"), {"Id", "MeterId", "PrePos", "ThePos", "UsePos", "Price",
                                                    "Fund", "Readman", "ReadTime", "Payline"});
  TBulkInsert shares(QStringLiteral("meterposhare"), {"Id", "PosId", "RoomId", "QtyShare", "FundShare"});
  const QStringList readmen{QStringLiteral("王建国"), QStringLiteral("刘师傅")};
  const QDate thisMonth(m_today.year(), m_today.month(), 1);
  for (TMeter& m : m_meters) {
    const RFareItem& fee = m_items[m.ItemId];
    const bool water = m.ItemId == m_waterItem;
    const double rate = fee.FineRate.toDouble();
    // Each meter starts at its own figure below 500: meter 10 starts at 370, meter 20 at 740 % 500
    // = 240.
    double position = (m.Id * 37) % 500;
    // Readings go from the oldest month forward, each taken on the 5th at midnight, so each
    // previous position is the last reading's current one.
    for (int back = Months(); back >= 1; --back) {
      const QDate day = thisMonth.addMonths(-back).addDays(4);
      RMeterpos r;
      r.PrePos = position;
      // The new position is the old one plus the month's usage, passed through RoundMoney;
      // Recalculate then fills usage, price and amount from the fee item.
      position = RoundMoney(position + DemoUsage(m.Id, day.month(), water, m.RoomIndex < 0));
      r.ThePos = position;
      TMeterposSet::Recalculate(fee, r);
      const QDateTime readTime(day, QTime(0, 0));
      // Each reading is due one month after it is taken.
      const QDateTime payline = readTime.addMonths(1);
      const int readingId = readingKeys.Next();
      // Readers alternate by meter key: even keys get the first name, odd keys the second.
      readings.Add({readingId, m.Id, r.PrePos, r.ThePos, r.UsePos, r.Price, r.Fund, readmen.at(m.Id % 2),
                    readTime, payline});
      ++Done.Readings;
      // A room meter's reading is itself the room's charge; a public meter's reading is charged
      // only through its shares.
      if (m.RoomIndex >= 0) {
        m_charges[m.RoomIndex].append({readingId, 1, r.Fund.toDouble(), rate, payline, readTime});
        ++Done.RoomReadings;
        continue;
      }
      // The split works on a copy, so m.Shares keeps only the rooms and areas for the next month's
      // reading.
      RMeterposhares parts = m.Shares;
      AllocateShares(m.ShareStyleId, r.UsePos.toDouble(), r.Fund.toDouble(), parts);
      for (const RMeterposhare& s : parts) {
        const int shareId = shareKeys.Next();
        shares.Add({shareId, readingId, s.RoomId, s.QtyShare, s.FundShare});
        // Each share becomes a charge of the room it names, found through m_roomIndex, with the
        // reading's deadline and time.
        m_charges[m_roomIndex.value(s.RoomId)].append({shareId, 2, s.FundShare, rate, payline, readTime});
        ++Done.Shares;
      }
    }
  }
  readings.Flush();
  shares.Flush();
  Say(QStringLiteral("抄表记录 %1 条, 公摊分摊 %2 条").arg(Done.Readings).arg(Done.Shares));
}

void TScaleWriter::Receipts() {
  // A dice object of its own, separate from the one Register used.
  TDemoDice dice(20130415);
  TKeys receiptKeys(QStringLiteral("receipt")),
      lineKeys(QStringLiteral("receiptdls"), QStringLiteral("dlId"));
  TBulkInsert receipts(QStringLiteral("receipt"),
                       {"Id", "Code", "RoomId", "Bizdate", "Farefund", "Finefund", "Disfund", "Payfund",
                        "Retfund", "Billman", "BillTime", "Checkman", "CheckTime", "[Notes]", "Paykind"});
  TBulkInsert lines(QStringLiteral("receiptdls"),
                    {"dlId", "MastId", "FaredlId", "PosId", "PoshareId", "Finefund"});
  TCodes codes(QStringLiteral("FK"));
  const QString cashier = QString::fromLatin1(TDemoEstateOffice::Cashier);
  const QString accountant = QString::fromLatin1(TDemoEstateOffice::Accountant);
  const QDate first = FirstMonth();
  const QDate thisMonth(m_today.year(), m_today.month(), 1);
  const QDate auditBefore = thisMonth.addMonths(-2);
  // Rooms are visited in a scattered order, so that a month's receipt codes do not follow the
  // estate's buildings one after the other.
  const int roomCount = int(m_rooms.size());
  for (int n = 0; n < roomCount; ++n) {
    // With 10 rooms, 7919 % 10 is 9, so n = 0, 1, 2, 3 visit rooms 0, 9, 8, 7.
    const int i = int(qint64(n) * 7919 % roomCount);
    QVector<TCharge>& charges = m_charges[i];
    if (charges.isEmpty()) continue;
    // About half of the charges get paid: many households pay late, stop paying or never pay.
    const TDemoHabit habit = DrawDemoHabit(dice, {15, 10, 10, 25, 5, 35});
    // Months()+1 pay months cover every billed month and also today's month, index Months() being
    // the 1st of today's month.
    for (int k : DemoPayMonths(habit, dice, Months() + 1)) {
      // The desk visit is 5 plus a Below(20) draw days after the 1st of month k, at 8:30 plus a
      // drawn number of minutes under nine hours.
      const QDate payDay = first.addMonths(k).addDays(5 + dice.Below(20));
      const QDateTime paidAt(payDay, QTime(8, 30).addSecs(60 * dice.Below(9 * 60)));
      // The first pay day not before today ends this room's payments, so no receipt is dated today
      // or later; the draws for that day have already been made.
      if (payDay >= m_today) break;
      QVector<TCharge*> taken;
      for (TCharge& c : charges)
        if (!c.Paid && c.Known <= paidAt) taken.append(&c);
      if (taken.isEmpty()) continue;
      const int receiptId = receiptKeys.Next();
      qint64 fare = 0, fine = 0;
      for (TCharge* c : taken) {
        // The late fee follows the program's own rule from deadline, amount and rate at the time
        // of payment; any nonzero fee in cents counts the line as late.
        const QVariant lateFee = TFareQuery::LateFee(c->Payline, c->Fund, c->Rate, paidAt);
        fare += MoneyCents(c->Fund);
        fine += MoneyCents(lateFee.toDouble());
        if (MoneyCents(lateFee.toDouble()) > 0) ++Done.LateLines;
        // The charge's key goes in the one of the three columns chosen by Kind; the other two hold
        // 0.
        lines.Add({lineKeys.Next(), receiptId, c->Kind == 0 ? c->Id : 0, c->Kind == 1 ? c->Id : 0,
                   c->Kind == 2 ? c->Id : 0, lateFee});
        c->Paid = true;
      }
      Done.ReceiptLines += taken.size();
      const qint64 due = fare + fine;
      const TDemoPayment pay = DemoPayment(dice, due, habit == TDemoHabit::Lump);
      // Change is what was paid beyond the amount due less the discount, a null Disfund counting
      // as 0: due 12345 cents, 130.00 paid, no discount gives 13000 - 12345 = 655 cents, stored as
      // 6.55.
      const qint64 change = MoneyCents(pay.Payfund) - (due - MoneyCents(pay.Disfund.toDouble()));
      // Receipts dated before the 1st of the month two months back are audited, with a check time
      // on the 3rd of the month after the pay day at 10:00.
      const bool audited = payDay < auditBefore;
      const QDateTime checkTime(QDate(payDay.year(), payDay.month(), 1).addMonths(1).addDays(2),
                                QTime(10, 0));
      receipts.Add({receiptId, codes.Next(paidAt), m_rooms.at(i).Id, QDateTime(payDay, QTime(0, 0)),
                    double(fare) / 100.0, double(fine) / 100.0, pay.Disfund, pay.Payfund,
                    QVariant(double(change) / 100.0), dice.Chance(85) ? cashier : accountant, paidAt,
                    audited ? QVariant(accountant) : QVariant(), audited ? QVariant(checkTime) : QVariant(),
                    pay.Notes, pay.Paykind});
      ++Done.Receipts;
    }
    // A room is visited only once, so its charges are dropped and their capacity released before
    // moving on.
    charges.clear();
    charges.squeeze();
  }
  receipts.Flush();
  lines.Flush();
  Say(QStringLiteral("收款单 %1 张, 收取费用 %2 笔 (其中逾期 %3 笔)")
          .arg(Done.Receipts)
          .arg(Done.ReceiptLines)
          .arg(Done.LateLines));
}

}  // namespace

// Both checks for existing data run before the transaction begins; only EYlError is caught, and
// summary is filled only after a commit.
bool TDemoScale::Fill(QString& message, const TOptions& options, TSummary* summary,
                      const TProgress& progress) {
  TScaleWriter writer(options, progress);
  try {
    const int rooms = Count(QStringLiteral("select count(0) from rooms"));
    if (rooms > 0) {
      message = QStringLiteral("数据库中已有 %1 间房屋,演示数据只生成在没有房屋的数据库中。未做任何改动。")
                    .arg(rooms);
      return false;
    }
    if (Count(QStringLiteral("select count(0) from farebill")) +
            Count(QStringLiteral("select count(0) from receipt")) >
        0) {
      message = QStringLiteral("数据库中已有收费单据或收款单,未做任何改动。");
      return false;
    }
    // The steps must run in this order: Register fills m_rooms and sizes m_charges, FeesAndMeters
    // needs the rooms and loads the items, Bills and Readings add charges from items and meters,
    // and Receipts pays them.
    TTransaction tx(TheDatabase());
    writer.Register();
    writer.FeesAndMeters();
    writer.Bills();
    writer.Readings();
    writer.Receipts();
    // The pick-list items and the office's data are written inside the same transaction as the
    // estate.
    MergeDemoPickLists();
    TDemoEstateOffice::Fill();
    tx.Commit();
  } catch (const EYlError& e) {
    message = QStringLiteral("生成演示数据失败,未做任何改动:\r\n") + e.Message();
    return false;
  }
  const TSummary& d = writer.Done;
  if (summary) *summary = d;
  message =
      QStringLiteral(
          "已生成演示数据: %1 间房屋, 收费明细 %2 条, 抄表 %3 条, 分摊 %4 条, 共 %5 笔费用; 收款单 %6 张, "
          "已收 %7 笔。")
          .arg(d.Rooms)
          .arg(d.BillLines)
          .arg(d.RoomReadings)
          .arg(d.Shares)
          .arg(d.Charges())
          .arg(d.Receipts)
          .arg(d.ReceiptLines);
  return true;
}
