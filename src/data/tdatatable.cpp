/*
 * Implements the in-memory table: column definitions with a case-insensitive name index, row
 * storage in TTableRows, and m_view, a vector of storage indices rebuilt from the filter and the
 * sort. Navigation, Locate and the TField accessors all work through m_current, a position in that
 * view. Edits go through Edit or Append, then Post or Cancel, straight into storage. Changes that
 * reshape the view bracket themselves with BeginChange/EndChange, while single-row inserts and
 * removals send the finer model signals. DisableControls nests and holds every model notification
 * until one final reset.
 */
#include "data/tdatatable.h"

#include <QCollator>
#include <QLocale>
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "data/eylerror.h"
#include "data/tmoney.h"
#include "data/tsorttext.h"

namespace {

// A table of this many rows gives its memory back to the system when it lets it go.
constexpr int LargeTable = 50000;

// The collation every text sort uses: Chinese, so that names sort by pinyin as users expect.
const QCollator& TextCollator() {
  // A function-local static, so it is built once on first use and then shared by every sort.
  static const QCollator collator(QLocale(QLocale::Chinese, QLocale::China));
  return collator;
}

// Value order of one column for Locate, which looks for an equal value: texts compare exactly.
int CompareValues(const QVariant& a, const QVariant& b, TFieldKind kind) {
  const bool an = a.isNull(), bn = b.isNull();
  if (an || bn) return an == bn ? 0 : (an ? -1 : 1);  // nulls first, as in the database
  switch (kind) {
    case TFieldKind::Integer:
    case TFieldKind::Float:
    case TFieldKind::Boolean: {
      const double x = a.toDouble(), y = b.toDouble();
      return x < y ? -1 : (x > y ? 1 : 0);
    }
    case TFieldKind::DateTime: {
      // Two date strings compare as text without parsing; any other mix is converted to QDateTime
      // first.
      if (a.typeId() == QMetaType::QString && b.typeId() == QMetaType::QString)
        return QString::compare(a.toString(), b.toString());
      const QDateTime x = TDataTable::ToDateTime(a), y = TDataTable::ToDateTime(b);
      return x < y ? -1 : (x > y ? 1 : 0);
    }
    default:
      // Text compares exactly and case-sensitively, not by collation, so Locate finds only
      // identical strings.
      return QString::compare(a.toString(), b.toString());
  }
}

}  // namespace

// ---- TField --------------------------------------------------------------------------------

const TFieldDef& TField::Def() const {
  // m_column is fixed when the handle is made; it stays valid only while the table keeps that many
  // columns.
  return m_table->m_fields.at(m_column);
}

bool TField::IsNull() const {
  return m_table->CurrentCellConst(m_column).isNull();
}

QVariant TField::Value() const {
  // The const read throws when the table is closed and yields null when there is no current row.
  const QVariant v = m_table->CurrentCellConst(m_column);
  if (v.isNull()) return {};
  if (Def().Kind == TFieldKind::DateTime) return TDataTable::ToDateTime(v);
  return v;
}

int TField::AsInteger() const {
  // Narrows the 64-bit result, so values outside int range do not survive.
  return static_cast<int>(AsLargeInt());
}

// Tries an integer conversion first, then a double truncated toward zero, so the text "-2.9" gives
// -2; anything unconvertible throws.
qint64 TField::AsLargeInt() const {
  const QVariant& v = m_table->CurrentCellConst(m_column);
  if (v.isNull()) return 0;
  bool ok = false;
  const qint64 n = v.toLongLong(&ok);
  if (ok) return n;
  const double d = v.toDouble(&ok);
  if (ok) return static_cast<qint64>(d);
  throw EYlError(QStringLiteral("'%1' 不是有效的整数值").arg(v.toString()));
}

double TField::AsFloat() const {
  const QVariant& v = m_table->CurrentCellConst(m_column);
  if (v.isNull()) return 0;
  bool ok = false;
  const double d = v.toDouble(&ok);
  if (!ok) throw EYlError(QStringLiteral("'%1' 不是有效的浮点数值").arg(v.toString()));
  return d;
}

