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

// The description of a room that owner and resident rows carry beside their own columns (read
// only: the names come from the joins of the list statement).
struct RRoomLine {
  QString CommunityName;
  QString HouseName;
  QString UnitNo;
  QString RoomNo;
  QString Roomtype;
  QString Orientation;
  QVariant BuildArea;
  bool operator==(const RRoomLine&) const = default;
};

inline void LoadRoomLine(TDataTable& row, RRoomLine& r) {
  r.CommunityName = row.FieldByName(QStringLiteral("CommunityName")).AsString();
  r.HouseName = row.FieldByName(QStringLiteral("HouseName")).AsString();
  r.UnitNo = row.FieldByName(QStringLiteral("UnitNo")).AsString();
  r.RoomNo = row.FieldByName(QStringLiteral("RoomNo")).AsString();
  r.Roomtype = row.FieldByName(QStringLiteral("Roomtype")).AsString();
  r.Orientation = row.FieldByName(QStringLiteral("Orientation")).AsString();
  r.BuildArea = NullableFloat(row.FieldByName(QStringLiteral("BuildArea")));
}

inline void StoreRoomLine(TDataTable& row, const RRoomLine& r) {
  row.FieldByName(QStringLiteral("CommunityName")).SetValue(r.CommunityName);
  row.FieldByName(QStringLiteral("HouseName")).SetValue(r.HouseName);
  row.FieldByName(QStringLiteral("UnitNo")).SetValue(r.UnitNo);
  row.FieldByName(QStringLiteral("RoomNo")).SetValue(r.RoomNo);
  row.FieldByName(QStringLiteral("Roomtype")).SetValue(r.Roomtype);
  row.FieldByName(QStringLiteral("Orientation")).SetValue(r.Orientation);
  row.FieldByName(QStringLiteral("BuildArea")).SetValue(NullParam(r.BuildArea));
}
