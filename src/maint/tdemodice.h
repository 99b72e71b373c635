#pragma once

#include <QChar>
#include <QList>
#include <QString>
#include <QtGlobal>

// A small deterministic generator for the sample data, so that every run produces the same
// estate. Each part of the sample starts its own generator from its own seed, so adding to one
// part leaves the others as they were.
class TDemoDice {
 public:
  explicit TDemoDice(quint64 seed = 20130322) : m_state(seed) {}

  // 0 .. n-1
  int Below(int n) {
    m_state = m_state * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<int>((m_state >> 33) % static_cast<quint64>(n));
  }
  bool Chance(int percent) { return Below(100) < percent; }
  template <class T>
  const T& Pick(const QList<T>& from) {
    return from.at(Below(from.size()));
  }
  QString Digits(int count) {
    QString s;
    for (int i = 0; i < count; ++i) s += QChar(u'0' + Below(10));
    return s;
  }

 private:
  quint64 m_state;
};
