/*
 * Supplies the resident list's filter and record description. Condition appends its clauses using
 * the aliases m, h and i, which TCheckinSet::SqlTemplate gives to community, houses and checkins.
 */
#include "objs/tcheckinset.h"

TCheckinWhere::TCheckinWhere(QObject* owner) : TCustomWhere(owner) {
  AddFilter(TFieldKind::Integer, QStringLiteral("CommunityId"));
  AddFilter(TFieldKind::Integer, QStringLiteral("HouseId"));
  AddFilter(TFieldKind::WideText, QStringLiteral("Inkind"), 50);
  Start();
}

QString TCheckinWhere::Condition() {
  QString cond = BeginCondition();
  AndInteger(cond, "CommunityId", " and m.Id=%1");
  AndInteger(cond, "HouseId", " and h.Id=%1");
  AndText(cond, "Inkind", " and i.Inkind=%1");
  return cond;
}

const TRecordDesc<RCheckin>& TCheckinSet::Desc() {
  static const TRecordDesc<RCheckin> d = [] {
    TRecordDesc<RCheckin> d("checkins");
    d.Key(&RCheckin::Id);
    // RoomId is read from RoomId2, which is r.Id from rooms. It is set even for a room without a
    // resident, where the left join leaves i.RoomId null.
    d.Int(&RCheckin::RoomId, "RoomId2").Hidden().BindAs("RoomId");
    AddRoomLine(d,
                {"CommunityName", "HouseName", "UnitNo", "RoomNo", "Roomtype", "BuildArea", "Orientation"});
    d.Text(&RCheckin::Name, "Name", 50, "住户姓名");
    d.Text(&RCheckin::Linktel, "Linktel", 50, "联系电话").Width(115);
    d.Text(&RCheckin::Mobile, "Mobile", 50, "住户手机").Width(100);
    d.Date(&RCheckin::Indate, "Indate", "入住日期").Width(90);
    d.Text(&RCheckin::Inkind, "Inkind", 50, "入住类型");
    d.Text(&RCheckin::IdCode, "IdCode", 50, "身份证号").Width(150);
    d.Text(&RCheckin::BankCode, "BankCode", 50, "银行账号").Width(150);
    d.Text(&RCheckin::BankName, "BankName", 50, "开户名称");
    d.Memo(&RCheckin::Memos, "Memos", "备注").Hidden();
    // Rows are located by the room key because the resident key Id is null on rooms that have no
    // resident.
    d.LocateBy("RoomId2");
    d.KeepRowOnDelete();
    return d;
  }();
  return d;
}
