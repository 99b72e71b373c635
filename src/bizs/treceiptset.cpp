/*
 * Lists receipts for browsing. TReceiptWhere holds one field per filter and turns the filled ones
 * into an SQL condition, binding each value as a named parameter. TReceiptSet declares the grid's
 * columns and, in Open, puts that condition into its query at the %where marker. Open then passes
 * the parameters the condition bound. The condition's aliases t, r, h and m are the ones Open's
 * query gives to receipt, rooms, houses and community, so the two must change together.
 */
#include "bizs/treceiptset.h"

// Start follows every AddFilter, so the filter object is created with all its fields.
TReceiptWhere::TReceiptWhere(QObject* owner) : TCustomWhere(owner) {
  AddFilter(TFieldKind::DateTime, QStringLiteral("Bizdate1"));
  AddFilter(TFieldKind::DateTime, QStringLiteral("Bizdate2"));
  for (const char* name : {"Id", "CommunityId", "HouseId"})
    AddFilter(TFieldKind::Integer, QString::fromLatin1(name));
  AddFilter(TFieldKind::WideText, QStringLiteral("Roomkey"), 50);
  AddFilter(TFieldKind::WideText, QStringLiteral("Billman"), 50);
  Start();
}

QString TReceiptWhere::Condition() {
  QString c = BeginCondition();
  // The filter object holds one field per filter, read by the filter's name.
  // A date bound counts from the day's start.
  for (const char* name : {"Bizdate1", "Bizdate2"}) {
    const QString filter = QString::fromLatin1(name);
    if (IsNull(filter)) continue;
    // Index 7 is the last character of the name. Bizdate1 therefore binds a lower bound (>=) and
    // Bizdate2 an upper bound (<=). Either bound is cut to midnight, so a value of half past two
    // in the afternoon binds that day's 00:00.
    const QString op = name[7] == '1' ? QStringLiteral(">=") : QStringLiteral("<=");
    c += QStringLiteral(" and t.Bizdate") + op +
         Bind(filter, QDateTime(FieldByName(filter).AsDateTime().date(), QTime(0, 0)));
  }
  // Each integer filter adds its clause only when it holds a value. m and h are Open's community
  // and houses joins.
  AndInteger(c, QStringLiteral("Id"), QStringLiteral(" and t.Id=%1"));
  AndInteger(c, QStringLiteral("CommunityId"), QStringLiteral(" and m.Id=%1"));
  AndInteger(c, QStringLiteral("HouseId"), QStringLiteral(" and h.Id=%1"));
  const QString key = FieldByName(QStringLiteral("Roomkey")).AsString();
  if (!key.isEmpty()) {
    // The door number exactly (with its unit and building when typed), or part of the name or
    // telephone of any resident of the room.
    const QString pattern = ContainsPattern(key);
    // The room match binds its own values through this filter's Bind. Its parameters land in the
    // same list as the others.
    const QString room =
        RoomKeyMatch(key, [this](const QString& name, const QVariant& value) { return Bind(name, value); });
    // The name and phone test looks at every check-in row of the room, not only the latest one the
    // query shows. The LIKE patterns use a backslash as their escape character.
    c += QStringLiteral(
             " and (%1 or exists(select 1 from checkins k where k.RoomId=r.Id and (k.Name like %2 "
             "escape "
             "'\\' or k.Linktel like %3 escape '\\')))")
             .arg(room, Bind(QStringLiteral("RoomkeyName"), pattern),
                  Bind(QStringLiteral("RoomkeyTel"), pattern));
  }
  // The maker must match exactly; no pattern is used.
  AndText(c, QStringLiteral("Billman"), QStringLiteral(" and t.Billman=%1"));
  return c;
}

// The filter object is owned by this set.
TReceiptSet::TReceiptSet(QObject* owner) : TQuerySet(owner), m_where(new TReceiptWhere(this)) {
  // Id is declared not visible and has no caption.
  AddField(TFieldKind::Integer, "Id", -1, false, QString());
  AddField(TFieldKind::WideText, "Code", 30, true, QStringLiteral("单据编号")).DisplayWidth = 100;
  AddField(TFieldKind::DateTime, "Bizdate", -1, true, QStringLiteral("收费日期"));
  AddField(TFieldKind::WideText, "CommunityName", 50, true, QStringLiteral("小区"));
  AddField(TFieldKind::WideText, "HouseName", 50, true, QStringLiteral("楼幢"));
  AddField(TFieldKind::WideText, "UnitNo", 50, true, QStringLiteral("单元"));
  AddField(TFieldKind::WideText, "RoomName", 50, true, QStringLiteral("房号"));
  AddField(TFieldKind::Float, "BuildArea", -1, true, QStringLiteral("建筑面积"));
  AddField(TFieldKind::WideText, "Ownerman", 30, true, QStringLiteral("业主"));
  AddField(TFieldKind::WideText, "Ownertel", 50, true, QStringLiteral("业主电话")).DisplayWidth = 115;
  AddField(TFieldKind::WideText, "Dwellman", 30, true, QStringLiteral("住户"));
  AddField(TFieldKind::WideText, "Dwelltel", 50, true, QStringLiteral("住户电话")).DisplayWidth = 115;
  AddField(TFieldKind::Float, "Farefund", -1, true, QStringLiteral("应缴费用")).Money = true;
  AddField(TFieldKind::Float, "Finefund", -1, true, QStringLiteral("滞纳金")).Money = true;
  AddField(TFieldKind::Float, "Payfund", -1, true, QStringLiteral("实收金额")).Money = true;
  AddField(TFieldKind::Float, "Disfund", -1, true, QStringLiteral("优惠金额")).Money = true;
  AddField(TFieldKind::Float, "Retfund", -1, true, QStringLiteral("找零")).Money = true;
  AddField(TFieldKind::WideText, "Paykind", 50, true, QStringLiteral("收款方式"));
  AddField(TFieldKind::WideText, "Billman", 30, true, QStringLiteral("制单人"));
  AddField(TFieldKind::DateTime, "BillTime", -1, true, QStringLiteral("制单时间"));
  AddField(TFieldKind::WideText, "Notes", 50, true, QStringLiteral("备注"));
}

int TReceiptSet::Open() {
  // The room's latest resident and owner rows, so that each receipt and its sums appear once.
  static const QString base = QStringLiteral(
      "select t.*, m.Name as CommunityName, h.Name as HouseName, r.UnitNo, r.Name as RoomName, r.BuildArea, "
      "n.Name as Dwellman, n.Linktel as Dwelltel, a.Ownername as Ownerman, a.Ownertel from (((((receipt t "
      "left "
      "join rooms r on t.RoomId=r.Id)  left join houses h on h.Id=r.HouseId)  left join community m on "
      "m.Id=h.CommunityId)  left join checkins n on n.Id=(select max(x.Id) from checkins x where "
      "x.RoomId=r.Id))  left join sales a on a.Id=(select max(y.Id) from sales y where y.RoomId=r.Id))  "
      "%where ");
  // The condition must be built before Params is read, because building it is what binds the
  // values.
  const QString cond = m_where->Condition();
  // Receipts in the order of their codes (a month's codes in the order they were given), making
  // time after; a missing code sorts first on both engines.
  return TQuerySet::Open(TCustomWhere::ApplyWhere(base, cond, QStringLiteral(" %where ")) +
                             QStringLiteral(" order by coalesce(t.Code, ''), t.BillTime, t.Id"),
                         m_where->Params());
}
