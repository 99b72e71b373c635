/*
 * Keeps the title sort marks in a vector searched by field name; a mark's index plus one is its
 * priority, and a missing field has priority 0.
 */
#include "data/ttitlesort.h"

int TTitleSort::Find(const QString& fieldName) const {
  for (int i = 0; i < m_marks.size(); ++i)
    if (m_marks.at(i).FieldName == fieldName) return i;
  return -1;
}

QString TTitleSort::Click(const QString& fieldName) {
  const int i = Find(fieldName);
  if (i < 0)
    m_marks.append({fieldName, false});
  else if (!m_marks.at(i).Descending)
    m_marks[i].Descending = true;
  else
    m_marks.removeAt(i);
  return Text();
}

TTitleSort::TMark TTitleSort::Mark(const QString& fieldName) const {
  const int i = Find(fieldName);
  if (i < 0) return TMark::None;
  return m_marks.at(i).Descending ? TMark::Descending : TMark::Ascending;
}

int TTitleSort::Priority(const QString& fieldName) const {
  return Find(fieldName) + 1;
}
