#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <QVector>
#include <functional>
#include <type_traits>
#include <vector>

#include "data/eylerror.h"
#include "data/nullable.h"
#include "data/recordconventions.h"
#include "data/tdatatable.h"
#include "data/tdbparameter.h"
#include "data/tmoney.h"

// Moving nullable columns between a record set's row and a record. A record keeps a nullable
// number or date as a QVariant: invalid means null, so an empty value stays empty from screen
// to database and back.

// Null stays null; any stored number comes back as an int.
inline QVariant NullableInt(const TField& f) {
  return f.IsNull() ? QVariant() : QVariant(f.AsInteger());
}

// Null stays null; any stored number comes back as a double.
inline QVariant NullableFloat(const TField& f) {
  return f.IsNull() ? QVariant() : QVariant(f.AsFloat());
}

// Null stays null; a stored date comes back as a QDateTime.
inline QVariant NullableDate(const TField& f) {
  return f.IsNull() ? QVariant() : QVariant(f.AsDateTime());
}

// The one description of a record's columns: written once per record type, it declares the
// record set's columns, loads a record from the current row, stores a record into it and gives
// the bound parameters of the table's insert and update.
//
// The member's type picks the conversion:
//   int       a key or a plain integer: null reads as 0;
//   QString   text: null reads as "";
//   double    a plain number: null reads as 0;
//   bool      a flag: null reads as false;
//   QVariant  a nullable value of the column's kind (integer, real or date): null stays null
//             from row to record to parameter and back;
//   TCents    an amount: a stored double rounded to cents, null stays null.
// An optional conversion hook maps the member's value to what the row and the statement take (a
// floor number typed as text is stored as a whole number).

enum class TColumnUse {
  Key,     // the table's key: loaded and stored; the save binds it itself
  Stored,  // a column of the table: loaded, stored and bound
  Joined,  // read from a join of the list statement: loaded and stored, never bound
};

template <class R>
struct TColumnDesc {
  TFieldDef Def;
  TColumnUse Use = TColumnUse::Stored;
  QString Param;            // the bound parameter's name: the column's own name unless given
  bool InsertOnly = false;  // written by the insert only (a code, the maker, the making time)
  std::function<void(const TField&, R&)> Load;
  std::function<void(const QVariant&, R&)> LoadCell;  // from a cell of an in-memory table
  std::function<QVariant(const R&)> Value;            // what the row and the statement take
  std::function<void(R&)> Clear;                      // the member's empty value (0, "", null)

  TColumnDesc& Width(int pixels) {
    Def.DisplayWidth = pixels;
    return *this;
  }
  TColumnDesc& Hidden() {
    Def.Visible = false;
    return *this;
  }
  // An amount of money: shown with two decimals.
  TColumnDesc& Money() {
    Def.Money = true;
    return *this;
  }
  // A fraction shown in percent by grids and exports (stored as it is).
  TColumnDesc& Percent() {
    Def.ShownScale = 100;
    return *this;
  }
  TColumnDesc& Joined() {
    Use = TColumnUse::Joined;
    return *this;
  }
  // A stored column that the first save writes and later updates leave as stored.
  TColumnDesc& Insert() {
    InsertOnly = true;
    return *this;
  }
  // The statement names this column's parameter differently from the result column (a list
  // that reads the room key as "RoomId2" writes it as ":RoomId").
  TColumnDesc& BindAs(const QString& name) {
    Param = name;
    return *this;
  }
  // Maps the member's value before it reaches the row or a statement; it may raise EYlError to
  // refuse a value, which then stops the save before any statement runs.
  TColumnDesc& Convert(std::function<QVariant(const QVariant&)> hook) {
    Value = [value = std::move(Value), hook = std::move(hook)](const R& r) { return hook(value(r)); };
    return *this;
  }
};

