#pragma once

#include <QString>
#include <functional>

// Backup and restore of the whole database. The local file is copied page by page with SQLite's
// online backup API; a PostgreSQL database is saved and loaded with pg_dump / pg_restore (custom
// archive format, the program's schema only), started with argument lists and with the password
// in their environment only.
//
// Nothing is replaced until the new data has been checked: a backup is written to a temporary
// file, checked and then renamed over the target; a restore checks the chosen file, keeps a copy
// of the current data under a unique name and replaces all tables at once, so a failure leaves
// the data as it was. Failures raise EYlError with a sentence for the user.
class TDbBackup {
 public:
  // Called while the work runs: pages copied and the page count of a local file; -1 and 0
  // while a server tool runs. Answering false cancels (the target stays as it was).
  using TProgress = std::function<bool(qint64 done, qint64 total)>;

  static void BackupDatabase(const QString& fileName, const TProgress& progress = {});
  // Answers the file that keeps the data as it was before the restore.
  static QString RestoreDatabase(const QString& fileName, const TProgress& progress = {});

  // "" when the file is a complete backup of this program's database for the engine in use,
  // else the reason as a sentence. The file is only read.
  static QString CheckFile(const QString& fileName);
  // Backs the current data up to a new file in the backup folder, named after the day and the
  // purpose ("bak20260512_restore.bak", then "_2", "_3" ...); answers the file.
  static QString SafetyCopy(const QString& purpose, const TProgress& progress = {});
  // A file name in folder that no file has yet: stem + ".bak", else stem + "_2.bak", ...
  static QString UniqueFileName(const QString& folder, const QString& stem);
  // True when the name is the open local database file (it can be neither source nor target).
  static bool IsLiveDatabaseFile(const QString& fileName);
};
