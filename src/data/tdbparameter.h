#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <QVector>
#include <algorithm>

// A named value bound to ":Name" in a statement. A null QVariant binds SQL null.
struct TDBParameter {
  QString Name;
  QVariant Value;
};
using TDBParameters = QVector<TDBParameter>;

inline TDBParameter MakeParam(const QString& name, const QVariant& value) {
  return {name, value};
}

// The value list of an "in" condition, every value bound: "(:Ids0,:Ids1,...)", the parameters
// appended to params. The list is padded with its last value to the next power of two, so that
// lists of similar length share one prepared statement; a value listed twice changes nothing
// "in" matches. An empty list gives "(null)", which matches nothing.
inline QString BindList(const QString& name, const QVector<int>& values, TDBParameters* params) {
  if (values.isEmpty()) return QStringLiteral("(null)");
  qsizetype padded = 1;
  while (padded < values.size()) padded *= 2;
  QString list;
  list.reserve(int(padded) * (name.size() + 6) + 2);
  list += u'(';
  for (qsizetype i = 0; i < padded; ++i) {
    const QString marker = name + QString::number(i);
    if (i > 0) list += u',';
    list += u':' + marker;
    params->append({marker, values.at(std::min(i, values.size() - 1))});
  }
  list += u')';
  return list;
}

// A named byte block bound as a large object (report templates).
struct TxDBParameter {
  QString Name;
  QByteArray Stream;
};
using TxDBParameters = QVector<TxDBParameter>;