template <class R>
class TRecordDesc {
 public:
  // A description whose statements are written out by hand (tests, or no table at all).
  explicit TRecordDesc(TTableStatements statements = {}) : m_statements(std::move(statements)) {}
  // A description of table: its insert, update and delete are generated from the stored columns
  // the first time they are asked for.
  explicit TRecordDesc(const QString& table) { m_statements.Table = table; }
  explicit TRecordDesc(const char* table) : TRecordDesc(QString::fromLatin1(table)) {}

  // A condition the update and the delete must meet besides the key, such as
  // "Billman=:Billman and CheckTime is null"; its parameters are bound by the caller. A guarded
  // write that finds no row reports false, and the caller says why.
  void Guard(const QString& condition) { m_guard = condition; }
  const QString& GuardCondition() const { return m_guard; }

  // Column builders, in the order the set declares its columns (the grid's column order).
  template <class B>
  TColumnDesc<R>& Key(int B::*member, const QString& name = QStringLiteral("Id")) {
    static_assert(std::is_base_of_v<B, R>);
    m_key = static_cast<int R::*>(member);
    TColumnDesc<R>& c = Add(member, TFieldKind::Integer, name, -1, QString()).Hidden();
    c.Use = TColumnUse::Key;
    m_statements.Key = name;
    return c;
  }
  template <class M, class B>
  TColumnDesc<R>& Int(M B::*member, const QString& name, const QString& caption = QString()) {
    return Add(member, TFieldKind::Integer, name, -1, caption);
  }
  template <class M, class B>
  TColumnDesc<R>& Real(M B::*member, const QString& name, const QString& caption = QString()) {
    return Add(member, TFieldKind::Float, name, -1, caption);
  }
  template <class M, class B>
  TColumnDesc<R>& Date(M B::*member, const QString& name, const QString& caption = QString()) {
    return Add(member, TFieldKind::DateTime, name, -1, caption);
  }
  template <class M, class B>
  TColumnDesc<R>& Text(M B::*member, const QString& name, int size, const QString& caption = QString()) {
    return Add(member, TFieldKind::WideText, name, size, caption);
  }
  template <class M, class B>
  TColumnDesc<R>& Memo(M B::*member, const QString& name, const QString& caption = QString()) {
    return Add(member, TFieldKind::Memo, name, -1, caption);
  }

  // Saved records are located in a list by this column (the key unless given): room-first lists
  // find a record's row by its room.
  void LocateBy(const QString& column) { m_locateBy = column; }
  // A deleted record keeps its list row with its own columns cleared (room-first lists keep the
  // room); by default the row is removed.
  void KeepRowOnDelete() { m_keepRow = true; }
  // The database numbers the key of a new row (an auto-increment column): the insert leaves it out.
  void KeyByDatabase() { m_keyByDatabase = true; }

  const std::vector<TColumnDesc<R>>& Columns() const { return m_columns; }
  // The statements of the table: as written by hand, or generated once from the columns.
  const TTableStatements& Statements() const {
    if (m_statements.Table.isEmpty() || !m_statements.InsertSql.isEmpty()) return m_statements;
    return m_made.Get([this] { return MakeStatements(); });
  }
  const QString& Table() const { return m_statements.Table; }
  // The statements with one more stored column that the caller binds itself (the link of a line
  // whose record does not hold its master's key); generated on each call.
  TTableStatements StatementsWith(const QString& column) const { return MakeStatements(column); }
  bool Stores(const QString& column) const {
    const int i = ColumnIndex(column);
    return i >= 0 && m_columns[i].Use == TColumnUse::Stored;
  }
  int& KeyOf(R& r) const { return r.*m_key; }
  const QString& KeyColumn() const { return m_statements.Key; }
  QString LocateColumn() const { return m_locateBy.isEmpty() ? KeyColumn() : m_locateBy; }
  bool KeepsRowOnDelete() const { return m_keepRow; }

  // The value a list row is located by after a save.
  QVariant LocateValue(const R& r) const {
    const QString column = LocateColumn();
    for (const TColumnDesc<R>& c : m_columns)
      if (c.Def.Name.compare(column, Qt::CaseInsensitive) == 0) return c.Value(r);
    return {};
  }

