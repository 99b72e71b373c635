#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <initializer_list>

// Writes many rows into one table fast: rows are gathered and written by inserts of many rows
// each, every one a statement prepared once and bound by position (TDatabase::ExecuteValues). It
// writes inside the caller's transaction and with the caller's keys; Flush writes what is left.
// Used to generate large estates; the program's own saves write one record at a time.
class TBulkInsert {
 public:
  // columns as written in the program's statements ("[Notes]" for reserved words).
  TBulkInsert(const QString& table, const QStringList& columns);
  TBulkInsert(const TBulkInsert&) = delete;
  TBulkInsert& operator=(const TBulkInsert&) = delete;

  // One row, its values in column order; writes a batch when enough are gathered. Raises
  // EDatabaseError when the write fails, EYlError when the count of values is wrong.
  void Add(std::initializer_list<QVariant> values);
  void Flush();
  qint64 Written() const { return m_written; }

 private:
  QString Statement(int rows) const;

  QString m_table;
  QStringList m_columns;
  int m_batch;
  QString m_batchSql;
  QVector<QVariant> m_values;
  qint64 m_written = 0;
};
