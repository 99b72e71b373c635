#pragma once

#include <QString>
#include <QVariant>

#include "data/tcustomwhere.h"
#include "data/trecorddesc.h"
#include "data/ttableset.h"

// One building (楼宇). CommunityName is read from the joined community and never written.
struct RHouse {
  int Id = 0;  // 0: not stored yet
  QString Name;
  QVariant Units;   // number of entrance units, or null
  QVariant Floors;  // number of storeys, or null
  QString Constructype;
  QVariant CommunityId;  // the community's key, or null
  QString CommunityName;
  QString Notes;

  bool operator==(const RHouse&) const = default;
};

// The filter of the buildings list: a null value does not filter.
class THouseWhere : public TCustomWhere {
  Q_OBJECT

 public:
  explicit THouseWhere(QObject* owner = nullptr);

  // " and h.CommunityId=<key>" when the community is set.
  QString Condition();
};

// Table houses joined to its community, as a list's local copy, ordered by community key and
// building name.
class THouseSet : public TFilteredSet<THouseSet, RHouse, THouseWhere> {
  Q_OBJECT

 public:
  // clang-format off
  static constexpr const char* SqlTemplate =
      "select h.*, m.Name as CommunityName"
      " from (houses h left join community m on m.Id=h.CommunityId)"
      "  %where"
      " order by m.Id, h.Name";
  // clang-format on
  static constexpr const char* Placeholder = "%where";

  using TFilteredSet::TFilteredSet;
  static const TRecordDesc<RHouse>& Desc();

  TField IdFld() { return FieldByName(QStringLiteral("Id")); }
  TField NameFld() { return FieldByName(QStringLiteral("Name")); }
  TField CommunityIdFld() { return FieldByName(QStringLiteral("CommunityId")); }
  TField CommunityNameFld() { return FieldByName(QStringLiteral("CommunityName")); }
  TField NotesFld() { return FieldByName(QStringLiteral("Notes")); }
};
