/*
 * Runs a statement and turns its result into the table's rows and columns. Open chains three
 * steps: ReadPlan snapshots the SQL, the declared columns and the row calculation; ReadRows
 * executes it, maps columns by name, shapes each value, fills calculated columns and collects
 * rows; Adopt installs those rows or shows the error. A set with no declared columns takes the
 * result's own columns and marks them automatic, so the next Adopt drops them and takes the new
 * result's columns.
 */
#include "data/trecordset.h"

#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

#include "data/messageservice.h"
#include "data/tdatabase.h"

namespace {

TFieldKind KindOf(QMetaType type) {
  switch (type.id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
      return TFieldKind::Integer;
    case QMetaType::Double:
    case QMetaType::Float:
      return TFieldKind::Float;
    case QMetaType::Bool:
      return TFieldKind::Boolean;
    case QMetaType::QDate:
    case QMetaType::QDateTime:
      return TFieldKind::DateTime;
    case QMetaType::QByteArray:
      return TFieldKind::Blob;
    default:
      // Every type not listed above, QString among them, is treated as wide text.
      return TFieldKind::WideText;
  }
}

}  // namespace

TRecordSet::TRecordSet(QObject* owner) : TDataTable(owner) {}

TFieldDef& TRecordSet::AddField(TFieldKind kind, const QString& name, int size, bool visible,
                                const QString& caption) {
  TFieldDef def;
  def.Kind = kind;
  def.Name = name;
  // Any negative size is normalised to -1, which means unsized: TRowShape truncates only columns
  // whose size is 0 or more.
  def.Size = size >= 0 ? size : -1;
  def.Visible = visible;
  def.Caption = caption;
  // Each field added here gets this set's default width, for example 75 in TQuerySet.
  def.DisplayWidth = DefaultDisplayWidth();
  return AddFieldDef(def);
}

int TRecordSet::Open(const QString& sql, const TDBParameters& params) {
  TRowsRead read = ReadRows(TheDatabase(), ReadPlan(sql, params));
  return Adopt(std::move(read), sql, params);
}

TReadPlan TRecordSet::ReadPlan(const QString& sql, const TDBParameters& params) const {
  TReadPlan plan;
  plan.Sql = sql;
  plan.Params = params;
  // Automatic columns are not passed as declared, so the next read takes the result's columns
  // afresh.
  if (!m_autoColumns)
    for (int c = 0; c < FieldCount(); ++c) plan.Declared.append(FieldDef(c));
  // The calculator is built here, in the set's thread, and only for declared columns, because it
  // works in declared column order.
  plan.Calc = plan.Declared.isEmpty() ? TRowCalc() : RowCalculator();
  plan.DefaultWidth = DefaultDisplayWidth();
  return plan;
}

namespace {

// The result's columns that the declared fields read (by name), or, with none declared, every
// result column with its kind. False with error when a declared field is missing.
bool MapColumns(const QSqlRecord& rec, const TReadPlan& plan, QVector<TFieldDef>& fields, QVector<int>& map,
                QString* error) {
  // Declared columns may come in any order: declared [Name, Id] against a result of Id, Name gives
  // map [1, 0].
  if (!fields.isEmpty()) {
    map.resize(fields.size());
    for (int c = 0; c < fields.size(); ++c) {
      map[c] = rec.indexOf(fields.at(c).Name);
      if (map[c] < 0) {
        *error = QStringLiteral("找不到字段 '%1'").arg(fields.at(c).Name);
        return false;
      }
    }
    return true;
  }
  for (int i = 0; i < rec.count(); ++i) {
    TFieldDef def;
    def.Name = rec.fieldName(i);
    def.Kind = KindOf(rec.field(i).metaType());
    def.DisplayWidth = plan.DefaultWidth;
    fields.append(def);
    map.append(i);
  }
  return true;
}

// Text columns declared with a size keep at most that many characters, flags read as booleans
// whatever the engine hands back, and whole numbers in a floating-point column are held as such
// (the engines give 0 for a literal zero); every other value is kept as the driver gives it.
class TRowShape {
 public:
  explicit TRowShape(const QVector<TFieldDef>& fields) : m_fields(fields) {
    for (int c = 0; c < fields.size(); ++c) {
      const TFieldDef& f = fields.at(c);
      if ((f.Kind == TFieldKind::Text || f.Kind == TFieldKind::WideText) && f.Size >= 0)
        m_sized.append(c);
      else if (f.Kind == TFieldKind::Boolean)
        m_flags.append(c);
      else if (f.Kind == TFieldKind::Float)
        m_floats.append(c);
    }
  }