// Strings are trimmed and lower-cased and count as true only for "true", "t" or "1", so "Yes"
// reads false; other types use QVariant's own bool conversion.
bool TField::AsBoolean() const {
  const QVariant& v = m_table->CurrentCellConst(m_column);
  if (v.isNull()) return false;
  if (v.typeId() == QMetaType::QString) {
    const QString s = v.toString().trimmed().toLower();
    return s == QLatin1String("true") || s == QLatin1String("t") || s == QLatin1String("1");
  }
  return v.toBool();
}

QString TField::AsString() const {
  return TDataTable::DisplayText(m_table->CurrentCellConst(m_column), Def().Kind);
}

QDateTime TField::AsDateTime() const {
  return TDataTable::ToDateTime(m_table->CurrentCellConst(m_column));
}

QByteArray TField::AsBytes() const {
  const QVariant& v = m_table->CurrentCellConst(m_column);
  return v.isNull() ? QByteArray() : v.toByteArray();
}

void TField::SetValue(const QVariant& value) {
  // Writes are allowed only between Edit/Append and Post/Cancel.
  if (m_table->m_state != TDataTable::TState::Edit && m_table->m_state != TDataTable::TState::Insert)
    throw EYlError(QStringLiteral("数据集不在编辑或插入状态"));
  // The value is first converted to the column's kind, so setting "12" on an integer column stores
  // 12.
  m_table->SetCurrentCell(m_column, m_table->Normalized(m_column, value));
}

// ---- TDataTable ----------------------------------------------------------------------------

TDataTable::TDataTable(QObject* parent) : QAbstractTableModel(parent) {}
TDataTable::~TDataTable() {
  // Only large tables return memory, after their storage has been swapped for an empty one.
  if (m_rows.RowCount() >= LargeTable) {
    m_rows = TTableRows();
    ReleaseFreedMemory();
  }
}

TFieldDef& TDataTable::AddFieldDef(const TFieldDef& def) {
  // The new column's index is the vector size before the append; a name that repeats another
  // case-insensitively takes over the index entry.
  BeginChange();
  m_fieldIndex.insert(def.Name.toLower(), m_fields.size());
  m_fields.append(def);
  // Existing rows gain a column, so the row width keeps matching m_fields.
  m_rows.AddColumn();
  EndChange();
  // The reference stays good only until a later append reallocates m_fields.
  return m_fields.last();
}

// Rows go with the fields because their width no longer fits; m_state is left as it was.
void TDataTable::ClearFields() {
  BeginChange();
  m_fields.clear();
  m_fieldIndex.clear();
  m_rows = TTableRows();
  m_view.clear();
  m_current = -1;
  EndChange();
}

int TDataTable::FieldIndex(const QString& name) const {
  return m_fieldIndex.value(name.toLower(), -1);
}

TField TDataTable::FieldByName(const QString& name) {
  RequireActive();
  const int c = FieldIndex(name);
  if (c < 0) throw EYlError(QStringLiteral("找不到字段 '%1'").arg(name));
  return TField(this, c);
}

TField TDataTable::Fields(int column) {
  RequireActive();
  if (column < 0 || column >= m_fields.size())
    throw EYlError(QStringLiteral("字段序号 %1 超出范围").arg(column));
  return TField(this, column);
}

void TDataTable::RequireActive() const {
  if (m_state == TState::Inactive) throw EYlError(QStringLiteral("数据集未打开,无法进行此操作"));
}

void TDataTable::Close() {
  BeginChange();
  // Measured before the swap, because afterwards the count is always zero.
  const bool large = m_rows.RowCount() >= LargeTable;
  // Columns stay defined; only the rows and the view are dropped.
  m_rows = TTableRows(m_fields.size());
  m_view = {};
  if (large) ReleaseFreedMemory();
  m_current = -1;
  m_bof = m_eof = true;
  m_state = TState::Inactive;
  EndChange();
  emit StateChanged();
}

void TDataTable::SetActive() {
  // Opens the table without touching rows or the cursor; it does nothing if the table is already
  // open.
  if (m_state == TState::Inactive) {
    m_state = TState::Browse;
    emit StateChanged();
  }
}

void TDataTable::SetRows(QVector<QVector<QVariant>>&& rows) {
  // Copies each row into compact storage, then frees the source vectors before the swap.
  TTableRows held(m_fields.size());
  held.Reserve(rows.size());
  for (const QVector<QVariant>& row : rows) held.AppendRow(row);
  rows = {};
  SetRows(std::move(held));
}

