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
  def.Size = size >= 0 ? size : -1;
  def.Visible = visible;
  def.Caption = caption;
  def.DisplayWidth = DefaultDisplayWidth();
  return AddFieldDef(def);
}

int TRecordSet::Open(const QString& sql, const TDBParameters& params) {
  Close();
  if (m_autoColumns) ClearFields();
  m_sqlText = sql;
  m_params = params;

  TDatabase& db = TheDatabase();
  QString error;
  const std::shared_ptr<QSqlQuery> q = db.Run(sql, params, {}, &error);

  QVector<int> map;  // declared column -> result column
  const bool declared = FieldCount() > 0;
  if (error.isEmpty()) {
    const QSqlRecord rec = q->record();
    if (declared) {
      map.resize(FieldCount());
      for (int c = 0; c < FieldCount(); ++c) {
        map[c] = rec.indexOf(FieldDef(c).Name);
        if (map[c] < 0) {
          error = QStringLiteral("找不到字段 '%1'").arg(FieldDef(c).Name);
          break;
        }
      }
    } else {
      m_autoColumns = true;
      for (int i = 0; i < rec.count(); ++i) {
        TFieldDef def;
        def.Name = rec.fieldName(i);
        def.Kind = KindOf(rec.field(i).metaType());
        def.DisplayWidth = DefaultDisplayWidth();
        AddFieldDef(def);
        map.append(i);
      }
    }
  }
  if (!error.isEmpty()) {
    if (q) q->finish();
    ShowInfo(QStringLiteral("SQL语句错误,原文如下:\r\n") + sql + QStringLiteral("\r\n\r\n错误提示:\r\n") +
             error);
    return -1;
  }

  // Text columns declared with a size keep at most that many characters and flags read as
  // booleans whatever the engine hands back; every other value is kept as the driver gives it.
  // The fix is made as each value is read, and only where it changes the value, so a large
  // result is walked once.
  QVector<int> sized, flags, texts;
  for (int c = 0; c < FieldCount(); ++c) {
    const TFieldDef& f = FieldDef(c);
    if ((f.Kind == TFieldKind::Text || f.Kind == TFieldKind::WideText) && f.Size >= 0)
      sized.append(c);
    else if (f.Kind == TFieldKind::Boolean)
      flags.append(c);
    if (f.Kind == TFieldKind::Text || f.Kind == TFieldKind::WideText || f.Kind == TFieldKind::Memo ||
        f.Kind == TFieldKind::DateTime)
      texts.append(c);
  }

  QVector<QVector<QVariant>> rows;
  const int expected = q->size();  // -1 when the driver cannot tell before reading
  if (expected > 0) rows.reserve(expected);
  const int n = map.size();
  while (q->next()) {
    QVector<QVariant> row(n);
    for (int c = 0; c < n; ++c) row[c] = q->value(map.at(c));
    for (int c : sized) {
      QVariant& v = row[c];
      if (v.typeId() == QMetaType::QString && !v.isNull() &&
          static_cast<const QString*>(v.constData())->size() <= FieldDef(c).Size)
        continue;
      v = Normalized(c, v);
    }
    for (int c : flags) row[c] = Normalized(c, row.at(c));
    // A text equal to the one above it (the community, building, fee item or dates of a run of
    // rows) shares that value instead of keeping a copy of its own: a large result holds much
    // less memory, and the copy goes back to the allocator at once.
    if (!rows.isEmpty()) {
      const QVector<QVariant>& above = rows.constLast();
      for (int c : texts) {
        QVariant& v = row[c];
        const QVariant& a = above.at(c);
        if (v.typeId() == QMetaType::QString && a.typeId() == QMetaType::QString &&
            *static_cast<const QString*>(v.constData()) == *static_cast<const QString*>(a.constData()) &&
            !v.isNull() && !a.isNull())
          v = a;
      }
    }
    if (declared) CalcFields(row);
    rows.append(std::move(row));
  }
  q->finish();
  SetRows(std::move(rows));
  return RecordCount();
}

void TRecordSet::Refresh() {
  if (!Active()) return;
  TControlsLock lock(*this);
  const QString sql = m_sqlText;
  const TDBParameters params = m_params;
  Open(sql, params);
}

QString TRecordSet::JoinColumn(const QString& field, const QString& separator) {
  if (!Active() || IsEmpty()) return {};
  QStringList parts;
  First();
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
