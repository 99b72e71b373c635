/*
 * Holds a table's rows column by column, each TColumn keeping its values in one typed vector
 * chosen by its first non-null value. Integer, Double and DateTime columns add a bit vector of
 * null flags. When a value of another kind arrives, the column falls back to a vector of variants.
 * Text columns intern their strings in a pool, so rows hold 32-bit indexes and repeated values
 * share one copy. TTableRows passes cell and row calls to every column and keeps the row count;
 * BytesHeld sums estimates from capacities, and ReleaseFreedMemory hands freed heap back to the
 * system on glibc.
 */
#include "data/ttablerows.h"

#include <algorithm>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

// m_size counts every row, nulls included, even while the mode is Unset and no vector holds
// anything.
class TTableRows::TColumn {
 public:
  // The mode is Unset until the first non-null value arrives. Integer covers int, long long and
  // bool, which m_type tells apart. Once a column reaches Any it never leaves it.
  enum class TMode : quint8 { Unset, Integer, Double, Text, DateTime, Any };

  int Size() const { return m_size; }

  // r must be below Size(), and every row of an Unset column reads as null. An Integer column
  // returns the kind it recorded, so a bool column stores 1 and gives back true. In Text mode,
  // index 0 stands for null.
  QVariant Value(int r) const {
    switch (m_mode) {
      case TMode::Unset:
        return {};
      case TMode::Integer:
        if (m_null[r]) return {};
        if (m_type == QMetaType::Int) return QVariant(int(m_int[r]));
        if (m_type == QMetaType::Bool) return QVariant(m_int[r] != 0);
        return QVariant(qlonglong(m_int[r]));
      case TMode::Double:
        if (m_null[r]) return {};
        return QVariant(m_double[r]);
      case TMode::Text: {
        const quint32 i = m_text[r];
        return i == 0 ? QVariant() : QVariant(m_pool.at(i));
      }
      case TMode::DateTime:
        if (m_null[r]) return {};
        return QVariant(m_date[r]);
      case TMode::Any:
        return m_any[r];
    }
    return {};
  }

  void Append(const QVariant& v) {
    // Widen runs before m_size grows, so it receives the number of rows already stored and pads
    // them with nulls.
    if (!v.isNull() && !Fits(v)) Widen(v, m_size);
    ++m_size;
    switch (m_mode) {
      case TMode::Unset:
        return;
      case TMode::Integer:
        m_null.push_back(v.isNull());
        m_int.push_back(v.isNull() ? 0 : v.toLongLong());
        return;
      case TMode::Double:
        m_null.push_back(v.isNull());
        // The direct cast holds because Fits or Widen has made this value's type Double in Double
        // mode; the same holds for QString and QDateTime below.
        m_double.push_back(v.isNull() ? 0.0 : *static_cast<const double*>(v.constData()));
        return;
      case TMode::Text:
        m_text.push_back(v.isNull() ? 0 : Intern(*static_cast<const QString*>(v.constData())));
        return;
      case TMode::DateTime:
        m_null.push_back(v.isNull());
        m_date.push_back(v.isNull() ? QDateTime() : *static_cast<const QDateTime*>(v.constData()));
        return;
      case TMode::Any:
        m_any.push_back(v);
        return;
    }
  }

  void Set(int r, const QVariant& v) {
    // Passing m_size lets Widen convert or null-pad every existing row, after which row r is
    // overwritten.
    if (!v.isNull() && !Fits(v)) Widen(v, m_size);
    switch (m_mode) {
      case TMode::Unset:
        return;
      case TMode::Integer:
        m_null[r] = v.isNull();
        m_int[r] = v.isNull() ? 0 : v.toLongLong();
        return;
      case TMode::Double:
        m_null[r] = v.isNull();
        m_double[r] = v.isNull() ? 0.0 : v.toDouble();
        return;
      case TMode::Text:
        m_text[r] = v.isNull() ? 0 : Intern(v.toString());
        return;
      case TMode::DateTime:
        m_null[r] = v.isNull();
        m_date[r] = v.isNull() ? QDateTime() : v.toDateTime();
        return;
      case TMode::Any:
        m_any[r] = v;
        return;
    }
  }

  // Text and Any keep no null vector, so they return before the shared m_null erase. Pooled
  // strings stay in the pool even when no row uses them any more.
  void Remove(int r) {
    --m_size;
    switch (m_mode) {
      case TMode::Unset:
        return;
      case TMode::Integer:
        m_int.erase(m_int.begin() + r);
        break;
      case TMode::Double:
        m_double.erase(m_double.begin() + r);
        break;
      case TMode::Text:
        m_text.erase(m_text.begin() + r);
        return;
      case TMode::DateTime:
        m_date.erase(m_date.begin() + r);
        break;
      case TMode::Any:
        m_any.erase(m_any.begin() + r);
        return;
    }
    m_null.erase(m_null.begin() + r);
  }

