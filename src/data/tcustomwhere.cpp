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
