#pragma once

#include "data/tdatatable.h"
#include "data/tdbparameter.h"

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
  void Refresh();
  const QString& SqlText() const { return m_sqlText; }
  TDataTable* DataSet() { return this; }

  // The column's text values of all records, first to last, joined by separator.
  QString JoinColumn(const QString& field, const QString& separator);
  void DeleteCurrent();
  void DeleteAll();

 protected:
  virtual int DefaultDisplayWidth() const { return 0; }
  // Fills the calculated columns of a row just read (values in declared column order), before
  // the rows are shown; the default calculates nothing.
  virtual void CalcFields(QVector<QVariant>& row) { Q_UNUSED(row); }

 private:
  QString m_sqlText;
  TDBParameters m_params;
  bool m_autoColumns = false;  // columns were taken from the last result, not declared
};
