/*
 * Builds the SQL condition of the reading lists from the filter's fields. The constructor
 * registers each filter. Condition and PubCondition each start a condition and let AndCommon
 * append one fragment per filter that holds a value, with the room filters switched by ofRoom.
 * Date and usage bounds pass through helpers that normalise the value before binding it.
 */
#include "bizs/tmeterposwhere.h"

TMeterposWhere::TMeterposWhere(QObject* owner) : TCustomWhere(owner) {
  AddFilter(TFieldKind::Integer, QStringLiteral("Id"));
  AddFilter(TFieldKind::Integer, QStringLiteral("ItemId"));
  AddFilter(TFieldKind::WideText, QStringLiteral("MeterCode"), 50);
  AddFilter(TFieldKind::Integer, QStringLiteral("CommunityId"));
  AddFilter(TFieldKind::Integer, QStringLiteral("HouseId"));
  AddFilter(TFieldKind::Integer, QStringLiteral("RoomId"));
  AddFilter(TFieldKind::WideText, QStringLiteral("Roomkey"), 50);
  AddFilter(TFieldKind::DateTime, QStringLiteral("ReadDate1"));
  AddFilter(TFieldKind::DateTime, QStringLiteral("ReadDate2"));
  AddFilter(TFieldKind::Integer, QStringLiteral("ReadMonth"));
  AddFilter(TFieldKind::Integer, QStringLiteral("ReadYear"));
  AddFilter(TFieldKind::WideText, QStringLiteral("Readman"), 50);
  AddFilter(TFieldKind::Float, QStringLiteral("Usepos1"));
  AddFilter(TFieldKind::Float, QStringLiteral("Usepos2"));
  Start();
}

// The filter object holds one field per filter, read by the filter's name.
void TMeterposWhere::AndDate(QString& cond, const QString& filter, const char* fragment) {
  // Both bounds compare with midnight of the chosen day, so ReadDate1 and ReadDate2 set to one day
  // list exactly that day's readings.
  if (IsNull(filter)) return;
  // A reading's time is a date without time of day: the day itself bounds both ends.
  const QDate day = FieldByName(filter).AsDateTime().date();
  cond += QString::fromLatin1(fragment).arg(Bind(filter, QDateTime(day, QTime(0, 0))));
}

void TMeterposWhere::AndUsage(QString& cond, const QString& filter, const char* fragment) {
  if (IsNull(filter)) return;
  // The bound is taken to two decimals, as typed into the usage boxes.
  const double v = QString::number(FieldByName(filter).AsFloat(), 'f', 2).toDouble();
  cond += QString::fromLatin1(fragment).arg(Bind(filter, v));
}

void TMeterposWhere::AndCommon(QString& cond, bool ofRoom) {
  AndInteger(cond, "Id", " and p.Id=%1");
  AndInteger(cond, "ItemId", " and m.ItemId=%1");
  const QString code = FieldByName(QStringLiteral("MeterCode")).AsString();
  if (!code.isEmpty())
    cond += QStringLiteral(" and m.Code like %1 escape '\\'").arg(Bind("MeterCode", ContainsPattern(code)));
  if (ofRoom) {
    AndInteger(cond, "CommunityId", " and h.CommunityId=%1");
    AndInteger(cond, "HouseId", " and r.HouseId=%1");
    AndInteger(cond, "RoomId", " and m.RoomId=%1");
    const QString key = FieldByName(QStringLiteral("Roomkey")).AsString();
    if (!key.isEmpty()) {
      const QString room =
          RoomKeyMatch(key, [this](const QString& name, const QVariant& value) { return Bind(name, value); });
      const QString part = Bind("RoomkeyPart", ContainsPattern(key));
      cond += QStringLiteral(" and (%1 or n.Name like %2 escape '\\' or n.Linktel like %2 escape '\\')")
                  .arg(room, part);
    }
  } else {
    // Public meters carry their own community and building, so these conditions read the meter and
    // not the room joins.
    AndInteger(cond, "CommunityId", " and m.CommunityId=%1");
    AndInteger(cond, "HouseId", " and m.HouseId=%1");
  }
  AndDate(cond, "ReadDate1", " and p.ReadTime >= %1");
  AndDate(cond, "ReadDate2", " and p.ReadTime <= %1");
  AndText(cond, "Readman", " and p.Readman=%1");
  AndUsage(cond, "Usepos1", " and p.UsePos>=%1");
  AndUsage(cond, "Usepos2", " and p.UsePos<=%1");
}

// Condition and PubCondition differ only in the ofRoom switch they pass to AndCommon.
QString TMeterposWhere::Condition() {
  QString cond = BeginCondition();
  AndCommon(cond, true);
  return cond;
}

QString TMeterposWhere::PubCondition() {
  QString cond = BeginCondition();
  AndCommon(cond, false);
  return cond;
}
