#pragma once

#include <QDateTime>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <functional>
#include <memory>

#include "data/sqldialect.h"
#include "data/tdbparameter.h"

class TRecordSet;

// The one connection of the program. Connection strings keep the "Key=Value;" form:
//   Provider=SQLite;Data Source=<file>;
//   Provider=PostgreSQL;Data Source=<host>;Port=<port>;Initial Catalog=<db>;User ID=<u>;Password=<p>;
// Every statement is translated to the engine's dialect once per distinct text and prepared
// once; writes report their affected-row count and fail with "message\r\nSQL".
class TDatabase {
 public:
  static constexpr const char* LocalProvider = "SQLite";
  static constexpr const char* ServerProvider = "PostgreSQL";

  TDatabase();
  ~TDatabase();
  TDatabase(const TDatabase&) = delete;
  TDatabase& operator=(const TDatabase&) = delete;

  // Closes, sets the string, opens. A failure shows "连接时失败,提示如下:\r\n%s" and answers false.
  // A local file is checked first: one that is empty or no database is refused with a plain
  // message and left untouched; a missing one is created readable by its owner only; a quick
  // integrity check runs on every open and warns when pages are damaged. An existing file is
  // examined read-only and stays read-only when it is another program's database or one of a newer
  // version (the caller refuses it unchanged). This program's files run in write-ahead-log mode.
  bool Connect(const QString& connectionString);
  // Switches the local file to write-ahead-log mode (after its tables were created); nothing on a
  // server.
  void UseWriteAheadLog();
  // Creates an empty file readable and writable by its owner only (database files, backups);
  // false when it exists already or its folder does not.
  static bool CreateOwnerOnlyFile(const QString& file);
  // The plain message for a local file that cannot be a database (empty, foreign or unreadable),
  // empty text for a file that starts as a database does.
  static QString LocalFileDamage(const QString& file);
  bool IsConnected() const;
  void SetConnected(bool connected);
  QString ConnectionString() const { return m_connectionString; }

  // Runs a write; answers the number of rows affected. Throws EDatabaseError.
  int ExecuteCount(const QString& sql, const TDBParameters& params = {}, const TxDBParameters& blobs = {});
  void Execute(const QString& sql, const TDBParameters& params = {}, const TxDBParameters& blobs = {});
  // Runs a write whose values are given by position, in the order of the statement's ":Name"
  // markers: for statements with many markers (inserts of many rows at once), where binding by
  // name would search the markers for every value. Answers the rows affected; throws
  // EDatabaseError, also when the count of values differs from the count of markers.
  int ExecuteValues(const QString& sql, const QVector<QVariant>& values);

  QString GetProvider() const;
  QString GetDataSource() const;
  bool IsSqlServer() const;  // a server database: every provider but the local file
  // Which database is open, for people: "本地数据库文件 <file>" or "服务器 <host>:<port> 数据库 <name>";
  // empty when none is.
  QString Description() const { return Describe(m_connectionString); }
  static QString Describe(const QString& connectionString);
  // Tries a connection string on a connection of its own, leaving this one alone, and answers
  // empty text when it opens, else the reason for people. A local file is only opened, never
  // created or changed; a server gets timeoutSeconds to answer.
  static QString TryConnection(const QString& connectionString, int timeoutSeconds = 10);
  TSqlEngine Engine() const { return m_engine; }

  QString DateLiteral(const QDateTime& value) const;
  QString DateLiteral(const QDate& value) const;
  // The server's clock on PostgreSQL (unless a clock fixed for the server too stands for it,
  // FixedServerNow); on the local file the business clock (BusinessNow).
  QDateTime ServerNow();

  // Throws EDatabaseError. A commit that fails rolls the transaction back before raising, so the
  // connection is never left inside a transaction the caller believes finished.
  void BeginTrans();
  void CommitTrans();
  void RollbackTrans();
  bool InTransaction() const { return m_inTransaction; }

