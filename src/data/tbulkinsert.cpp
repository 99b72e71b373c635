#include "data/tbulkinsert.h"

#include <algorithm>

#include "data/eylerror.h"
#include "data/tdatabase.h"

namespace {

// Values per statement: below SQLite's smallest limit on markers (999), which also keeps each
// PostgreSQL statement small.
constexpr int MaxValues = 990;
constexpr int MaxRows = 200;

}  // namespace

TBulkInsert::TBulkInsert(const QString& table, const QStringList& columns)
    : m_table(table),
      m_columns(columns),
      m_batch(std::clamp(MaxValues / std::max<int>(1, int(columns.size())), 1, MaxRows)),
      m_batchSql(Statement(m_batch)) {
  m_values.reserve(m_batch * columns.size());
}

QString TBulkInsert::Statement(int rows) const {
  QString sql = QStringLiteral("insert into %1(%2)values").arg(m_table, m_columns.join(u','));
  for (int r = 0; r < rows; ++r) {
    sql += r == 0 ? QStringLiteral("(") : QStringLiteral(",(");
    for (int c = 0; c < m_columns.size(); ++c) {
      if (c > 0) sql += u',';
      sql += QStringLiteral(":v%1_%2").arg(r).arg(c);
    }
    sql += u')';
  }
  return sql;
}

void TBulkInsert::Add(std::initializer_list<QVariant> values) {
  if (qsizetype(values.size()) != m_columns.size())
    throw EYlError(QStringLiteral("%1: 一行有 %2 个值, 应为 %3 个")
                       .arg(m_table)
                       .arg(values.size())
                       .arg(m_columns.size()));
  m_values.append(values);
  if (m_values.size() == m_batch * m_columns.size()) Flush();
}

void TBulkInsert::Flush() {
  if (m_values.isEmpty()) return;
  const int rows = int(m_values.size() / m_columns.size());
  const QString sql = rows == m_batch ? m_batchSql : Statement(rows);
  const int written = TheDatabase().ExecuteValues(sql, m_values);
  m_values.clear();
  if (written != rows)
    throw EYlError(QStringLiteral("%1: 写入 %2 行, 应为 %3 行").arg(m_table).arg(written).arg(rows));
  m_written += rows;
}