void TDataTable::SetRows(TTableRows&& rows) {
  BeginChange();
  // Taken from the rows being replaced, as those are the ones freed.
  const bool large = m_rows.RowCount() >= LargeTable;
  m_rows = std::move(rows);
  if (large) ReleaseFreedMemory();
  m_state = TState::Browse;
  RebuildView();
  EndChange();
  // The cursor lands on the first view row with Bof set; Eof is set only when the view is empty.
  SetCurrent(m_view.isEmpty() ? -1 : 0, true, m_view.isEmpty());
  emit StateChanged();
}

QVariant TDataTable::Normalized(int column, const QVariant& v) const {
  // Invalid and null both become null, whatever the column kind.
  if (v.isNull() || !v.isValid()) return {};
  const TFieldDef& f = m_fields.at(column);
  switch (f.Kind) {
    case TFieldKind::Integer:
      return v.toLongLong();
    case TFieldKind::Float:
      return v.toDouble();
    case TFieldKind::Boolean:
      return v.toBool();
    case TFieldKind::DateTime: {
      const QDateTime dt = ToDateTime(v);
      // A value that cannot be read as a date becomes null, not an invalid date.
      return dt.isValid() ? QVariant(dt) : QVariant();
    }
    case TFieldKind::Text:
    case TFieldKind::WideText: {
      QString s = v.toString();
      // Size caps the length: with Size 10 a 12-character text keeps its first 10; with -1 there
      // is no limit; with 0 the text is emptied.
      if (f.Size >= 0 && s.size() > f.Size) s.truncate(f.Size);
      return s;
    }
    case TFieldKind::Memo:
      return v.toString();
    case TFieldKind::Blob:
      return v.toByteArray();
  }
  return v;
}

void TDataTable::SetCurrent(int row, bool bof, bool eof) {
  // CurrentChanged fires only when the row index changes; Bof and Eof are updated either way.
  const bool changed = row != m_current;
  m_current = row;
  m_bof = bof;
  m_eof = eof;
  if (changed) emit CurrentChanged(row);
}

void TDataTable::SetRecNo(int row) {
  if (m_view.isEmpty()) return SetCurrent(-1, true, true);
  // Out-of-range rows clamp to the view: on 3 rows, 10 goes to 2 and -5 goes to 0.
  row = std::clamp(row, 0, int(m_view.size()) - 1);
  SetCurrent(row, false, false);
}

void TDataTable::First() {
  // Bof is set; Eof is set only when the view is empty. Last mirrors this.
  SetCurrent(m_view.isEmpty() ? -1 : 0, true, m_view.isEmpty());
}

void TDataTable::Last() {
  SetCurrent(m_view.isEmpty() ? -1 : int(m_view.size()) - 1, m_view.isEmpty(), true);
}

void TDataTable::Next() {
  // At the last row the cursor stays put and only Eof is raised, so a loop of First, then Next
  // until Eof, visits each row once.
  if (m_current + 1 < m_view.size())
    SetCurrent(m_current + 1, false, false);
  else
    m_eof = true;
}

void TDataTable::Prior() {
  // At the first row the cursor stays put and only Bof is raised.
  if (m_current > 0)
    SetCurrent(m_current - 1, false, false);
  else
    m_bof = true;
}

bool TDataTable::Locate(const QString& field, const QVariant& value) {
  RequireActive();
  const int c = FieldIndex(field);
  if (c < 0) throw EYlError(QStringLiteral("找不到字段 '%1'").arg(field));
  // The search value is converted to the column's kind first, then compared by CompareValues row
  // by row in view order.
  const QVariant wanted = Normalized(c, value);
  for (int i = 0; i < m_view.size(); ++i) {
    if (CompareValues(m_rows.Value(m_view.at(i), c), wanted, m_fields.at(c).Kind) == 0) {
      // The first match wins; when nothing matches the cursor does not move.
      SetCurrent(i, false, false);
      return true;
    }
  }
  return false;
}

void TDataTable::SetCurrentCell(int column, const QVariant& value) {
  if (m_current < 0) throw EYlError(QStringLiteral("数据集为空,没有当前记录"));
  m_rows.SetValue(m_view.at(m_current), column, value);
}

QVariant TDataTable::CurrentCellConst(int column) const {
  // RequireActive throws here; the state check just skips the call on the common path.
  if (m_state == TState::Inactive) RequireActive();
  if (m_current < 0) return {};
  return m_rows.Value(m_view.at(m_current), column);
}

