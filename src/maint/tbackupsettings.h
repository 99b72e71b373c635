#pragma once

#include <QDate>
#include <QString>

// The backup plan and folder of table [backup], and the automatic backup they call for.
class TBackupSettings {
 public:
  enum TPlan { NoBackup = 0, EveryExit = 1, Mondays = 2, FirstOfMonth = 3 };

  int TypeId = NoBackup;
  QString BackDir;  // ends with the platform's separator; empty means the home folder

  // Reads the first row; without a row the plan is NoBackup and the folder empty. False then.
  bool Load();
  // Updates every row, or inserts the row when the table is empty. Throws EDatabaseError.
  void Save();

  // Whether the plan backs up when the program closes on that day (other plans never).
  static bool PlanDue(int typeId, const QDate& day);
  // The folder as typed, with the separator appended unless it is empty or already ends in one.
  static QString NormalizedDir(const QString& typed);
  // The folder backups go to: BackDir, or the home folder when it is empty.
  QString Folder() const;
  // "<folder>bak<yyyyMMdd>.bak" of that day.
  QString AutoFileName(const QDate& day) const;
};