  // An Unset column has no vector yet, so the count is kept in m_reserve until Widen picks a mode.
  void Reserve(int rows) {
    switch (m_mode) {
      case TMode::Integer:
        m_int.reserve(rows);
        m_null.reserve(rows);
        break;
      case TMode::Double:
        m_double.reserve(rows);
        m_null.reserve(rows);
        break;
      case TMode::Text:
        m_text.reserve(rows);
        break;
      case TMode::DateTime:
        m_date.reserve(rows);
        m_null.reserve(rows);
        break;
      case TMode::Any:
        m_any.reserve(rows);
        break;
      case TMode::Unset:
        m_reserve = rows;
        break;
    }
  }

  // An estimate built from vector capacities times element size, one bit per null flag, and, for
  // each pooled or variant string, a fixed overhead plus two bytes per UTF-16 unit. For example, a
  // pool holding the null entry and "abc" adds 40 + 46.
  qint64 Bytes() const {
    qint64 b = qint64(m_int.capacity()) * 8 + qint64(m_double.capacity()) * 8 +
               qint64(m_text.capacity()) * 4 + qint64(m_date.capacity()) * qint64(sizeof(QDateTime)) +
               qint64(m_null.capacity()) / 8 + qint64(m_any.capacity()) * qint64(sizeof(QVariant));
    for (const QString& s : m_pool) b += 40 + s.size() * 2;  // the text and its entry in the index
    for (const QVariant& v : m_any)
      if (v.typeId() == QMetaType::QString) b += 24 + v.toString().size() * 2;
    return b;
  }

 private:
  // Whether a non-null value can be kept in the column's present mode.
  bool Fits(const QVariant& v) const {
    const int t = v.typeId();
    switch (m_mode) {
      case TMode::Unset:
        return false;
      case TMode::Integer:
        return t == m_type;
      case TMode::Double:
        return t == QMetaType::Double;
      case TMode::Text:
        return t == QMetaType::QString;
      case TMode::DateTime:
        return t == QMetaType::QDateTime;
      case TMode::Any:
        return true;
    }
    return false;
  }

  // Takes the mode of the first value, or keeps variants from now on; stored rows are held so
  // far (the value being added is not yet among them).
  void Widen(const QVariant& v, int stored) {
    const int t = v.typeId();
    if (m_mode == TMode::Unset) {
      // The rows so far were all null.
      const int nulls = stored;
      switch (t) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::Bool:
          m_mode = TMode::Integer;
          m_type = t;
          // Reserves at least the stored rows plus the one being added, or the count Reserve asked
          // for if that is larger.
          m_int.reserve(std::max(m_reserve, nulls + 1));
          m_int.assign(nulls, 0);
          break;
        case QMetaType::Double:
          m_mode = TMode::Double;
          m_double.reserve(std::max(m_reserve, nulls + 1));
          m_double.assign(nulls, 0.0);
          break;
        case QMetaType::QString:
          m_mode = TMode::Text;
          m_pool.append(QString());  // index 0 is null
          m_text.reserve(std::max(m_reserve, nulls + 1));
          m_text.assign(nulls, 0);
          // Text and Any return here because they keep no null vector; the other modes go on to
          // fill m_null with true.
          return;
        case QMetaType::QDateTime:
          m_mode = TMode::DateTime;
          m_date.reserve(std::max(m_reserve, nulls + 1));
          m_date.assign(nulls, QDateTime());
          break;
        default:
          m_mode = TMode::Any;
          m_any.reserve(std::max(m_reserve, nulls + 1));
          m_any.assign(nulls, QVariant());
          return;
      }
      m_null.reserve(std::max(m_reserve, nulls + 1));
      m_null.assign(nulls, true);
      return;
    }
    // An int and a long long merge by reading back as long long, which m_int already holds. A bool
    // mixed with a number does not merge here and turns the column into Any.
    if (m_mode == TMode::Integer && (t == QMetaType::Int || t == QMetaType::LongLong) &&
        (m_type == QMetaType::Int || m_type == QMetaType::LongLong)) {
      m_type = QMetaType::LongLong;
      return;
    }
    // Mixed kinds: every value becomes a variant, as it was read.
    std::vector<QVariant> any;
    // Keeps the larger of the rows so far plus one and the old capacity, so an earlier Reserve is
    // not lost.
    any.reserve(std::max<size_t>(
        size_t(stored) + 1, m_int.capacity() + m_double.capacity() + m_text.capacity() + m_date.capacity()));
    // Value(r) reads the old mode, so the copy must be made before the vectors are emptied and
    // m_mode changes.
    for (int r = 0; r < stored; ++r) any.push_back(Value(r));
    m_int = {};
    m_double = {};
    m_text = {};
    m_date = {};
    m_null = {};
    m_pool = {};
    m_poolIndex = {};
    m_any = std::move(any);
    m_mode = TMode::Any;
  }

  quint32 Intern(const QString& s) {
    // Equal strings get the same index. Index 0 was put in the pool without an entry in
    // m_poolIndex, so an empty string gets an index of its own rather than 0.
    const auto it = m_poolIndex.constFind(s);
    if (it != m_poolIndex.constEnd()) return it.value();
    const quint32 i = quint32(m_pool.size());
    m_pool.append(s);
    m_poolIndex.insert(s, i);
    return i;
  }

  TMode m_mode = TMode::Unset;
  int m_type = 0;  // of an integer column: the kind its values come back as
  int m_size = 0;
  int m_reserve = 0;
  std::vector<qint64> m_int;
  std::vector<double> m_double;
  std::vector<quint32> m_text;
  std::vector<QDateTime> m_date;
  std::vector<bool> m_null;
  QVector<QString> m_pool;
  QHash<QString, quint32> m_poolIndex;
  std::vector<QVariant> m_any;
};