void TDataTable::Append() {
  RequireActive();
  // A pending edit or insert is posted before the new row opens.
  if (m_state == TState::Edit || m_state == TState::Insert) Post();
  const int row = m_view.size();
  // Insert signals are skipped while controls are disabled, since the closing reset in
  // EnableControls covers them.
  if (!ControlsDisabled()) beginInsertRows(QModelIndex(), row, row);
  // The null row goes at the end of storage and of the view, even under a sort or filter that
  // would place it elsewhere.
  m_rows.AppendNullRow();
  m_view.append(m_rows.RowCount() - 1);
  if (!ControlsDisabled()) endInsertRows();
  m_state = TState::Insert;
  SetCurrent(row, false, false);
  emit StateChanged();
}

void TDataTable::Edit() {
  RequireActive();
  if (m_state == TState::Edit || m_state == TState::Insert) return;
  if (m_current < 0) throw EYlError(QStringLiteral("数据集为空,没有当前记录"));
  // The row is copied so that Cancel can restore it.
  m_editBackup = m_rows.Row(m_view.at(m_current));
  m_state = TState::Edit;
  emit StateChanged();
}

void TDataTable::Post() {
  // Nothing is written anywhere: posting drops the backup and tells views the whole current row
  // changed.
  if (m_state != TState::Edit && m_state != TState::Insert) return;
  m_state = TState::Browse;
  m_editBackup.clear();
  if (!ControlsDisabled() && m_current >= 0)
    emit dataChanged(index(m_current, 0), index(m_current, std::max(0, int(m_fields.size()) - 1)));
  emit StateChanged();
}

void TDataTable::Cancel() {
  if (m_state == TState::Insert) {
    m_state = TState::Browse;
    // The state is set to Browse first; Delete then removes the row that Append added.
    Delete();
  } else if (m_state == TState::Edit) {
    // Restores the copy taken by Edit over the edited storage row.
    m_rows.SetRow(m_view.at(m_current), m_editBackup);
    m_editBackup.clear();
    m_state = TState::Browse;
    if (!ControlsDisabled())
      emit dataChanged(index(m_current, 0), index(m_current, std::max(0, int(m_fields.size()) - 1)));
  } else {
    return;
  }
  emit StateChanged();
}

void TDataTable::Delete() {
  RequireActive();
  if (m_current < 0) return;
  const int row = m_current;
  const int storage = m_view.at(row);
  if (!ControlsDisabled()) beginRemoveRows(QModelIndex(), row, row);
  // Storage removal shifts every later storage index down by one, so the view entries above it are
  // decremented. For example, view [2,0,3] losing view row 0 (storage 2) becomes [0,2].
  m_rows.RemoveRow(storage);
  m_view.removeAt(row);
  for (int& s : m_view)
    if (s > storage) --s;
  if (!ControlsDisabled()) endRemoveRows();
  m_state = TState::Browse;
  if (m_view.isEmpty())
    SetCurrent(-1, true, true);
  else {
    m_current = -1;  // force the signal: the row under the cursor is another one now
    // The cursor keeps its position, or moves to the new last row when the last row was removed.
    SetCurrent(std::min(row, int(m_view.size()) - 1), false, false);
  }
}

QVariant TDataTable::Cell(int row, int column) const {
  // row is a view row; date values are converted to QDateTime and everything else comes back as
  // stored.
  const QVariant v = m_rows.Value(m_view.at(row), column);
  if (!v.isNull() && m_fields.at(column).Kind == TFieldKind::DateTime) return ToDateTime(v);
  return v;
}

void TDataTable::SetFilter(TRowFilter filter) {
  // The filter receives storage row numbers; the cursor returns to the first row.
  BeginChange();
  m_filter = std::move(filter);
  RebuildView();
  EndChange();
  First();
}

void TDataTable::SetSort(const QVector<TSortKey>& keys) {
  QVector<TSortItem> items;
  for (const TSortKey& k : keys) items.append({m_fields.at(k.Column).Name, k.Descending});
  // The text is rebuilt from the keys so that SortText stays in step with them.
  m_sortText = TSortText::Format(items);
  BeginChange();
  m_sort = keys;
  RebuildView();
  EndChange();
  First();
}

