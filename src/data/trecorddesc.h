#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <QVector>
#include <functional>
#include <type_traits>
#include <vector>

#include "data/eylerror.h"
#include "data/recordconventions.h"
#include "data/tdatatable.h"
#include "data/tdbparameter.h"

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

// The bound value of a nullable field: an invalid or null variant binds SQL null.
inline QVariant NullParam(const QVariant& v) {
  return v.isValid() && !v.isNull() ? v : QVariant();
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
//             from row to record to parameter and back.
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
  QString Param;  // the bound parameter's name: the column's own name unless given
  std::function<void(const TField&, R&)> Load;
  std::function<QVariant(const R&)> Value;  // what the row and the statement take
  std::function<void(R&)> Clear;            // the member's empty value (0, "", null)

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
  explicit TRecordDesc(TTableStatements statements = {}) : m_statements(std::move(statements)) {}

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

  const std::vector<TColumnDesc<R>>& Columns() const { return m_columns; }
  const TTableStatements& Statements() const { return m_statements; }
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

  // The bound parameters of the insert and the update: every stored column, without the key.
  TDBParameters Params(const R& r) const {
    TDBParameters params;
    params.reserve(int(m_columns.size()));
    for (const TColumnDesc<R>& c : m_columns)
      if (c.Use == TColumnUse::Stored) params.append(MakeParam(c.Param, c.Value(r)));
    return params;
  }

  // Empties the record's own columns and its key; joined columns and the locate column stay.
  void ClearOwnColumns(R& r) const {
    const QString keep = LocateColumn();
    for (const TColumnDesc<R>& c : m_columns)
      if (c.Use != TColumnUse::Joined && c.Def.Name.compare(keep, Qt::CaseInsensitive) != 0) c.Clear(r);
  }

  // Insert (key 0 or less, key max+1) or update by key; see SaveTableRecord.
  bool Save(R& r) const { return SaveTableRecord(m_statements, Params(r), KeyOf(r)); }
  bool Delete(int key) const { return DeleteTableRecord(m_statements, key); }

 private:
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
    c.Load = [m](const TField& f, R& r) { r.*m = Read<M>(f); };
    c.Value = [m](const R& r) { return Bound(r.*m); };
    c.Clear = [m](R& r) { r.*m = M(); };
    m_columns.push_back(std::move(c));
    return m_columns.back();
  }

  template <class M>
  static M Read(const TField& f) {
    if constexpr (std::is_same_v<M, int>) {
      return f.AsInteger();
    } else if constexpr (std::is_same_v<M, QString>) {
      return f.AsString();
    } else if constexpr (std::is_same_v<M, double>) {
      return f.AsFloat();
    } else if constexpr (std::is_same_v<M, bool>) {
      return f.AsBoolean();
    } else if constexpr (std::is_same_v<M, QVariant>) {
      switch (f.Def().Kind) {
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

  template <class M>
  static QVariant Bound(const M& v) {
    if constexpr (std::is_same_v<M, QVariant>)
      return NullParam(v);
    else
      return QVariant(v);
  }

  std::vector<TColumnDesc<R>> m_columns;
  TTableStatements m_statements;
  int R::*m_key = nullptr;
  QString m_locateBy;
  bool m_keepRow = false;
};

// The binding of a document whose master and lines are both described: the master's stored
// columns, and per line its stored columns without the link column (the save binds the master
// key there). extra adds the master columns that depend on the first save (a document code,
// the making time). The binding refers to the record and its lines: keep them alive while it is
// used.
template <class R, class L>
TDocumentBinding BindDocument(const TDocumentStatements& doc, const TRecordDesc<R>& master, R& record,
                              const TRecordDesc<L>& line, QVector<L>& lines,
                              std::function<void(TDBParameters&, bool isNew)> extra = {}) {
  TDocumentBinding b;
  b.MasterKey = &master.KeyOf(record);
  b.MasterParams = [&master, &record, extra = std::move(extra)](bool isNew) {
    TDBParameters p = master.Params(record);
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
