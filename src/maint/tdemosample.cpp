/*
 * Supplies the building blocks of the demo estate: community plans, room orientation and use area,
 * names, mobile and identity numbers, the pick-list samples, monthly meter usage, and the payment
 * habits and payments of the demo receipts. Every random choice goes through the caller's
 * TDemoDice. DemoOrientation, DemoUseArea and DemoUsage depend only on their arguments.
 */
#include "maint/tdemosample.h"

#include <algorithm>

#include "data/eylerror.h"
#include "office/tpicklistset.h"

namespace {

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

// Adds the sample items a list lacks, keeping what the office already entered.
void MergePickList(int key, const QStringList& sample) {
  QStringList items = TPickListSet::ReadItems(key);
  for (const QString& s : sample)
    if (!items.contains(s)) items.append(s);
  if (!TPickListSet::WriteItems(key, items)) throw EYlError(QStringLiteral("无法保存选项 %1").arg(key));
}

}  // namespace

// Three plans; each plan's brace list of layouts is its PerFloor, with a layout name and
// BuildArea. The third plan has four layouts a floor, which puts DemoOrientation and DemoUseArea
// on their other branch.
QList<TDemoCommunityPlan> DemoCommunities() {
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

// With more than two layouts a floor, rooms cycle through indexes 1 to 4 by i % 4; otherwise every
// room gets the first entry.
QString DemoOrientation(const TDemoCommunityPlan& plan, int i) {
  return plan.PerFloor.size() > 2 ? Orientations.at(1 + i % 4) : Orientations.at(0);
}

// Uses 72% of the building area for plans with more than two layouts a floor and 80% otherwise,
// rounded to cents: 126.48 × 0.8 = 101.184, then ×100 is 10118.4, qRound gives 10118, and the
// result is 101.18.
double DemoUseArea(const TDemoCommunityPlan& plan, const TDemoLayout& layout) {
  return qRound(layout.BuildArea * (plan.PerFloor.size() > 2 ? 0.72 : 0.8) * 100) / 100.0;
}

QString DemoPersonName(TDemoDice& dice) {
  return dice.Pick(Surnames) + dice.Pick(GivenNames);
}

// A three-digit prefix plus eight drawn digits, eleven digits in all.
QString DemoMobile(TDemoDice& dice) {
  static const QStringList prefixes = {"135", "136", "138", "139", "150", "151", "158", "186", "187", "189"};
  return dice.Pick(prefixes) + dice.Digits(8);
}

// An 18-character resident identity number with a valid check character.
QString DemoIdentityCode(TDemoDice& dice) {
  static const QStringList regions = {"320506", "320505", "320508", "320583", "320102", "340104", "410105"};
  const QDate birth = QDate(1950, 1, 1).addDays(dice.Below(365 * 45));
  // The body is always 17 digits: six for the region, eight for the birth date and three drawn.
  const QString body = dice.Pick(regions) + birth.toString(QStringLiteral("yyyyMMdd")) + dice.Digits(3);
  static const int weights[] = {7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2};
  int sum = 0;
  // Each body digit is multiplied by its weight, and the sum mod 11 picks the check character from
  // the string below.
  for (int i = 0; i < 17; ++i) sum += body.at(i).digitValue() * weights[i];
  return body + QStringLiteral("10X98765432").at(sum % 11);
}

const QStringList& DemoInkinds() {
  return Inkinds;
}

const QStringList& DemoPaykinds() {
  return Paykinds;
}

void MergeDemoPickLists() {
  MergePickList(TPickListSet::Constructype, Constructypes);
  MergePickList(TPickListSet::Roomtype, Roomtypes);
  MergePickList(TPickListSet::Orientation, Orientations);
  MergePickList(TPickListSet::Inkind, Inkinds);
  MergePickList(TPickListSet::Paykind, Paykinds);
  MergePickList(TPickListSet::Employee, Employees);
}

// Example: water meter 5 in month 3 has base 11, swing 206 % 9 = 8 and fraction 0.8, giving 19.8;
// as a public meter that becomes 59.4.
double DemoUsage(int meterId, int month, bool water, bool isPublic) {
  const int base = water ? 6 + meterId % 17 : 60 + (meterId * 7) % 180;
  const int swing = (meterId * 31 + month * 17) % (water ? 9 : 70);
  double u = base + swing + ((meterId + month) % 10) / 10.0;
  if (isPublic) u *= water ? 3 : 1.5;
  return u;
}

// Draws 0–99 and subtracts each percent in turn; with {45,20,15,10,5,5}, a draw of 70 becomes 25,
// then 5, and answers TDemoHabit(2). Whatever the percents leave below 100 falls to Never.
TDemoHabit DrawDemoHabit(TDemoDice& dice, const std::array<int, 6>& percents) {
  int n = dice.Below(100);
  for (int i = 0; i < 6; ++i) {
    if (n < percents[i]) return TDemoHabit(i);
    n -= percents[i];
  }
  return TDemoHabit::Never;
}

QVector<int> DemoPayMonths(TDemoHabit habit, TDemoDice& dice, int months) {
  QVector<int> out;
  // All three draws happen whatever the habit, so each call uses the dice the same number of
  // times. With 13 months, stopAt is 7 to 10 and lumpAt is 4 to 9.
  const int offset = dice.Below(3);
  const int stopAt = months - 3 - dice.Below(4);
  const int lumpAt = std::min(months - 1, 4 + dice.Below(6));
  for (int k = 0; k < months; ++k) {
    bool pays = false;
    switch (habit) {
      case TDemoHabit::Monthly:
        pays = true;
        break;
      case TDemoHabit::EveryTwoMonths:
        pays = (k + offset) % 2 == 1;
        break;
      case TDemoHabit::Quarterly:
        pays = (k + offset) % 3 == 2;
        break;
      case TDemoHabit::Stopped:
        pays = k < stopAt && (k + offset) % 2 == 0;
        break;
      case TDemoHabit::Lump:
        pays = k == lumpAt;
        break;
      case TDemoHabit::Never:
        break;
    }
    if (pays) out.append(k);
  }
  return out;
}

// due is in cents. A lump payment over 100000 cents, or 5% of draws, waives the odd cents, or 500
// cents when there are none, capped at due: 123456 pays 1234.00. The cash branch rounds up to the
// step, so 23456 pays 240.00.
TDemoPayment DemoPayment(TDemoDice& dice, qint64 due, bool lump) {
  TDemoPayment p;
  const int way = dice.Below(100);
  if (way < 5 || (lump && due > 100000)) {
    const qint64 waived = std::min(due % 100 > 0 ? due % 100 : 500, due);
    p.Disfund = double(waived) / 100.0;
    p.Payfund = double(due - waived) / 100.0;
    p.Notes = QStringLiteral("抹零优惠");
    p.Paykind = QStringLiteral("现金");
  } else if (way < 45) {
    const qint64 step = due > 50000 ? 10000 : 1000;
    p.Disfund = 0.0;
    p.Payfund = double((due + step - 1) / step * step) / 100.0;
    p.Notes = QStringLiteral("现金");
    p.Paykind = QStringLiteral("现金");
  } else {
    p.Payfund = double(due) / 100.0;
    const bool wechat = dice.Chance(50);
    p.Notes = wechat ? QStringLiteral("微信转账") : QStringLiteral("银行卡");
    p.Paykind = wechat ? QStringLiteral("微信") : QStringLiteral("刷卡");
  }
  return p;
}
