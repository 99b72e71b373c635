#include "data/tcustomwhere.h"

TCustomWhere::TCustomWhere(QObject* owner) : TYlClientDataSet(owner) {}

void TCustomWhere::AddFilter(TFieldKind kind, const QString& name, int size) {
  AddFieldDef(kind, name, size, false, QString());
}

void TCustomWhere::Start() {
  CreateDataSet();
  Append();
}

void TCustomWhere::Reset() {
  Cancel();
  Append();
}

QString TCustomWhere::ApplyWhere(const QString& baseSql, const QString& condition,
                                 const QString& placeholder) {
  QString sql = baseSql;
  const int w = sql.indexOf(placeholder);
  if (w < 0) return sql;
  QString cond = condition;
  const int a = cond.indexOf(QLatin1String(" and "));
  if (a >= 0) cond.replace(a, 5, QStringLiteral(" where "));
  sql.replace(w, placeholder.size(), cond);
  return sql;
}

QString TCustomWhere::ApplyWhere(const QString& baseSql, const QString& condition) {
  QString sql = baseSql;
  const QString whereMark = QStringLiteral("%where");
  if (sql.contains(whereMark)) return ApplyWhere(sql, condition, whereMark);
  const QString andMark = QStringLiteral("%and");
  const int n = sql.indexOf(andMark);
  if (n >= 0) sql.replace(n, andMark.size(), condition);
  return sql;
}

QString TCustomWhere::BeginCondition() {
  m_params.clear();
  return {};
}

void TCustomWhere::AndInteger(QString& condition, const QString& filter, const QString& fragment) {
  if (IsNull(filter)) return;
  condition += fragment.arg(FieldByName(filter).AsInteger());
}

void TCustomWhere::AndText(QString& condition, const QString& filter, const QString& fragment) {
  const QString text = FieldByName(filter).AsString();
  if (text.isEmpty()) return;
  condition += fragment.arg(Bind(filter, text));
}

QString TCustomWhere::Bind(const QString& name, const QVariant& value) {
  for (TDBParameter& p : m_params) {
    if (p.Name == name) {
      p.Value = value;
      return u':' + name;
    }
  }
  m_params.append(MakeParam(name, value));
  return u':' + name;
}

QString TCustomWhere::ContainsPattern(const QString& value) {
  QString pattern;
  pattern.reserve(value.size() + 2);
  pattern += u'%';
  for (const QChar c : value) {
    if (c == u'\\' || c == u'%' || c == u'_') pattern += u'\\';
    pattern += c;
  }
  pattern += u'%';
  return pattern;
}

namespace {

bool IsBuildingEnd(QChar c) {
  return c == u'楼' || c == u'栋' || c == u'幢' || c == u'座';
}

bool IsNumberPart(QChar c) {
  return c.isDigit() || (c.unicode() < 128 && c.isLetter());
}

}  // namespace

TCustomWhere::TRoomKey TCustomWhere::SplitRoomKey(const QString& key) {
  QString text = key.trimmed();
  text.remove(u' ');
  TRoomKey parts;
  parts.Room = text;
  QString before;
  QString room;
  const qsizetype unitAt = text.lastIndexOf(QStringLiteral("单元"));
  if (unitAt > 0) {
    before = text.left(unitAt);
    room = text.mid(unitAt + 2);
    qsizetype start = before.size();
    while (start > 0 && IsNumberPart(before.at(start - 1))) --start;
    const QString unit = before.mid(start);
    before.truncate(start);
    if (unit.isEmpty()) return parts;
    parts.Unit = unit;
  } else {
    qsizetype end = text.size();
    while (end > 0 && !IsBuildingEnd(text.at(end - 1))) --end;
    if (end == 0 || end == text.size()) return parts;
    before = text.left(end);
    room = text.mid(end);
  }
  if (!before.isEmpty() && !IsBuildingEnd(before.back())) return TRoomKey{{}, {}, text};
  if (room.startsWith(u'-')) room.remove(0, 1);
  if (room.isEmpty()) return TRoomKey{{}, {}, text};
  parts.House = before;
  parts.Room = room;
  return parts;
}

QString TCustomWhere::RoomKeyMatch(const QString& key, const TBinder& bind) {
  const TRoomKey parts = SplitRoomKey(key);
  QString match = QStringLiteral("r.Name=") + bind(QStringLiteral("Roomkey"), parts.Room);
  if (parts.Unit.isEmpty() && parts.House.isEmpty()) return match;
  if (!parts.Unit.isEmpty()) {
    const QString unit = parts.Unit.endsWith(QStringLiteral("单元")) ? parts.Unit.chopped(2) : parts.Unit;
    match += QStringLiteral(" and (r.UnitNo=%1 or r.UnitNo=%2)")
                 .arg(bind(QStringLiteral("RoomkeyUnit"), unit),
                      bind(QStringLiteral("RoomkeyUnitName"), unit + QStringLiteral("单元")));
  }
  if (!parts.House.isEmpty())
    match += QStringLiteral(" and h.Name=") + bind(QStringLiteral("RoomkeyHouse"), parts.House);
  return u'(' + match + u')';
}
