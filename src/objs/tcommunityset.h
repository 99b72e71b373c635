#pragma once

#include <QString>

#include "data/trecordset.h"

// One community (小区), carried between a list, its dialog and the save.
struct RCommunity {
  int Id = 0;  // 0: not stored yet
  QString Name;
  QString Addr;
  QString Notes;

  bool operator==(const RCommunity&) const = default;
};

// Table community as a list's local copy: every community in key order.
class TCommunitySet : public TRecordSet {
  Q_OBJECT

 public:
  explicit TCommunitySet(QObject* owner = nullptr);

  // Loads every community: "select * from community order by Id". Answers the row count, or -1
  // after the SQL error box.
  int Open();

  TField IdFld() { return FieldByName(QStringLiteral("Id")); }
  TField NameFld() { return FieldByName(QStringLiteral("Name")); }
  TField AddrFld() { return FieldByName(QStringLiteral("Addr")); }
  TField NotesFld() { return FieldByName(QStringLiteral("Notes")); }

  // The current row as a record (an empty record when there is none).
  RCommunity AsData() { return LoadRecord(); }
  void SetAsData(const RCommunity& r) { StoreRecord(r); }
  RCommunity LoadRecord();
  // Writes every field of the record into the current row; a row in browse state is edited and
  // posted, a row already being edited or inserted is left for the caller to post.
  void StoreRecord(const RCommunity& r);

  // Inserts (Id 0 or less, key max+1) or updates by key. True when exactly one row was
  // affected; only then the record carries its key. Statement errors raise EDatabaseError.
  static bool SaveRecord(RCommunity& r);
  // True when exactly one row was deleted. Its buildings stay.
  static bool DeleteRecord(int id);

  // The save handler of the community dialog: saves and mirrors the record into the local copy.
  bool SaveToList(RCommunity& r);
  // Asks the delete question, deletes the current row's community and removes the row.
  bool DeleteCurrentRecord();
};
