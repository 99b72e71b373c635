#pragma once

#include <QString>

#include "data/tqueryset.h"

// One charging method (收费方式). The rows come with the database and are only read.
struct RFarekind {
  int Id = 0;
  QString Name;
  QString Notes;
  bool MultiPrice = false;  // items of this method may carry tiered prices

  bool operator==(const RFarekind&) const = default;
};

// Table farekinds in key order.
class TFarekindSet : public TQuerySet {
  Q_OBJECT

 public:
  explicit TFarekindSet(QObject* owner = nullptr);

  // "select * from farekinds order by Id"; the row count, or -1 after the SQL error box.
  int Open();

  TField IdFld() { return FieldByName(QStringLiteral("Id")); }
  TField NameFld() { return FieldByName(QStringLiteral("Name")); }
  TField NotesFld() { return FieldByName(QStringLiteral("Notes")); }
  TField MultiPriceFld() { return FieldByName(QStringLiteral("MultiPrice")); }

  RFarekind AsData() { return LoadRecord(); }
  RFarekind LoadRecord();
};
