#include "maint/tdemoestate.h"

#include <QDate>
#include <QStringList>

#include "data/eylerror.h"
#include "data/tdatabase.h"
#include "data/tpicklistset.h"
#include "data/trecordset.h"
#include "maint/tdemodice.h"
#include "maint/tdemoestatefees.h"
#include "maint/tdemoestateoffice.h"
#include "maint/tdemoestatereadings.h"
#include "objs/tcheckinset.h"
#include "objs/tcommunityset.h"
#include "objs/thouseset.h"
#include "objs/troomset.h"
#include "objs/tsaleset.h"

namespace {

struct TLayout {
  QString Roomtype;
  double BuildArea;
};

struct TCommunityPlan {
  QString Name;
  QString Addr;
  QString Notes;
  QString HouseName;  // "%1号楼" and the like
  int Houses;
  int Floors;
  int Units;
  QList<TLayout> PerFloor;  // the rooms of one floor of one unit, in door-number order
  QString Constructype;
  double PricePerMetre;  // sale price, for contract amounts
};

const QStringList Surnames = {"王", "李", "张", "刘", "陈", "杨", "黄", "赵", "吴", "周",
                              "徐", "孙", "马", "朱", "胡", "郭", "何", "高", "林", "罗",
                              "郑", "梁", "谢", "宋", "唐", "许", "韩", "冯", "邓", "曹",
                              "彭", "曾", "肖", "田", "董", "袁", "潘", "蒋", "蔡", "余"};
const QStringList GivenNames = {"伟",   "芳",   "娜",   "秀英", "敏",   "静",   "丽",   "强",
                                "磊",   "军",   "洋",   "勇",   "艳",   "杰",   "娟",   "涛",
                                "明",   "超",   "秀兰", "霞",   "平",   "刚",   "桂英", "建华",
                                "志强", "晓东", "海燕", "文博", "雨轩", "子涵", "浩然", "欣怡",
                                "国庆", "建国", "玉兰", "春梅", "宏伟", "俊杰", "佳琪", "思远"};

const QStringList Constructypes = {"砖混结构", "框架结构", "框架剪力墙结构", "钢结构"};
const QStringList Roomtypes = {"一室一厅", "两室一厅", "两室两厅", "三室两厅", "四室两厅"};
const QStringList Orientations = {"南北通透", "南", "东南", "西南", "东西"};
const QStringList Inkinds = {"业主自住", "租户", "亲属居住"};
const QStringList Paykinds = {"一次性付款", "银行按揭", "公积金贷款", "分期付款"};
const QStringList Employees = {"王建军", "李秀英", "张晓东", "陈志强"};

QList<TCommunityPlan> Plans() {
  return {
      {"翠湖花园",
       "苏州市工业园区翠湖路88号",
       "多层住宅",
       "%1号楼",
       5,
       6,
       2,
       {{"三室两厅", 126.48}, {"两室两厅", 98.36}},
       "砖混结构",
       12800},
      {"金桂苑",
       "苏州市吴中区金桂路16号",
       "高层住宅,带地下车库",
       "%1栋",
       3,
       11,
       2,
       {{"四室两厅", 143.72}, {"两室一厅", 86.15}},
       "框架剪力墙结构",
       16500},
      {"银杏公寓",
       "苏州市姑苏区银杏街9号",
       "酒店式公寓",
       "%1幢",
       2,
       18,
       1,
       {{"一室一厅", 52.64}, {"两室一厅", 78.90}, {"两室一厅", 78.90}, {"一室一厅", 52.64}},
       "框架结构",
       21000},
  };
}

QString PersonName(TDemoDice& dice) {
  return dice.Pick(Surnames) + dice.Pick(GivenNames);
}

QString Mobile(TDemoDice& dice) {
  static const QStringList prefixes = {"135", "136", "138", "139", "150", "151", "158", "186", "187", "189"};
  return dice.Pick(prefixes) + dice.Digits(8);
}

// An 18-character resident identity number with a valid check character.
QString IdentityCode(TDemoDice& dice) {
  static const QStringList regions = {"320506", "320505", "320508", "320583", "320102", "340104", "410105"};
  const QDate birth = QDate(1950, 1, 1).addDays(dice.Below(365 * 45));
  const QString body = dice.Pick(regions) + birth.toString(QStringLiteral("yyyyMMdd")) + dice.Digits(3);
  static const int weights[] = {7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2};
  int sum = 0;
  for (int i = 0; i < 17; ++i) sum += body.at(i).digitValue() * weights[i];
  return body + QStringLiteral("10X98765432").at(sum % 11);
}

double Rounded(double v) {
  return qRound(v * 100) / 100.0;
}

int RoomCount() {
  TRecordSet& rs = SharedRecordSet();
  if (rs.Open(QStringLiteral("select count(0) from rooms")) < 0)
    throw EYlError(QStringLiteral("无法读取房屋数量"));
  return rs.Fields(0).AsInteger();
}

// Adds the sample items a list lacks, keeping what the office already entered.
void MergePickList(int key, const QStringList& sample) {
  QStringList items = TPickListSet::ReadItems(key);
  for (const QString& s : sample)
    if (!items.contains(s)) items.append(s);
  if (!TPickListSet::WriteItems(key, items)) throw EYlError(QStringLiteral("无法保存选项 %1").arg(key));
}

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
    TTransaction tx(TheDatabase());
    TDemoDice dice;
    int contract = 0;
    for (const TCommunityPlan& plan : Plans()) {
      RCommunity community;
      community.Name = plan.Name;
      community.Addr = plan.Addr;
      community.Notes = plan.Notes;
      Require(TCommunitySet::SaveRecord(community), QStringLiteral("小区"));
      ++done.Communities;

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
              const TLayout& layout = plan.PerFloor.at(i);
              RRoom room;
              room.Name = QString::number(floor * 100 + i + 1);
              room.HouseId = house.Id;
              room.UnitNo = QStringLiteral("%1单元").arg(unit);
              room.FloorNo = floor;
              room.Roomtype = layout.Roomtype;
              room.Orientation = plan.PerFloor.size() > 2 ? Orientations.at(1 + i % 4) : Orientations.at(0);
              room.BuildArea = layout.BuildArea;
              room.UseArea = Rounded(layout.BuildArea * (plan.PerFloor.size() > 2 ? 0.72 : 0.8));
              if (floor == 1 && dice.Chance(30)) room.Notes = QStringLiteral("带小院");
              if (floor == plan.Floors && dice.Chance(40)) room.Notes = QStringLiteral("顶层带阁楼");
              Require(TRoomSet::SaveRecord(room), QStringLiteral("房屋"));
              ++done.Rooms;

              if (!dice.Chance(92)) continue;
              RSale sale;
              sale.RoomId = room.Id;
              const QDate contDate = QDate(2010, 3, 1).addDays(dice.Below(1000));
              sale.ContNo =
                  QStringLiteral("HT%1-%2").arg(contDate.year()).arg(++contract, 5, 10, QLatin1Char('0'));
              sale.ContFund = double(qRound(layout.BuildArea * (plan.PricePerMetre + dice.Below(1500))));
              sale.ContDate = contDate.startOfDay();
              sale.Paykind = dice.Pick(Paykinds);
              sale.IdCode = IdentityCode(dice);
              sale.OwnerName = PersonName(dice);
              if (dice.Chance(60)) sale.OwnerTel = QStringLiteral("0512-6") + dice.Digits(7);
              sale.OwnerMobile = Mobile(dice);
              Require(TSaleSet::SaveRecord(sale), QStringLiteral("业主"));
              ++done.Owners;

              if (!dice.Chance(88)) continue;
              RCheckin resident;
              resident.RoomId = room.Id;
              const int kind = dice.Below(10);
              resident.Inkind = Inkinds.at(kind < 7 ? 0 : (kind < 9 ? 1 : 2));
              const bool owner = resident.Inkind == Inkinds.at(0);
              resident.Name = owner ? sale.OwnerName : PersonName(dice);
              resident.IdCode = owner ? sale.IdCode : IdentityCode(dice);
              resident.Mobile = owner ? sale.OwnerMobile : Mobile(dice);
              resident.Linktel = sale.OwnerTel;
              resident.Indate = contDate.addDays(30 + dice.Below(400)).startOfDay();
              if (dice.Chance(75)) {
                resident.BankCode = QStringLiteral("622202") + dice.Digits(13);
                resident.BankName = resident.Name;
              }
              if (resident.Inkind == Inkinds.at(1)) resident.Memos = QStringLiteral("租期一年,到期续签");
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
    MergePickList(TPickListSet::Constructype, Constructypes);
    MergePickList(TPickListSet::Roomtype, Roomtypes);
    MergePickList(TPickListSet::Orientation, Orientations);
    MergePickList(TPickListSet::Inkind, Inkinds);
    MergePickList(TPickListSet::Paykind, Paykinds);
    MergePickList(TPickListSet::Employee, Employees);
    TDemoEstateOffice::Fill();
    tx.Commit();
  } catch (const EYlError& e) {
    message = QStringLiteral("生成演示数据失败,未做任何改动:\r\n") + e.Message();
    return false;
  }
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
