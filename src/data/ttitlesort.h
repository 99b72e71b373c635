#pragma once

#include <QString>
#include <QVector>

#include "data/tsorttext.h"

// The sort marks that clicks on column titles set. Each click on a title cycles its mark: none,
// ascending, descending, none again; the marks keep the order in which they were set, and the
// sort text is built from them in that order.
class TTitleSort {
 public:
  enum class TMark { None, Ascending, Descending };

  // Cycles the field's mark and answers the sort text now in force ("" when no mark is left).
  QString Click(const QString& fieldName);
  TMark Mark(const QString& fieldName) const;
  // 1 for the first marked field, 2 for the next ...; 0 when the field carries no mark.
  int Priority(const QString& fieldName) const;
  const QVector<TSortItem>& Marks() const { return m_marks; }
  QString Text() const { return TSortText::FromTitleMarks(m_marks); }
  void Clear() { m_marks.clear(); }
  // Takes marks from a sort text set elsewhere (the sort dialog), so the titles show it.
  void SetMarks(const QVector<TSortItem>& marks) { m_marks = marks; }

 private:
  int Find(const QString& fieldName) const;

  QVector<TSortItem> m_marks;
};