void TDataTable::SetSortText(const QString& text) {
  QVector<TSortKey> keys;
  // Every name is resolved before anything changes, so an unknown field throws and leaves the sort
  // as it was.
  for (const TSortItem& item : TSortText::Parse(text)) {
    const int c = FieldIndex(item.FieldName);
    if (c < 0) throw EYlError(QStringLiteral("找不到字段 '%1'").arg(item.FieldName));
    keys.append({c, item.Descending});
  }
  SetSort(keys);
  // Replaces the formatted text with the caller's own text; an empty key list leaves it empty.
  m_sortText = keys.isEmpty() ? QString() : text;
}

void TDataTable::RebuildView() {
  m_view.clear();
  m_view.reserve(m_rows.RowCount());
  // Rows are filtered in storage order, then sorted if there are keys.
  for (int i = 0; i < m_rows.RowCount(); ++i)
    if (!m_filter || m_filter(*this, i)) m_view.append(i);
  if (!m_sort.isEmpty()) SortView();
  // The old cursor index is clamped into the new view: 7 on a 5-row view becomes 4, and -1 on a
  // non-empty view becomes 0.
  m_current = m_view.isEmpty() ? -1 : std::clamp(m_current, 0, int(m_view.size()) - 1);
}

// Sorting compares precomputed keys: numbers and date-times as numbers, texts by collation
// sort keys (computed once per row instead of once per comparison), so 100,000 rows sort in a
// few tens of milliseconds. Nulls come first, ties keep the storage order.
void TDataTable::SortView() {
  // One entry per sort key, indexed by view position. Only the vector that matches Kind is filled.
  struct TColumnKeys {
    bool Descending;
    int Kind;  // 0 number, 1 collated text, 2 bytes
    std::vector<char> Null;
    std::vector<double> Number;
    std::vector<QCollatorSortKey> Text;
    std::vector<QByteArray> Bytes;
  };
  const int n = m_view.size();
  std::vector<TColumnKeys> columns;
  columns.reserve(m_sort.size());
  for (const TSortKey& k : m_sort) {
    TColumnKeys keys;
    keys.Descending = k.Descending;
    keys.Null.resize(n);
    const TFieldKind kind = m_fields.at(k.Column).Kind;
    switch (kind) {
      case TFieldKind::Integer:
      case TFieldKind::Float:
      case TFieldKind::Boolean:
      case TFieldKind::DateTime:
        keys.Kind = 0;
        keys.Number.resize(n);
        break;
      case TFieldKind::Blob:
        keys.Kind = 2;
        keys.Bytes.resize(n);
        break;
      default:
        keys.Kind = 1;
        // Text keys are appended rather than assigned by index, so the loop below must push
        // exactly one key for every row.
        keys.Text.reserve(n);
        break;
    }
    const QCollator& collator = TextCollator();
    for (int i = 0; i < n; ++i) {
      const QVariant v = m_rows.Value(m_view.at(i), k.Column);
      bool isNull = v.isNull();
      switch (keys.Kind) {
        case 0:
          if (isNull) break;
          if (kind == TFieldKind::DateTime) {
            // A date that yields no key counts as null for this sort.
            const std::optional<qint64> d = FieldText::DateKey(v);
            if (d)
              keys.Number[i] = double(*d);
            else
              isNull = true;
          } else {
            keys.Number[i] = v.toDouble();
          }
          break;
        case 1:
          // Nulls also push a key (for the empty text) so that Text[i] stays aligned with row i.
          keys.Text.push_back(collator.sortKey(isNull ? QString() : v.toString()));
          break;
        default:
          if (!isNull) keys.Bytes[i] = v.toByteArray();
          break;
      }
      keys.Null[i] = isNull;
    }
    columns.push_back(std::move(keys));
  }

  std::vector<int> order(n);
  for (int i = 0; i < n; ++i) order[i] = i;
  // Sorts view positions, not storage indices; stable_sort keeps equal rows in their filtered
  // storage order.
  std::stable_sort(order.begin(), order.end(), [&columns](int a, int b) {
    for (const TColumnKeys& k : columns) {
      int c;
      if (k.Null[a] || k.Null[b]) {
        // Nulls rank lowest, so flipping a descending key also moves its nulls to the end.
        c = k.Null[a] == k.Null[b] ? 0 : (k.Null[a] ? -1 : 1);
      } else if (k.Kind == 0) {
        const double x = k.Number[a], y = k.Number[b];
        c = x < y ? -1 : (x > y ? 1 : 0);
      } else if (k.Kind == 1) {
        c = k.Text[a].compare(k.Text[b]);
      } else {
        c = k.Bytes[a].compare(k.Bytes[b]);
      }
      // The first key that differs decides the order; Descending reverses only that key's result.
      if (c != 0) return k.Descending ? c > 0 : c < 0;
    }
    return false;
  });
  QVector<int> sorted(n);
  // Positions are mapped back to storage indices to form the new view.
  for (int i = 0; i < n; ++i) sorted[i] = m_view.at(order[i]);
  m_view = std::move(sorted);
}

