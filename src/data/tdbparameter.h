#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <QVector>

// A named value bound to ":Name" in a statement. A null QVariant binds SQL null.
struct TDBParameter {
  QString Name;
  QVariant Value;
};
using TDBParameters = QVector<TDBParameter>;

inline TDBParameter MakeParam(const QString& name, const QVariant& value) {
  return {name, value};
}

// A named byte block bound as a large object (report templates).
struct TxDBParameter {
  QString Name;
  QByteArray Stream;
};
using TxDBParameters = QVector<TxDBParameter>;
