#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QVariant>
#include <QVector>
#include <vector>

// The rows of an in-memory table, held column by column: a column of whole numbers as 64-bit
// integers, of floating-point numbers as doubles, of date-times as date-times, and a text column
// as indexes into the distinct texts it holds (the community, building, fee item, dates and names
// repeat from row to row). Nulls are one bit a row. A column that is handed a value of another
// kind than its first one keeps every value as a variant from then on, so what goes in always
// comes out as it was; only the kind of a null is not kept.
//
// A large result costs a little over a hundred bytes a row instead of a variant per cell, and
// freeing it gives back a few large blocks instead of millions of small ones.
class TTableRows {
 public:
  TTableRows();
  explicit TTableRows(int columns);
  ~TTableRows();
  TTableRows(TTableRows&&) noexcept;
  TTableRows& operator=(TTableRows&&) noexcept;
  TTableRows(const TTableRows&) = delete;
  TTableRows& operator=(const TTableRows&) = delete;

  int ColumnCount() const;
  int RowCount() const { return m_rowCount; }

  QVariant Value(int row, int column) const;
  void SetValue(int row, int column, const QVariant& value);
  QVector<QVariant> Row(int row) const;
  void SetRow(int row, const QVector<QVariant>& values);

  // Appends a row of ColumnCount values (missing ones are null).
  void AppendRow(const QVector<QVariant>& values);
  void AppendNullRow();
  void RemoveRow(int row);
  // Adds a column, null in every row.
  void AddColumn();
  void Reserve(int rows);

  // The bytes the rows hold (what a benchmark reports).
  qint64 BytesHeld() const;

 private:
  class TColumn;
  std::vector<TColumn> m_columns;
  int m_rowCount = 0;
};

// Hands memory that large tables gave back to the operating system, so that closing a window
// over half a million rows lowers what the program holds. Cheap to call; does nothing where the
// allocator keeps no such reserve.
void ReleaseFreedMemory();