  // Runs a statement: translated and prepared once per text, values bound, executed. Answers
  // the executed query (read it, then finish() it), or null with the driver's message in error.
  // Used by the record sets and the writes.
  std::shared_ptr<QSqlQuery> Run(const QString& sql, const TDBParameters& params, const TxDBParameters& blobs,
                                 QString* error);
  // Called after every statement this connection runs, while set: long work made of many
  // statements (saving a bill of thousands of lines) lets the screens paint its progress meanwhile.
  void SetStatementHook(std::function<void()> hook) { m_statementHook = std::move(hook); }

  // Forgets prepared statements (after the schema changed).
  void ClearStatementCache();

  QSqlDatabase Connection() const;

  // A second connection to the same database, for reading on a worker thread while this one
  // serves the screens. CloneSource runs in this connection's thread; OpenClone, on a fresh
  // TDatabase in the worker's thread, opens the copy quietly (no checks, no message boxes: the
  // caller reports the answer) with the same schema search path on a server.
  struct TCloneSource {
    QString ConnectionName;
    QString SearchPath;
    TSqlEngine Engine = TSqlEngine::SQLite;
  };
  TCloneSource CloneSource();
  bool OpenClone(const TCloneSource& source, QString* error);
  // The value of a key in a connection string as the settings dialog reads it: what follows
  // "key=" up to the next ";" (empty when no ";" follows); a value in double quotes is read up to its
  // closing quote.
  static QString ConnectionValue(const QString& connectionString, const QString& key);

 private:
  struct TStatement;
  // The statement of a text, translated and prepared on first use and cached.
  std::shared_ptr<TStatement> Statement(const QString& sql, QString* error);
  std::shared_ptr<QSqlQuery> RunStatement(const std::shared_ptr<TStatement>& st,
                                          const QVector<QVariant>& values, QString* error);
  void EnsureOpen();
  QVariant BindValue(const QVariant& v) const;
  bool Preparable(const TTranslatedSql& t) const;
  enum class TLocalFileKind { Own, Empty, Refused };
  // What the open local file is: this program's (of its version or older), without tables, or
  // another program's or of a newer version.
  TLocalFileKind LocalFileKind();
  // Runs SQLite's quick check on the open file: answers the refusal text when the file does not
  // read at all; warns (and answers empty) when damaged pages were found.
  QString CheckLocalIntegrity(const QString& file);
  [[noreturn]] void RaiseWriteError(const QString& message, const QString& sql) const;

  QString m_connectionName;
  QString m_connectionString;
  TSqlEngine m_engine = TSqlEngine::SQLite;
  bool m_inTransaction = false;
  QSqlError m_lastError;  // of the last failed Run, for the native code of the raised error
  QHash<QString, std::shared_ptr<TStatement>> m_statements;
  std::function<void()> m_statementHook;
};

// The process-wide objects of the data layer. One TDataLayer lives for the run of the program
// (and of each test); it creates TheDatabase, then SharedRecordSet, and frees them in reverse.
class TDataLayer {
 public:
  TDataLayer();
  ~TDataLayer();
  TDataLayer(const TDataLayer&) = delete;
  TDataLayer& operator=(const TDataLayer&) = delete;

 private:
  std::unique_ptr<TDatabase> m_database;
  std::unique_ptr<TRecordSet> m_shared;
};

TDatabase& TheDatabase();
// The scratch holder for maxima, counts and single values; valid until its next use.
TRecordSet& SharedRecordSet();

// Rolls back on scope exit unless committed; every transaction of the program is held this way.
class TTransaction {
 public:
  explicit TTransaction(TDatabase& db) : m_db(db) { m_db.BeginTrans(); }
  ~TTransaction();
  // Done only once the commit succeeded; a failed commit has rolled back and raises.
  void Commit();
  TTransaction(const TTransaction&) = delete;
  TTransaction& operator=(const TTransaction&) = delete;

 private:
  TDatabase& m_db;
  bool m_done = false;
};
