#pragma once

#include <QString>

#include "data/trecorddesc.h"
#include "data/ttableset.h"

// One community (小区), carried between a list, its dialog and the save.
struct RCommunity {
  int Id = 0;  // 0: not stored yet
  QString Name;
  QString Addr;
  QString Notes;

  bool operator==(const RCommunity&) const = default;
};

// Table community as a list's local copy: every community in key order.
class TCommunitySet : public TTableSet<TCommunitySet, RCommunity> {
  Q_OBJECT

 public:
  using TTableSet::TTableSet;
  static const TRecordDesc<RCommunity>& Desc();

  // Loads every community: "select * from community order by Id". Answers the row count, or -1
  // after the SQL error box.
  int Open();

  TField IdFld() { return FieldByName(QStringLiteral("Id")); }
  TField NameFld() { return FieldByName(QStringLiteral("Name")); }
  TField NotesFld() { return FieldByName(QStringLiteral("Notes")); }
};
