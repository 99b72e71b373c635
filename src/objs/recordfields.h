#pragma once

#include <QVariant>

#include "data/tdatatable.h"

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