  void Apply(QVector<QVariant>& row) const {
    for (int c : m_sized) {
      QVariant& v = row[c];
      if (v.isNull()) continue;
      const int size = m_fields.at(c).Size;
      if (v.typeId() == QMetaType::QString) {
        // A QString is truncated in place. Other values are turned into text first, so 12345 in a
        // text column of size 3 becomes "123".
        QString* text = static_cast<QString*>(v.data());
        if (text->size() > size) text->truncate(size);
      } else {
        QString text = v.toString();
        if (text.size() > size) text.truncate(size);
        v = text;
      }
    }
    for (int c : m_flags)
      if (!row.at(c).isNull()) row[c] = row.at(c).toBool();
    for (int c : m_floats) {
      QVariant& v = row[c];
      if (!v.isNull() && (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int))
        v = v.toDouble();
    }
  }

 private:
  // Holds a reference to the fields, so the shape must not outlive the vector it was built from.
  const QVector<TFieldDef>& m_fields;
  QVector<int> m_sized, m_flags, m_floats;
};

}  // namespace

TRowsRead TRecordSet::ReadRows(TDatabase& db, const TReadPlan& plan, const std::atomic<bool>* cancel,
                               std::atomic<int>* progress) {
  TRowsRead out;
  const std::shared_ptr<QSqlQuery> q = db.Run(plan.Sql, plan.Params, {}, &out.Error);

  QVector<TFieldDef> fields = plan.Declared;
  QVector<int> map;  // column -> result column
  // Fields are reported only when none were declared, so Adopt installs result columns only for
  // automatic sets.
  if (out.Error.isEmpty() && MapColumns(q->record(), plan, fields, map, &out.Error) &&
      plan.Declared.isEmpty())
    out.Fields = fields;
  if (!out.Error.isEmpty()) {
    // The query may be null when Run failed, so it is finished only if it exists.
    if (q) q->finish();
    return out;
  }

  const TRowShape shape(fields);
  const int n = map.size();
  out.Rows = TTableRows(n);
  const int expected = q->size();  // -1 when the driver cannot tell before reading
  if (expected > 0) out.Rows.Reserve(expected);
  QVector<QVariant> row(n);
  int read = 0;
  while (q->next()) {
    for (int c = 0; c < n; ++c) row[c] = q->value(map.at(c));
    shape.Apply(row);
    if (plan.Calc) plan.Calc(row);
    out.Rows.AppendRow(row);
    // Progress is published and cancel checked every 256 rows, so a cancel takes effect up to 255
    // rows late.
    if ((++read & 255) == 0) {
      if (progress) progress->store(read, std::memory_order_relaxed);
      if (cancel && cancel->load(std::memory_order_relaxed)) {
        out.Cancelled = true;
        break;
      }
    }
  }
  q->finish();
  // The final store gives the exact count: 300 rows publish 256 and then 300.
  if (progress) progress->store(read, std::memory_order_relaxed);
  return out;
}

int TRecordSet::Adopt(TRowsRead&& read, const QString& sql, const TDBParameters& params) {
  // Closing first leaves the set closed when the result turns out to be an error or a cancel.
  Close();
  if (m_autoColumns) {
    ClearFields();
    m_autoColumns = false;
  }
  // The statement is kept before the result is checked, so SqlText names the last attempted
  // statement even after a failure.
  m_sqlText = sql;
  m_params = params;
  if (!read.Error.isEmpty() || read.Cancelled) {
    // A cancelled read answers -1 without a message box.
    if (!read.Cancelled)
      ShowInfo(QStringLiteral("SQL语句错误,原文如下:\r\n") + sql + QStringLiteral("\r\n\r\n错误提示:\r\n") +
               read.Error);
    return -1;
  }
  // Result columns are taken only when nothing is declared, and are marked automatic for the next
  // Adopt.
  if (FieldCount() == 0 && !read.Fields.isEmpty()) {
    m_autoColumns = true;
    for (const TFieldDef& def : read.Fields) AddFieldDef(def);
  }
  SetRows(std::move(read.Rows));
  return RecordCount();
}

void TRecordSet::Refresh() {
  if (!Active()) return;
  TControlsLock lock(*this);
  // Copies are needed because Adopt assigns m_sqlText and m_params from references that would
  // otherwise point at those same members.
  const QString sql = m_sqlText;
  const TDBParameters params = m_params;
  Open(sql, params);
}

QString TRecordSet::JoinColumn(const QString& field, const QString& separator) {
  if (!Active() || IsEmpty()) return {};
  QStringList parts;
  First();
  // Walks from the first record to Eof and leaves the cursor there. For example, "A" and "B"
  // joined by ", " give "A, B".
  while (!Eof()) {
    parts.append(FieldByName(field).AsString());
    Next();
  }
  return parts.join(separator);
}

void TRecordSet::DeleteCurrent() {
  if (Active() && !IsEmpty()) Delete();
}

void TRecordSet::DeleteAll() {
  if (!Active()) return;
  TControlsLock lock(*this);
  First();
  while (!IsEmpty()) Delete();
}