  // Declares every column on the table, keeping the table's default width where none is given.
  void Declare(TDataTable& table, int defaultWidth) const {
    for (const TColumnDesc<R>& c : m_columns) {
      TFieldDef def = c.Def;
      if (def.DisplayWidth == 0) def.DisplayWidth = defaultWidth;
      table.AddFieldDef(def);
    }
  }

  // The table's columns from first: the current row into a record, or a record into the current
  // row (which the caller has put in edit or insert state).
  void Load(TDataTable& table, R& r, int first = 0) const {
    for (int i = 0; i < int(m_columns.size()); ++i) m_columns[i].Load(table.Fields(first + i), r);
  }
  void Store(TDataTable& table, const R& r, int first = 0) const {
    for (int i = 0; i < int(m_columns.size()); ++i) table.Fields(first + i).SetValue(m_columns[i].Value(r));
  }

  // The bound parameters of the insert: every stored column, without the key.
  TDBParameters Params(const R& r) const { return Bind(r, true); }
  // The bound parameters of the update: the stored columns the insert alone does not write,
  // without the key and the guard's parameters.
  TDBParameters UpdateParams(const R& r) const { return Bind(r, false); }
  TDBParameters ParamsFor(const R& r, bool isNew) const { return Bind(r, isNew); }

  // The current row of a result that names the columns (a join read by a document's own
  // statement) into a record; a column the result lacks leaves its member as it is.
  void LoadByName(TDataTable& table, R& r) const {
    for (const TColumnDesc<R>& c : m_columns) {
      const int i = table.FieldIndex(c.Def.Name);
      if (i >= 0) c.Load(table.Fields(i), r);
    }
  }
  // Every row of such a result as records, in order.
  QVector<R> LoadAll(TDataTable& table) const {
    QVector<R> out;
    out.reserve(table.RecordCount());
    for (table.First(); !table.Eof(); table.Next()) {
      R r;
      LoadByName(table, r);
      out.append(std::move(r));
    }
    return out;
  }
  // A record as the cells of an in-memory row, in column order (null as an invalid value), and
  // such a row back into a record.
  QVector<QVariant> ToRow(const R& r) const {
    QVector<QVariant> row;
    row.reserve(int(m_columns.size()));
    for (const TColumnDesc<R>& c : m_columns) row.append(c.Value(r));
    return row;
  }
  R FromRow(const QVector<QVariant>& row) const {
    R r;
    for (int i = 0; i < int(m_columns.size()) && i < row.size(); ++i) m_columns[i].LoadCell(row.at(i), r);
    return r;
  }
  // The position of a declared column, for a set that addresses its cells; -1 when not declared.
  int ColumnIndex(const QString& name) const {
    for (int i = 0; i < int(m_columns.size()); ++i)
      if (m_columns[i].Def.Name.compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
  }

  // Empties the record's own columns and its key; joined columns and the locate column stay.
  void ClearOwnColumns(R& r) const {
    const QString keep = LocateColumn();
    for (const TColumnDesc<R>& c : m_columns)
      if (c.Use != TColumnUse::Joined && c.Def.Name.compare(keep, Qt::CaseInsensitive) != 0) c.Clear(r);
  }

  // Insert (key 0 or less, key max+1) or update by key; see SaveTableRecord. guard binds the
  // parameters of the guard's condition on an update.
  bool Save(R& r, const TDBParameters& guard = {}) const {
    const bool isNew = KeyOf(r) <= 0;
    TDBParameters params = Bind(r, isNew);
    if (!isNew) params += guard;
    return SaveTableRecord(Statements(), params, KeyOf(r));
  }
  // True when exactly one row was deleted (and the guard held).
  bool Delete(int key, const TDBParameters& guard = {}) const {
    return DeleteTableRecord(Statements(), key, guard);
  }

 private:
  TDBParameters Bind(const R& r, bool isNew) const {
    TDBParameters params;
    params.reserve(int(m_columns.size()));
    for (const TColumnDesc<R>& c : m_columns)
      if (c.Use == TColumnUse::Stored && (isNew || !c.InsertOnly))
        params.append(MakeParam(c.Param, c.Value(r)));
    return params;
  }

  TTableStatements MakeStatements(const QString& boundByCaller = QString()) const {
    TTableStatements s = m_statements;
    QStringList insertColumns, insertValues, sets;
    if (!boundByCaller.isEmpty()) {
      insertColumns << SqlColumnName(boundByCaller);
      insertValues << u':' + boundByCaller;
      sets << SqlColumnName(boundByCaller) + QStringLiteral("=:") + boundByCaller;
    }
    for (const TColumnDesc<R>& c : m_columns) {
      if (c.Use != TColumnUse::Stored) continue;
      insertColumns << SqlColumnName(c.Param);
      insertValues << u':' + c.Param;
      if (!c.InsertOnly) sets << SqlColumnName(c.Param) + QStringLiteral("=:") + c.Param;
    }
    GenerateTableStatements(s, insertColumns, insertValues, sets, m_guard);
    if (m_keyByDatabase) {
      s.InsertSql = QStringLiteral("insert into %1(%2)values(%3)")
                        .arg(SqlColumnName(s.Table), insertColumns.join(QStringLiteral(", ")),
                             insertValues.join(QStringLiteral(", ")));
    }
    return s;
  }

  template <class M, class B>
  TColumnDesc<R>& Add(M B::*member, TFieldKind kind, const QString& name, int size, const QString& caption) {
    static_assert(std::is_base_of_v<B, R>, "the member belongs to another record");
    M R::*m = static_cast<M R::*>(member);
    TColumnDesc<R> c;
    c.Def.Name = name;
    c.Def.Kind = kind;
    c.Def.Size = size;
    c.Def.Caption = caption;
    c.Param = name;
    c.Load = [m, kind](const TField& f, R& r) { r.*m = Read<M>(kind, f); };
    c.LoadCell = [m, kind](const QVariant& v, R& r) { r.*m = ReadCell<M>(kind, v); };
    c.Value = [m](const R& r) { return Bound(r.*m); };
    c.Clear = [m](R& r) { r.*m = M(); };
    m_columns.push_back(std::move(c));
    return m_columns.back();
  }

  // A field's value as the member holds it; a nullable member takes the column's declared kind,
  // whatever kind the driver gave a result column.
  template <class M>
  static M Read(TFieldKind kind, const TField& f) {
    if constexpr (std::is_same_v<M, int>) {
      return f.AsInteger();
    } else if constexpr (std::is_same_v<M, QString>) {
      return f.AsString();
    } else if constexpr (std::is_same_v<M, double>) {
      return f.AsFloat();
    } else if constexpr (std::is_same_v<M, bool>) {
      return f.AsBoolean();
    } else if constexpr (std::is_same_v<M, TCents>) {
      return f.IsNull() ? TCents() : TCents::FromDouble(f.AsFloat());
    } else if constexpr (std::is_same_v<M, QVariant>) {
      switch (kind) {
        case TFieldKind::Integer:
          return NullableInt(f);
        case TFieldKind::Float:
          return NullableFloat(f);
        case TFieldKind::DateTime:
          return NullableDate(f);
        default:
          return f.Value();
      }
    } else {
      static_assert(sizeof(M) == 0, "no conversion for this member type");
    }
  }

  // A cell's value as the member holds it, with the conversions Read makes from a field.
  template <class M>
  static M ReadCell(TFieldKind kind, const QVariant& v) {
    if constexpr (std::is_same_v<M, int>) {
      return v.toInt();
    } else if constexpr (std::is_same_v<M, QString>) {
      return v.toString();
    } else if constexpr (std::is_same_v<M, double>) {
      return v.toDouble();
    } else if constexpr (std::is_same_v<M, bool>) {
      return v.toBool();
    } else if constexpr (std::is_same_v<M, TCents>) {
      return TCents::FromVariant(v);
    } else if constexpr (std::is_same_v<M, QVariant>) {
      if (!v.isValid() || v.isNull()) return QVariant();
      switch (kind) {
        case TFieldKind::Integer:
          return v.toInt();
        case TFieldKind::Float:
          return v.toDouble();
        case TFieldKind::DateTime: {
          const QDateTime dt = TDataTable::ToDateTime(v);
          return dt.isValid() ? QVariant(dt) : QVariant();
        }
        default:
          return v;
      }
    } else {
      static_assert(sizeof(M) == 0, "no conversion for this member type");
    }
  }

  template <class M>
  static QVariant Bound(const M& v) {
    if constexpr (std::is_same_v<M, QVariant>)
      return NullParam(v);
    else if constexpr (std::is_same_v<M, TCents>)
      return v.ToVariant();
    else
      return QVariant(v);
  }

  std::vector<TColumnDesc<R>> m_columns;
  TTableStatements m_statements;
  QString m_guard;
  bool m_keyByDatabase = false;
  TMadeStatements m_made;
  int R::*m_key = nullptr;
  QString m_locateBy;
  bool m_keepRow = false;
};

// The statements of a document whose master and lines are both described over their tables: the
// master's insert, update (with its guard) and delete, the lines' insert and update, linked to the
// master by the lines' link column. A document keeps them in a static: they are made once.
template <class R, class L>
TDocumentStatements DescribedDocument(const TRecordDesc<R>& master, const TRecordDesc<L>& line,
                                      const QString& linkColumn) {
  TDocumentStatements d;
  const TTableStatements& m = master.Statements();
  const TTableStatements l = line.Stores(linkColumn) ? line.Statements() : line.StatementsWith(linkColumn);
  d.MasterTable = m.Table;
  d.MasterInsert = m.InsertSql;
  d.MasterUpdate = m.UpdateSql;
  if (!master.GuardCondition().isEmpty()) d.MasterDelete = m.DeleteSql;
  d.DetailTable = l.Table;
  d.DetailKey = l.Key;
  d.LinkColumn = linkColumn;
  d.DetailInsert = l.InsertSql;
  d.DetailUpdate = l.UpdateSql;
  return d;
}

// The binding of a document whose master and lines are both described: the master's stored
// columns (an update leaves out those the insert alone writes), and per line its stored columns
// without the link column (the save binds the master key there). prepare runs first on every
// attempt, to set what depends on the first save (a document code, the making time) on the
// record; extra then adds parameters the description does not hold (a guard's). The binding
// refers to the record and its lines: keep them alive while it is used.
template <class R, class L>
TDocumentBinding BindDocument(const TDocumentStatements& doc, const TRecordDesc<R>& master, R& record,
                              const TRecordDesc<L>& line, QVector<L>& lines,
                              std::function<void(TDBParameters&, bool isNew)> extra = {},
                              std::function<void(bool isNew)> prepare = {}) {
  TDocumentBinding b;
  b.MasterKey = &master.KeyOf(record);
  b.MasterParams = [&master, &record, extra = std::move(extra), prepare = std::move(prepare)](bool isNew) {
    if (prepare) prepare(isNew);
    TDBParameters p = master.ParamsFor(record, isNew);
    if (extra) extra(p, isNew);
    return p;
  };
  b.LineCount = int(lines.size());
  b.LineKey = [&line, &lines](int i) -> int& { return line.KeyOf(lines[i]); };
  b.LineParams = [&line, &lines, link = doc.LinkColumn](int i) {
    TDBParameters p = line.Params(lines.at(i));
    p.removeIf([&link](const TDBParameter& x) { return x.Name.compare(link, Qt::CaseInsensitive) == 0; });
    return p;
  };
  return b;
}
