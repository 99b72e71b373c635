/*
 * Builds the sample estate in a database without rooms, inside one transaction. For each planned
 * community it saves the community and its houses, then one room per layout on every floor of
 * every unit, an owner's sale record for most rooms and a resident for most owned rooms. All
 * variation comes from one TDemoDice. Fee items and meters, readings, pick lists and office data
 * follow before the single Commit. Any EYlError turns into the failure message, and the counts go
 * into summary only on success.
 */
#include "maint/tdemoestate.h"

#include <QDate>
#include <QStringList>

#include "data/eylerror.h"
#include "data/tdatabase.h"
#include "data/trecordset.h"
#include "maint/tdemodice.h"
#include "maint/tdemoestatefees.h"
#include "maint/tdemoestateoffice.h"
#include "maint/tdemoestatereadings.h"
#include "maint/tdemosample.h"
#include "objs/tcheckinset.h"
#include "objs/tcommunityset.h"
#include "objs/thouseset.h"
#include "objs/troomset.h"
#include "objs/tsaleset.h"

namespace {

int RoomCount() {
  TRecordSet& rs = SharedRecordSet();
  if (rs.Open(QStringLiteral("select count(0) from rooms")) < 0)
    throw EYlError(QStringLiteral("无法读取房屋数量"));
  return rs.Fields(0).AsInteger();
}

// Turns a false SaveRecord answer into an EYlError naming the record kind, so the first failed
// save ends the whole fill through the catch.
void Require(bool saved, const QString& what) {
  if (!saved) throw EYlError(QStringLiteral("无法保存%1").arg(what));
}

}  // namespace