TTableRows::TTableRows() = default;
// A negative count gives no columns, and each new column starts Unset.
TTableRows::TTableRows(int columns) : m_columns(size_t(std::max(0, columns))) {}
TTableRows::~TTableRows() = default;
// The moved-from object is left with no columns and a row count of 0.
TTableRows::TTableRows(TTableRows&& other) noexcept
    : m_columns(std::move(other.m_columns)), m_rowCount(other.m_rowCount) {
  other.m_rowCount = 0;
}
TTableRows& TTableRows::operator=(TTableRows&& other) noexcept {
  m_columns = std::move(other.m_columns);
  m_rowCount = other.m_rowCount;
  other.m_rowCount = 0;
  return *this;
}

int TTableRows::ColumnCount() const {
  return int(m_columns.size());
}

QVariant TTableRows::Value(int row, int column) const {
  return m_columns[size_t(column)].Value(row);
}

void TTableRows::SetValue(int row, int column, const QVariant& value) {
  m_columns[size_t(column)].Set(row, value);
}

QVector<QVariant> TTableRows::Row(int row) const {
  QVector<QVariant> out(ColumnCount());
  for (int c = 0; c < ColumnCount(); ++c) out[c] = m_columns[size_t(c)].Value(row);
  return out;
}

// Missing trailing values are set to null, and values beyond ColumnCount are ignored.
void TTableRows::SetRow(int row, const QVector<QVariant>& values) {
  for (int c = 0; c < ColumnCount(); ++c)
    m_columns[size_t(c)].Set(row, c < values.size() ? values.at(c) : QVariant());
}

// Works like SetRow, but every column grows by one, and a column can change its mode on the way.
void TTableRows::AppendRow(const QVector<QVariant>& values) {
  for (int c = 0; c < ColumnCount(); ++c)
    m_columns[size_t(c)].Append(c < values.size() ? values.at(c) : QVariant());
  ++m_rowCount;
}

void TTableRows::AppendNullRow() {
  for (TColumn& column : m_columns) column.Append(QVariant());
  ++m_rowCount;
}

void TTableRows::RemoveRow(int row) {
  for (TColumn& column : m_columns) column.Remove(row);
  --m_rowCount;
}

// The new column is padded with one null per existing row, so it stays Unset until a non-null
// value is stored.
void TTableRows::AddColumn() {
  TColumn column;
  for (int r = 0; r < m_rowCount; ++r) column.Append(QVariant());
  m_columns.push_back(std::move(column));
}

void TTableRows::Reserve(int rows) {
  for (TColumn& column : m_columns) column.Reserve(rows);
}

qint64 TTableRows::BytesHeld() const {
  qint64 b = 0;
  for (const TColumn& column : m_columns) b += column.Bytes();
  return b;
}

// Only with glibc, malloc_trim(0) returns free heap memory to the system; on other platforms
// nothing happens.
void ReleaseFreedMemory() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}
