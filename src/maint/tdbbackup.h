#pragma once

#include <QString>
#include <QStringList>
#include <functional>

#include "data/eylerror.h"

// Watches a backup or restore: progress, the step under way, cancellation, and where its long
// parts run. The default runs everything in place and never cancels.
class TBackupMonitor {
 public:
  virtual ~TBackupMonitor() = default;
  // Pages copied and the page count of a local file; -1 and 0 while a file is checked, a server
  // tool runs or a lock held by another program is awaited. Answering false cancels (the target
  // stays as it was). Called on the thread that Run uses.
  virtual bool Report(qint64 done, qint64 total);
  // The step the work begins, as a sentence for the user (empty: the work as a whole, in the
  // caller's words); cancellable is false for a step that can no longer be stopped (the answer of
  // Report is not asked then).
  virtual void Stage(const QString& text, bool cancellable);
  // Runs a long part of the work and returns when it has ended, passing its error on. The part
  // touches no TDatabase (it has its own connection or runs a tool), so it may run on a thread of
  // its own while the caller's thread goes on serving its windows.
  virtual void Run(const std::function<void()>& work);
};

// A backup or restore stopped by the user: nothing was written or replaced.
class EBackupCancelled : public EYlError {
 public:
  using EYlError::EYlError;
};

// Backup and restore of the whole database. The local file is copied page by page with SQLite's
// online backup API on a connection of its own inside one read transaction, so the copy is one
// consistent state however much other programs write meanwhile; a PostgreSQL database is saved
// and loaded with pg_dump / pg_restore (custom archive format, the program's schema only),
// started with argument lists and with the password in their environment only.
//
// Nothing is replaced until the new data has been checked: a backup is written to a temporary
// file, checked and then renamed over the target; a restore checks the chosen file, keeps a copy
// of the current data under a unique name and replaces all tables at once, so a failure or a
// cancel leaves the data as it was. Failures raise EYlError with a sentence for the user, a
// cancel EBackupCancelled.
//
// Temporary files are named "<target>.ylfms-<8 hex digits>.tmp" and guarded while they are
// written by a lock file beside them ("<temporary file>.lock", QLockFile: process id and host).
// A temporary file of that naming whose lock is not held by a running process (or is older than
// a day, for a lock of another host) is left over from a backup or restore that was killed; such
// files are removed before the next backup or restore and at start-up. Files of any other name
// are never touched.
class TDbBackup {
 public:
  using TProgress = std::function<bool(qint64 done, qint64 total)>;

  static void BackupDatabase(const QString& fileName, const TProgress& progress = {});
  static void BackupDatabase(const QString& fileName, TBackupMonitor& monitor);
  // Answers the file that keeps the data as it was before the restore.
  static QString RestoreDatabase(const QString& fileName, const TProgress& progress = {});
  static QString RestoreDatabase(const QString& fileName, TBackupMonitor& monitor);

  // "" when the file is a complete backup of this program's database for the engine in use,
  // else the reason as a sentence. The file is only read.
  static QString CheckFile(const QString& fileName);
  // Backs the current data up to a new file in the backup folder, named after the day and the
  // purpose ("bak20260512_restore.bak", then "_2", "_3" ...); answers the file.
  static QString SafetyCopy(const QString& purpose, const TProgress& progress = {});
  static QString SafetyCopy(const QString& purpose, TBackupMonitor& monitor);
  // A file name in folder that no file has yet: stem + ".bak", else stem + "_2.bak", ...
  static QString UniqueFileName(const QString& folder, const QString& stem);
  // True when the name is the open local database file (it can be neither source nor target).
  static bool IsLiveDatabaseFile(const QString& fileName);

  // Removes the left-over temporary files of killed backups and restores in a folder (see
  // above); answers the files removed.
  static QStringList RemoveStaleTemporaryFiles(const QString& folder);
  // The same for the folders the program writes them to: the backup folder, the home folder and
  // the folder of the local database file.
  static QStringList RemoveStaleTemporaryFiles();

  // How long a copy waits for a lock another program holds on the local file before it gives
  // up (default 30 s); answers the previous value.
  static int SetLockWait(int ms);
  // A pause after every copy step (default 0): lets trials and tests watch a copy under way.
  static int SetStepPause(int ms);
};

// The backup when the program closes: reads the settings and, when the plan calls for it on the
// business clock's day, backs up to the day's file (a second backup that day replaces it). Any
// failure is shown with its text; answers the file written, or "" when none was. The monitor, when
// given, shows the progress, may run the copy on a thread of its own and may cancel it.
QString AutoBackup(TBackupMonitor* monitor = nullptr);
