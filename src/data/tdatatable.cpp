#include "data/tdatatable.h"

#include <QLocale>
#include <algorithm>

#include "data/eylerror.h"

namespace {

// SQLite hands dates back as text; they are kept raw in the copy and converted when read, so
// opening a large result costs no date parsing.
QDateTime ParseDateText(const QString& s) {
  if (s.isEmpty()) return {};
  static const char* const formats[] = {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm:ss.zzz", "yyyy-MM-dd",
                                        "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-ddTHH:mm:ss.zzz", "yyyy-MM-dd HH:mm"};
  for (const char* f : formats) {
    QDateTime dt = QDateTime::fromString(s, QLatin1String(f));
    if (dt.isValid()) return dt;
  }
  return QDateTime::fromString(s, Qt::ISODate);
}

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
      if (a.typeId() == QMetaType::QString && b.typeId() == QMetaType::QString)
        return QString::compare(a.toString(), b.toString());
      const QDateTime x = TDataTable::ToDateTime(a), y = TDataTable::ToDateTime(b);
      return x < y ? -1 : (x > y ? 1 : 0);
    }
    default:
      return QString::localeAwareCompare(a.toString(), b.toString());
  }
}

}  // namespace

// ---- TField --------------------------------------------------------------------------------

const TFieldDef& TField::Def() const {
  return m_table->m_fields.at(m_column);
}

bool TField::IsNull() const {
  return m_table->CurrentCellConst(m_column).isNull();
}

QVariant TField::Value() const {
  const QVariant& v = m_table->CurrentCellConst(m_column);
  if (v.isNull()) return {};
  if (Def().Kind == TFieldKind::DateTime) return TDataTable::ToDateTime(v);
  return v;
}

int TField::AsInteger() const {
  return static_cast<int>(AsLargeInt());
}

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
  if (m_table->m_state != TDataTable::TState::Edit && m_table->m_state != TDataTable::TState::Insert)
    throw EYlError(QStringLiteral("数据集不在编辑或插入状态"));
  m_table->CurrentCell(m_column) = m_table->Normalized(m_column, value);
}

// ---- TDataTable ----------------------------------------------------------------------------

TDataTable::TDataTable(QObject* parent) : QAbstractTableModel(parent) {}
TDataTable::~TDataTable() = default;

TFieldDef& TDataTable::AddFieldDef(const TFieldDef& def) {
  BeginChange();
  m_fieldIndex.insert(def.Name.toLower(), m_fields.size());
  m_fields.append(def);
  for (auto& row : m_rows) row.append(QVariant());
  EndChange();
  return m_fields.last();
}

void TDataTable::ClearFields() {
  BeginChange();
  m_fields.clear();
  m_fieldIndex.clear();
  m_rows.clear();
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
  m_rows.clear();
  m_view.clear();
  m_current = -1;
  m_bof = m_eof = true;
  m_state = TState::Inactive;
  EndChange();
  emit StateChanged();
}

void TDataTable::SetActive() {
  if (m_state == TState::Inactive) {
    m_state = TState::Browse;
    emit StateChanged();
  }
}

void TDataTable::SetRows(QVector<QVector<QVariant>>&& rows) {
  BeginChange();
  m_rows = std::move(rows);
  m_state = TState::Browse;
  RebuildView();
  EndChange();
  SetCurrent(m_view.isEmpty() ? -1 : 0, true, m_view.isEmpty());
  emit StateChanged();
}

QVariant TDataTable::Normalized(int column, const QVariant& v) const {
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
      return dt.isValid() ? QVariant(dt) : QVariant();
    }
    case TFieldKind::Text:
    case TFieldKind::WideText: {
      QString s = v.toString();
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
  const bool changed = row != m_current;
  m_current = row;
  m_bof = bof;
  m_eof = eof;
  if (changed) emit CurrentChanged(row);
}

void TDataTable::SetRecNo(int row) {
  if (m_view.isEmpty()) return SetCurrent(-1, true, true);
  row = std::clamp(row, 0, int(m_view.size()) - 1);
  SetCurrent(row, false, false);
}

void TDataTable::First() {
  SetCurrent(m_view.isEmpty() ? -1 : 0, true, m_view.isEmpty());
}

void TDataTable::Last() {
  SetCurrent(m_view.isEmpty() ? -1 : int(m_view.size()) - 1, m_view.isEmpty(), true);
}

void TDataTable::Next() {
  if (m_current + 1 < m_view.size())
    SetCurrent(m_current + 1, false, false);
  else
    m_eof = true;
}

void TDataTable::Prior() {
  if (m_current > 0)
    SetCurrent(m_current - 1, false, false);
  else
    m_bof = true;
}

bool TDataTable::Locate(const QString& field, const QVariant& value) {
  RequireActive();
  const int c = FieldIndex(field);
  if (c < 0) throw EYlError(QStringLiteral("找不到字段 '%1'").arg(field));
  const QVariant wanted = Normalized(c, value);
  for (int i = 0; i < m_view.size(); ++i) {
    if (CompareValues(m_rows.at(m_view.at(i)).at(c), wanted, m_fields.at(c).Kind) == 0) {
      SetCurrent(i, false, false);
      return true;
    }
  }
  return false;
}

QVariant& TDataTable::CurrentCell(int column) {
  if (m_current < 0) throw EYlError(QStringLiteral("数据集为空,没有当前记录"));
  return m_rows[m_view.at(m_current)][column];
}

const QVariant& TDataTable::CurrentCellConst(int column) const {
  if (m_state == TState::Inactive) RequireActive();
  static const QVariant null;
  if (m_current < 0) return null;
  return m_rows.at(m_view.at(m_current)).at(column);
}

