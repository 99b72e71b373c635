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
