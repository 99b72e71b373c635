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

QString TCustomWhere::ApplyWhere(const QString& baseSql, const QString& condition) {
  QString sql = baseSql;
  const QString whereMark = QStringLiteral("%where");
  const int w = sql.indexOf(whereMark);
  if (w >= 0) {
    QString cond = condition;
    const int a = cond.indexOf(QLatin1String(" and "));
    if (a >= 0) cond.replace(a, 5, QStringLiteral(" where "));
    sql.replace(w, whereMark.size(), cond);
    return sql;
  }
  const QString andMark = QStringLiteral("%and");
  const int n = sql.indexOf(andMark);
  if (n >= 0) sql.replace(n, andMark.size(), condition);
  return sql;
}
