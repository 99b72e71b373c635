#pragma once

#include <QString>
#include <QVariant>

#include "data/tcustomwhere.h"
#include "data/trecordset.h"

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
class THouseSet : public TRecordSet {
  Q_OBJECT

 public:
  static constexpr const char* SqlTemplate =
      "select h.*, m.Name as CommunityName from (houses h left join community m on m.Id=h.CommunityId)  "
      "%where order by m.Id, h.Name";
  static constexpr const char* Placeholder = "%where";

  explicit THouseSet(QObject* owner = nullptr);

  THouseWhere* Where() { return m_where; }
  // The statement Open runs for the filter as it stands.
  QString SqlForWhere();
  // Loads the buildings the filter selects. Answers the row count, or -1 after the SQL error box.
  int Open();

  TField IdFld() { return FieldByName(QStringLiteral("Id")); }
  TField NameFld() { return FieldByName(QStringLiteral("Name")); }
  TField UnitsFld() { return FieldByName(QStringLiteral("Units")); }
  TField FloorsFld() { return FieldByName(QStringLiteral("Floors")); }
  TField ConstructypeFld() { return FieldByName(QStringLiteral("Constructype")); }
  TField CommunityIdFld() { return FieldByName(QStringLiteral("CommunityId")); }
  TField CommunityNameFld() { return FieldByName(QStringLiteral("CommunityName")); }
  TField NotesFld() { return FieldByName(QStringLiteral("Notes")); }

  RHouse AsData() { return LoadRecord(); }
  void SetAsData(const RHouse& r) { StoreRecord(r); }
  RHouse LoadRecord();
  // Writes every field, CommunityName included; a row in browse state is edited and posted.
  void StoreRecord(const RHouse& r);

  // Insert (Id 0 or less, key max+1) or update; CommunityName is never written. True when one
  // row was affected, and only then the record carries its key.
  static bool SaveRecord(RHouse& r);
  // True when exactly one row was deleted. Its rooms stay.
  static bool DeleteRecord(int id);

  bool SaveToList(RHouse& r);
  bool DeleteCurrentRecord();

 private:
  THouseWhere* m_where;
};
