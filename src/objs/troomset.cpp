#include "objs/troomset.h"

#include "data/eylerror.h"

namespace {

// The floor as the database column takes it. The floor input passes its text through; both
// engines then get the same conversion: a whole number is stored, blank text is null, anything
// else is refused before the statement runs (a local file would otherwise keep the text in an
// integer column).
QVariant FloorValue(const QVariant& v) {
  if (!v.isValid() || v.isNull()) return {};
  if (v.typeId() != QMetaType::QString) return v.toInt();
  const QString text = v.toString().trimmed();
  if (text.isEmpty()) return {};
  bool ok = false;
  const int n = text.toInt(&ok);
  if (!ok) throw EYlError(QStringLiteral("楼层编号 '%1' 不是有效的整数值").arg(text));
  return n;
}

}  // namespace

TRoomWhere::TRoomWhere(QObject* owner) : TCustomWhere(owner) {
  AddFilter(TFieldKind::Integer, QStringLiteral("RoomId"));
  AddFilter(TFieldKind::Integer, QStringLiteral("HouseId"));
  AddFilter(TFieldKind::Integer, QStringLiteral("CommunityId"));
  AddFilter(TFieldKind::WideText, QStringLiteral("UnitNo"), 30);
  AddFilter(TFieldKind::Integer, QStringLiteral("Floor1"));
  AddFilter(TFieldKind::Boolean, QStringLiteral("CheckinIf"));
  Start();
}

QString TRoomWhere::Condition() {
  QString cond = BeginCondition();
  AndInteger(cond, "HouseId", " and h.Id=%1");
  AndInteger(cond, "CommunityId", " and m.Id=%1");
  AndText(cond, "UnitNo", " and r.UnitNo=%1");
  AndInteger(cond, "Floor1", " and r.FloorNo>=%1");
  if (!IsNull(QStringLiteral("CheckinIf")))
    cond += FieldByName(QStringLiteral("CheckinIf")).AsBoolean() ? QStringLiteral(" and (not n.Id is null)")
                                                                 : QStringLiteral(" and n.Id is null");
  return cond;
}

const TRecordDesc<RRoom>& TRoomSet::Desc() {
  static const TRecordDesc<RRoom> d = [] {
    TRecordDesc<RRoom> d("rooms");
    d.Key(&RRoom::Id);
    d.Text(&RRoom::Name, "Name", 20, "门牌编号");
    d.Int(&RRoom::HouseId, "HouseId").Hidden();
    d.Text(&RRoom::HouseName, "HouseName", 50, "楼宇名称").Width(90).Joined();
    d.Int(&RRoom::CommunityId, "CommunityId").Hidden().Joined();
    d.Text(&RRoom::CommunityName, "CommunityName", 50, "小区名称").Width(110).Joined();
    d.Text(&RRoom::UnitNo, "UnitNo", 20, "所在单元");
    d.Int(&RRoom::FloorNo, "FloorNo", "所属楼层").Convert(FloorValue);
    d.Text(&RRoom::Roomtype, "Roomtype", 30, "房间户型");
    d.Text(&RRoom::Orientation, "Orientation", 30, "房屋朝向");
    d.Real(&RRoom::BuildArea, "BuildArea", "建筑面积");
    d.Real(&RRoom::UseArea, "UseArea", "使用面积");
    d.Text(&RRoom::Notes, "Notes", 50, "备注").Width(140);
    return d;
  }();
  return d;
}
