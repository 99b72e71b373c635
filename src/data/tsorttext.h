#pragma once

#include <QString>
#include <QVector>

// One field of a sort order.
struct TSortItem {
  QString FieldName;
  bool Descending = false;

  bool operator==(const TSortItem&) const = default;
};

// The sort text of a data set: field names separated by commas, each optionally followed by a
// blank and "ASC" or "DESC".
class TSortText {
 public:
  // The text made by clicking column titles, the marks in the order they were set: each name
  // followed by ", " (ascending) or " DESC , " (descending), the last two characters cut off.
  // RoomNo descending then UnitNo ascending give "RoomNo DESC , UnitNo".
  static QString FromTitleMarks(const QVector<TSortItem>& marks);

  // The text the sort dialog writes: "RoomNo ASC,UnitNo DESC".
  static QString Format(const QVector<TSortItem>& items);

  // Reads any sort text, also one made by title clicks where ascending fields carry no "ASC".
  // Each comma-separated part gives a field name and, when its next word is DESC (in any case),
  // a descending order; empty parts are skipped. Never fails.
  static QVector<TSortItem> Parse(const QString& text);
};
