#pragma once

#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <memory>

#include "data/tdbparameter.h"

class TDatabase;

// Reads a large result one row at a time, without keeping it: the statement runs through the
// database like every other (translated, prepared once per text, values bound) on a forward-only
// cursor, and each value comes straight from the driver. For work that folds many rows into a
// few (statistics), where a local copy of every row would only cost time and memory.
//
// A failure never shows a box: Open answers false and Error holds the driver's text; a read that
// breaks off half-way makes Next answer false with Failed() true.
class TForwardReader {
 public:
  explicit TForwardReader(TDatabase& db);
  ~TForwardReader();
  TForwardReader(const TForwardReader&) = delete;
  TForwardReader& operator=(const TForwardReader&) = delete;

  bool Open(const QString& sql, const TDBParameters& params = {});
  // Moves to the next row; false at the end or on a failure (see Failed).
  bool Next();
  // The value of a column of the current row, by position in the select list.
  QVariant Value(int column) const { return m_query->value(column); }
  // Whether the last Open or Next failed; Error then says why (the driver's text).
  bool Failed() const { return !m_error.isEmpty(); }
  const QString& Error() const { return m_error; }
  // Gives the cursor back; also done by the destructor and by the next Open.
  void Close();

 private:
  TDatabase& m_db;
  std::shared_ptr<QSqlQuery> m_query;
  QString m_error;
};
