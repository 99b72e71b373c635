#pragma once

#include <QElapsedTimer>

#include "data/tdatatable.h"

// An in-memory table that belongs to no database: computed results (statistics) and the base of
// the filter objects. Descendants that compute rows report progress and store the time taken.
class TYlClientDataSet : public TDataTable {
  Q_OBJECT

 public:
  explicit TYlClientDataSet(QObject* owner = nullptr);

  TFieldDef& AddField(TFieldKind kind, const QString& name, bool visible, const QString& caption);
  // Text columns keep at least 20 and at most 140 characters.
  TFieldDef& AddFieldDef(TFieldKind kind, const QString& name, int size, bool visible,
                         const QString& caption);
  // Opens the empty table built from the declared columns.
  void CreateDataSet();

  TDataTable* DataSet() { return this; }
  double LostTime() const { return m_lostTime; }

 signals:
  void OnProgress(int count, int position);
  void OnProgress2(int count, int position, const QString& hint);

 protected:
  void StartTiming() { m_timer.start(); }
  void StopTiming() { m_lostTime = m_timer.isValid() ? m_timer.elapsed() / 1000.0 : 0; }

 private:
  double m_lostTime = 0;
  QElapsedTimer m_timer;
};