void TDataTable::Append() {
  RequireActive();
  if (m_state == TState::Edit || m_state == TState::Insert) Post();
  const int row = m_view.size();
  if (!ControlsDisabled()) beginInsertRows(QModelIndex(), row, row);
  m_rows.append(QVector<QVariant>(m_fields.size()));
  m_view.append(m_rows.size() - 1);
  if (!ControlsDisabled()) endInsertRows();
  m_state = TState::Insert;
  SetCurrent(row, false, false);
  emit StateChanged();
}

void TDataTable::Edit() {
  RequireActive();
  if (m_state == TState::Edit || m_state == TState::Insert) return;
  if (m_current < 0) throw EYlError(QStringLiteral("数据集为空,没有当前记录"));
  m_editBackup = m_rows.at(m_view.at(m_current));
  m_state = TState::Edit;
  emit StateChanged();
}

void TDataTable::Post() {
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
    Delete();
  } else if (m_state == TState::Edit) {
    m_rows[m_view.at(m_current)] = m_editBackup;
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
  m_rows.removeAt(storage);
  m_view.removeAt(row);
  for (int& s : m_view)
    if (s > storage) --s;
  if (!ControlsDisabled()) endRemoveRows();
  m_state = TState::Browse;
  if (m_view.isEmpty())
    SetCurrent(-1, true, true);
  else {
    m_current = -1;  // force the signal: the row under the cursor is another one now
    SetCurrent(std::min(row, int(m_view.size()) - 1), false, false);
  }
}

QVariant TDataTable::Cell(int row, int column) const {
  const QVariant& v = m_rows.at(m_view.at(row)).at(column);
  if (!v.isNull() && m_fields.at(column).Kind == TFieldKind::DateTime) return ToDateTime(v);
  return v;
}

void TDataTable::SetFilter(TRowFilter filter) {
  BeginChange();
  m_filter = std::move(filter);
  RebuildView();
  EndChange();
  First();
}

void TDataTable::SetSort(const QVector<TSortKey>& keys) {
  BeginChange();
  m_sort = keys;
  RebuildView();
  EndChange();
  First();
}

void TDataTable::RebuildView() {
  m_view.clear();
  m_view.reserve(m_rows.size());
  for (int i = 0; i < m_rows.size(); ++i)
    if (!m_filter || m_filter(*this, i)) m_view.append(i);
  if (!m_sort.isEmpty()) {
    std::stable_sort(m_view.begin(), m_view.end(), [this](int a, int b) {
      for (const TSortKey& k : m_sort) {
        const int c =
            CompareValues(m_rows.at(a).at(k.Column), m_rows.at(b).at(k.Column), m_fields.at(k.Column).Kind);
        if (c != 0) return k.Descending ? c > 0 : c < 0;
      }
      return false;
    });
  }
  m_current = m_view.isEmpty() ? -1 : std::clamp(m_current, 0, int(m_view.size()) - 1);
}

void TDataTable::BeginChange() {
  if (!ControlsDisabled()) beginResetModel();
}

void TDataTable::EndChange() {
  if (!ControlsDisabled()) endResetModel();
}

void TDataTable::DisableControls() {
  if (m_controlsLock++ == 0) beginResetModel();
}

void TDataTable::EnableControls() {
  if (m_controlsLock == 0) return;
  if (--m_controlsLock == 0) {
    endResetModel();
    emit CurrentChanged(m_current);
  }
}

QDateTime TDataTable::ToDateTime(const QVariant& v) {
  if (v.isNull()) return {};
  switch (v.typeId()) {
    case QMetaType::QDateTime:
      return v.toDateTime();
    case QMetaType::QDate:
      return v.toDate().startOfDay();
    case QMetaType::QString:
      return ParseDateText(v.toString());
    default:
      return v.toDateTime();
  }
}

QString TDataTable::DisplayText(const QVariant& v, TFieldKind kind) {
  if (v.isNull()) return {};
  // Fast paths for the common stored types: every grid paint and export reads through here.
  switch (v.typeId()) {
    case QMetaType::QString:
      if (kind != TFieldKind::DateTime) return *static_cast<const QString*>(v.constData());
      break;
    case QMetaType::Int:
      if (kind != TFieldKind::Boolean) return QString::number(*static_cast<const int*>(v.constData()));
      break;
    case QMetaType::LongLong:
      if (kind != TFieldKind::Boolean) return QString::number(*static_cast<const qlonglong*>(v.constData()));
      break;
    default:
      break;
  }
  switch (kind) {
    case TFieldKind::DateTime: {
      const QDateTime dt = ToDateTime(v);
      if (!dt.isValid()) return {};
      // A date-only value shows without its midnight time, as the short date format.
      return dt.time() == QTime(0, 0) ? dt.toString(QStringLiteral("yyyy-MM-dd"))
                                      : dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    case TFieldKind::Float:
      return QString::number(v.toDouble(), 'g', 15);
    case TFieldKind::Boolean:
      return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
      return v.toString();
  }
}

int TDataTable::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : m_view.size();
}

int TDataTable::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : m_fields.size();
}

QVariant TDataTable::data(const QModelIndex& idx, int role) const {
  if (!idx.isValid() || idx.row() >= m_view.size() || idx.column() >= m_fields.size()) return {};
  const QVariant& v = m_rows.at(m_view.at(idx.row())).at(idx.column());
  const TFieldKind kind = m_fields.at(idx.column()).Kind;
  switch (role) {
    case Qt::DisplayRole:
      return DisplayText(v, kind);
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

QVariant TDataTable::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  if (orientation == Qt::Vertical) return section + 1;
  if (section < 0 || section >= m_fields.size()) return {};
  const TFieldDef& f = m_fields.at(section);
  return f.Caption.isEmpty() ? f.Name : f.Caption;
}
