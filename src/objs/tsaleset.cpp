/*
 * Builds the sales filter and the column description of the owners list: the filter gives the SQL
 * text that takes the place of %where, and the description maps each RSale member to a column of
 * the joined query.
 */
#include "objs/tsaleset.h"

TSaleWhere::TSaleWhere(QObject* owner) : TCustomWhere(owner) {
  AddFilter(TFieldKind::Integer, QStringLiteral("HouseId"));
  AddFilter(TFieldKind::Integer, QStringLiteral("CommunityId"));
  Start();
}

QString TSaleWhere::Condition() {
  QString cond = BeginCondition();
  // Community is tested before building, and each clause is appended only when its filter holds a
  // value.
  AndInteger(cond, "CommunityId", " and m.Id=%1");
  AndInteger(cond, "HouseId", " and h.Id=%1");
  return cond;
}

const TRecordDesc<RSale>& TSaleSet::Desc() {
  static const TRecordDesc<RSale> d = [] {
    TRecordDesc<RSale> d("sales");
    d.Key(&RSale::Id);
    // Read from the rooms column RoomId2, so the room's key is there even when the room has no
    // owner row.
    d.Int(&RSale::RoomId, "RoomId2").Hidden().BindAs("RoomId");
    AddRoomLine(d,
                {"CommunityName", "HouseName", "UnitNo", "RoomNo", "Orientation", "Roomtype", "BuildArea"});
    d.Text(&RSale::ContNo, "ContNo", 50, "合同编号").Width(110);
    d.Real(&RSale::ContFund, "ContFund", "合同金额").Width(90).Money();
    d.Date(&RSale::ContDate, "ContDate", "合同日期").Width(90);
    d.Text(&RSale::Paykind, "Paykind", 50, "付款方式");
    d.Text(&RSale::IdCode, "IdCode", 50, "身份证号").Width(150);
    d.Text(&RSale::OwnerName, "OwnerName", 50, "业主姓名");
    d.Text(&RSale::OwnerTel, "OwnerTel", 50, "业主电话").Width(115);
    d.Text(&RSale::OwnerMobile, "OwnerMobile", 50, "业主手机").Width(100);
    d.Memo(&RSale::Memos, "Memos", "备注").Hidden();
    d.LocateBy("RoomId2");
    d.KeepRowOnDelete();
    return d;
  }();
  return d;
}
