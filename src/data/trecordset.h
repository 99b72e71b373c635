#pragma once

#include <atomic>
#include <functional>

#include "data/tdatatable.h"
#include "data/tdbparameter.h"

class TDatabase;

// Fills the calculated columns of a row just read (values in declared column order). It may run
// on a worker thread: it reads only what it captured when it was made.
using TRowCalc = std::function<void(QVector<QVariant>& row)>;

// What reading a result needs, copied from a record set so that the read can run on another
// thread without touching the set.
struct TReadPlan {
  QString Sql;
  TDBParameters Params;
  QVector<TFieldDef> Declared;  // empty: the result's own columns are taken
  TRowCalc Calc;
  int DefaultWidth = 0;
};

// The rows a read brought, or why it brought none.
struct TRowsRead {
  TTableRows Rows;
  QVector<TFieldDef> Fields;  // the result's columns, when none were declared
  QString Error;
  bool Cancelled = false;
};

// A named-column result of one SQL text, held as a local copy for grids and edit forms. The
// copy is never written back: writes are explicit statements through TheDatabase, after which
// the caller patches the copy.
//
// Descendants declare their columns in their constructors with AddField. Opening binds the
// declared columns to the result's columns by name; a declared column the result lacks fails
// the open. A holder without declared columns takes the result's columns as they come.
class TRecordSet : public TDataTable {
  Q_OBJECT

 public:
  explicit TRecordSet(QObject* owner = nullptr);

  TFieldDef& AddField(TFieldKind kind, const QString& name, int size, bool visible, const QString& caption);

  // Answers the number of records, or -1 after a failure: the "SQL语句错误" box has been shown
  // and the set stays closed, so reading a field then raises and abandons the caller's action.
  int Open(const QString& sql, const TDBParameters& params = {});

  // Reading in parts, for a read on a worker thread: ReadPlan is taken in the set's thread, ReadRows
  // runs anywhere on a connection of that thread (it stops early, Cancelled, once cancel turns
  // true, and counts the rows read into progress), and Adopt, back in the set's thread, opens the
  // set with the rows exactly as Open would (a failure shows the "SQL语句错误" box and answers -1).
  TReadPlan ReadPlan(const QString& sql, const TDBParameters& params) const;
  static TRowsRead ReadRows(TDatabase& db, const TReadPlan& plan, const std::atomic<bool>* cancel = nullptr,
                            std::atomic<int>* progress = nullptr);
  int Adopt(TRowsRead&& read, const QString& sql, const TDBParameters& params);
  void Refresh();
  const QString& SqlText() const { return m_sqlText; }
  TDataTable* DataSet() { return this; }

  // The column's text values of all records, first to last, joined by separator.
  QString JoinColumn(const QString& field, const QString& separator);
  void DeleteCurrent();
  void DeleteAll();

 protected:
  virtual int DefaultDisplayWidth() const { return 0; }
  // The calculation of the calculated columns for the next read (made when the read starts); the
  // default calculates nothing.
  virtual TRowCalc RowCalculator() const { return {}; }

 private:
  QString m_sqlText;
  TDBParameters m_params;
  bool m_autoColumns = false;  // columns were taken from the last result, not declared
};
