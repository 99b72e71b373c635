#pragma once

#include <QVariant>

// A nullable value held in a QVariant: an invalid and a null variant both mean "no value". Every
// record, rule and statement reads such values through these.

inline bool IsNullValue(const QVariant& v) {
  return !v.isValid() || v.isNull();
}

// The value as T, or fallback when there is none (an empty area counts 0, a missing key 0).
template <class T>
T ValueOr(const QVariant& v, T fallback) {
  return IsNullValue(v) ? fallback : v.value<T>();
}

// The bound value of a nullable field: no value binds SQL null.
inline QVariant NullParam(const QVariant& v) {
  return IsNullValue(v) ? QVariant() : v;
}