void TDataTable::BeginChange() {
  // While controls are disabled no reset is sent, since EnableControls ends the single pending
  // one.
  if (!ControlsDisabled()) beginResetModel();
}

void TDataTable::EndChange() {
  if (!ControlsDisabled()) endResetModel();
}

void TDataTable::DisableControls() {
  // Calls nest: only the first begins a model reset.
  if (m_controlsLock++ == 0) beginResetModel();
}

void TDataTable::EnableControls() {
  // An unmatched enable is ignored, so the counter never goes below zero.
  if (m_controlsLock == 0) return;
  if (--m_controlsLock == 0) {
    endResetModel();
    // After the final reset, views learn the current row again.
    emit CurrentChanged(m_current);
  }
}

int TDataTable::rowCount(const QModelIndex& parent) const {
  // A flat table: any valid parent has no children.
  return parent.isValid() ? 0 : m_view.size();
}

int TDataTable::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : m_fields.size();
}

QVariant TDataTable::data(const QModelIndex& idx, int role) const {
  if (!idx.isValid() || idx.row() >= m_view.size() || idx.column() >= m_fields.size()) return {};
  const QVariant v = m_rows.Value(m_view.at(idx.row()), idx.column());
  const TFieldKind kind = m_fields.at(idx.column()).Kind;
  switch (role) {
    case Qt::DisplayRole:
      // Non-null money floats get two-decimal text here; other values are scaled by ShownScale and
      // then formatted by kind.
      if (kind == TFieldKind::Float && m_fields.at(idx.column()).Money && !v.isNull() && v.isValid())
        return MoneyText(v.toDouble());
      return DisplayText(ShownValue(v, m_fields.at(idx.column())), kind);
    case Qt::CheckStateRole:
      if (kind != TFieldKind::Boolean) return {};
      // The check state is an int, as Qt's views expect.
      return int(v.toBool() ? Qt::Checked : Qt::Unchecked);
    case Qt::EditRole:
      return kind == TFieldKind::DateTime ? QVariant(ToDateTime(v)) : v;
    case Qt::TextAlignmentRole:
      if (kind == TFieldKind::Integer || kind == TFieldKind::Float)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
      return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    default:
      return {};
  }
}

Qt::ItemFlags TDataTable::flags(const QModelIndex& idx) const {
  if (!idx.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
  // Blob columns are the only ones that cannot be edited.
  if (idx.column() < m_fields.size() && m_fields.at(idx.column()).Kind != TFieldKind::Blob)
    f |= Qt::ItemIsEditable;
  return f;
}

bool TDataTable::setData(const QModelIndex& idx, const QVariant& value, int role) {
  if (role != Qt::EditRole || !idx.isValid() || idx.row() >= m_view.size() || idx.column() >= m_fields.size())
    return false;
  QVariant v = value;
  // String input is parsed by the column's kind, and text that will not parse is refused without
  // touching the row; other variants pass straight on to Normalized.
  if (value.typeId() == QMetaType::QString &&
      !ParseText(m_fields.at(idx.column()).Kind, value.toString(), &v))
    return false;
  // Moves the cursor to the edited row, then edits, writes and posts at once.
  SetRecNo(idx.row());
  Edit();
  SetCurrentCell(idx.column(), Normalized(idx.column(), v));
  Post();
  return true;
}

QVariant TDataTable::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  // Vertical headers number the rows from 1; column headers show the caption, or the name when the
  // caption is empty.
  if (orientation == Qt::Vertical) return section + 1;
  if (section < 0 || section >= m_fields.size()) return {};
  const TFieldDef& f = m_fields.at(section);
  return f.Caption.isEmpty() ? f.Name : f.Caption;
}
