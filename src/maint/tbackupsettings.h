#pragma once

#include <QDate>
#include <QString>

class TBackupMonitor;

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

// The backup when the program closes: reads the settings and, when the plan calls for it on the
// business clock's day, backs up to the day's file (a second backup that day replaces it). Any
// failure is shown with its text; answers the file written, or "" when none was. The monitor, when
// given, shows the progress, may run the copy on a thread of its own and may cancel it.
QString AutoBackup(TBackupMonitor* monitor = nullptr);