bool TDemoEstate::Fill(QString& message, int scale, TSummary* summary) {
  TSummary done;
  try {
    const int existing = RoomCount();
    if (existing > 0) {
      message = QStringLiteral("数据库中已有 %1 间房屋,演示数据只生成在没有房屋的数据库中。未做任何改动。")
                    .arg(existing);
      return false;
    }
    // Everything saved from here is committed only after the office data; an error before Commit
    // jumps to the catch, whose message tells the user nothing was changed.
    TTransaction tx(TheDatabase());
    // One generator with its default seed serves every draw, so each value depends on all earlier
    // draws; adding or reordering a dice call changes every later room, owner and resident.
    TDemoDice dice;
    int contract = 0;
    for (const TDemoCommunityPlan& plan : DemoCommunities()) {
      RCommunity community;
      community.Name = plan.Name;
      community.Addr = plan.Addr;
      community.Notes = plan.Notes;
      Require(TCommunitySet::SaveRecord(community), QStringLiteral("小区"));
      ++done.Communities;

      // scale multiplies the planned house count, with 0 or less acting as 1: 6 houses at scale 3
      // give 18.
      for (int h = 1; h <= plan.Houses * std::max(1, scale); ++h) {
        RHouse house;
        house.Name = plan.HouseName.arg(h);
        house.Units = plan.Units;
        house.Floors = plan.Floors;
        house.Constructype = plan.Constructype;
        house.CommunityId = community.Id;
        Require(THouseSet::SaveRecord(house), QStringLiteral("楼宇"));
        ++done.Houses;

        for (int unit = 1; unit <= plan.Units; ++unit) {
          for (int floor = 1; floor <= plan.Floors; ++floor) {
            for (int i = 0; i < plan.PerFloor.size(); ++i) {
              const TDemoLayout& layout = plan.PerFloor.at(i);
              RRoom room;
              // The third layout on floor 3 becomes "303"; the same names recur in each unit and
              // house.
              room.Name = QString::number(floor * 100 + i + 1);
              room.HouseId = house.Id;
              room.UnitNo = QStringLiteral("%1单元").arg(unit);
              room.FloorNo = floor;
              room.Roomtype = layout.Roomtype;
              room.Orientation = DemoOrientation(plan, i);
              room.BuildArea = layout.BuildArea;
              room.UseArea = DemoUseArea(plan, layout);
              // On a one-floor house the top-floor note overwrites the yard note.
              if (floor == 1 && dice.Chance(30)) room.Notes = QStringLiteral("带小院");
              if (floor == plan.Floors && dice.Chance(40)) room.Notes = QStringLiteral("顶层带阁楼");
              Require(TRoomSet::SaveRecord(room), QStringLiteral("房屋"));
              ++done.Rooms;

              // About 8% of rooms stay unsold, with neither owner nor resident.
              if (!dice.Chance(92)) continue;
              RSale sale;
              sale.RoomId = room.Id;
              const QDate contDate = QDate(2010, 3, 1).addDays(dice.Below(1000));
              sale.ContNo =
                  QStringLiteral("HT%1-%2").arg(contDate.year()).arg(++contract, 5, 10, QLatin1Char('0'));
              // Area times price plus 0 to 1499, rounded: 90 at 8000 + 500 gives 765000.
              sale.ContFund = double(qRound(layout.BuildArea * (plan.PricePerMetre + dice.Below(1500))));
              sale.ContDate = contDate.startOfDay();
              sale.Paykind = dice.Pick(DemoPaykinds());
              sale.IdCode = DemoIdentityCode(dice);
              sale.OwnerName = DemoPersonName(dice);
              if (dice.Chance(60)) sale.OwnerTel = QStringLiteral("0512-6") + dice.Digits(7);
              sale.OwnerMobile = DemoMobile(dice);
              Require(TSaleSet::SaveRecord(sale), QStringLiteral("业主"));
              ++done.Owners;

              if (!dice.Chance(88)) continue;
              RCheckin resident;
              resident.RoomId = room.Id;
              // Draws 0–6 give the first kind, 7–8 the second and 9 the third. Only the first kind
              // reuses the sale's name, identity code and mobile; the others draw new ones, using
              // more dice.
              const int kind = dice.Below(10);
              resident.Inkind = DemoInkinds().at(kind < 7 ? 0 : (kind < 9 ? 1 : 2));
              const bool owner = resident.Inkind == DemoInkinds().at(0);
              resident.Name = owner ? sale.OwnerName : DemoPersonName(dice);
              resident.IdCode = owner ? sale.IdCode : DemoIdentityCode(dice);
              resident.Mobile = owner ? sale.OwnerMobile : DemoMobile(dice);
              resident.Linktel = sale.OwnerTel;
              // Moving in falls 30 to 429 days after the contract date.
              resident.Indate = contDate.addDays(30 + dice.Below(400)).startOfDay();
              if (dice.Chance(75)) {
                resident.BankCode = QStringLiteral("622202") + dice.Digits(13);
                resident.BankName = resident.Name;
              }
              if (resident.Inkind == DemoInkinds().at(1))
                resident.Memos = QStringLiteral("租期一年,到期续签");
              Require(TCheckinSet::SaveRecord(resident), QStringLiteral("住户"));
              ++done.Residents;
            }
          }
        }
      }
    }
    const TDemoEstateFees::TSummary fees = TDemoEstateFees::Fill();
    done.FareItems = fees.Items;
    done.Meters = fees.RoomMeters + fees.PublicMeters;
    done.MeterShares = fees.Shares;
    const TDemoEstateReadings::TSummary readings = TDemoEstateReadings::Fill();
    done.Readings = readings.Readings;
    done.ReadingShares = readings.Shares;
    MergeDemoPickLists();
    TDemoEstateOffice::Fill();
    tx.Commit();
  } catch (const EYlError& e) {
    message = QStringLiteral("生成演示数据失败,未做任何改动:\r\n") + e.Message();
    return false;
  }
  // summary stays untouched on failure.
  if (summary) *summary = done;
  message = QStringLiteral(
                "已生成演示数据: %1 个小区, %2 栋楼宇, %3 间房屋, %4 位业主, %5 位住户, %6 个费用项目, "
                "%7 块仪表。")
                .arg(done.Communities)
                .arg(done.Houses)
                .arg(done.Rooms)
                .arg(done.Owners)
                .arg(done.Residents)
                .arg(done.FareItems)
                .arg(done.Meters);
  return true;
}
