#pragma once

#include <QString>

#include "data/tqueryset.h"

// One allocation method of a public meter (公摊方式): 1 equal, 2 by building area, 3 by usable
// area. The rows come with the database and are only read.
struct RShareStyle {
  int Id = 0;
  QString Name;

  bool operator==(const RShareStyle&) const = default;
};

// Table sharestyle in key order.
class TShareStyleSet : public TQuerySet {
  Q_OBJECT

 public:
  explicit TShareStyleSet(QObject* owner = nullptr);

  // "select * from sharestyle order by Id"; the row count, or -1 after the SQL error box.
  int Open();

  TField IdFld() { return FieldByName(QStringLiteral("Id")); }
  TField NameFld() { return FieldByName(QStringLiteral("Name")); }

  RShareStyle AsData() { return LoadRecord(); }
  RShareStyle LoadRecord();
};
