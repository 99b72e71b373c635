/*
 * Builds the buildings list's filter and the houses table's column description. THouseWhere
 * declares its one community filter and turns it into SQL for the list query's where clause. Desc
 * lists the columns in grid order, with CommunityName taken from the joined community and the
 * community key hidden.
 */
#include "objs/thouseset.h"

THouseWhere::THouseWhere(QObject* owner) : TCustomWhere(owner) {
  AddFilter(TFieldKind::Integer, QStringLiteral("CommunityId"));
  Start();
}

QString THouseWhere::Condition() {
  QString cond = BeginCondition();
  AndInteger(cond, "CommunityId", " and h.CommunityId=%1");
  return cond;
}

const TRecordDesc<RHouse>& THouseSet::Desc() {
  static const TRecordDesc<RHouse> d = [] {
    TRecordDesc<RHouse> d("houses");
    d.Key(&RHouse::Id);
    d.Text(&RHouse::Name, "Name", 50, "楼宇名称").Width(90);
    d.Int(&RHouse::Units, "Units", "单元数");
    d.Int(&RHouse::Floors, "Floors", "楼层数");
    d.Text(&RHouse::Constructype, "Constructype", 50, "房屋结构").Width(110);
    d.Int(&RHouse::CommunityId, "CommunityId").Hidden();
    d.Text(&RHouse::CommunityName, "CommunityName", 50, "小区名称").Width(110).Joined();
    d.Text(&RHouse::Notes, "Notes", 50, "备注").Width(140);
    return d;
  }();
  return d;
}
