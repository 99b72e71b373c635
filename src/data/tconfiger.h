#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "data/homefolder.h"

class TDatabase;

// "cfg.ini" in the home folder (the file need not exist).
QString ConfigFilePath();
// The default local database file: "<base>.db" in the home folder; an empty base name gives the
// program's own name with the extension ".db".
QString DefaultDatabaseFile(const QString& baseName);
QString DefaultDatabaseFile();

// The login name of the last successful login (section "Login"), empty when none.
QString ReadLastLoginId();
void WriteLastLoginId(const QString& loginId);

// The connection settings of "cfg.ini", section "db". Loaded on creation, written by Save.
//
// providerIdx: 0 = database server (PostgreSQL), 1 = local database file (SQLite),
// 2 = connection broker (DIP), the index of the provider list of the settings dialog.
// The secrets (mssqlPw, jetfile, jetPw, ConnStr) are scrambled in the file by ScrambleText.
class TConfiger {
 public:
  enum TProvider { ServerProvider = 0, FileProvider = 1, BrokerProvider = 2 };

  explicit TConfiger(const QString& iniPath = ConfigFilePath());

  int providerIdx = FileProvider;
  bool defaultCon = true;
  QString mssqlServer;
  int mssqlPort = 5432;
  QString mssqlDb;
  QString mssqlUser;
  QString mssqlPw;
  QString jetfile;
  QString jetUser;
  QString jetPw;  // kept and stored; the local file has no password
  QString dipUrl;
  QString dipUser;

  // How long the broker may take to answer.
  int BrokerTimeoutMs = 10000;

  // Reads every key afresh.
  void Load();
  // Writes every key and the connection string of the chosen provider. Throws EYlError when the
  // file cannot be written.
  void Save();

  // The connection string the next connect uses: the default file's string, the broker's answer,
  // or the stored ConnStr.
  QString GetConnectionString();
  // Asks the broker (HTTP GET "<dipUrl>?user=<dipUser>") for the server. Answers the server
  // string for a five-line answer, empty text for any other answer; when the request fails it
  // shows "无法获得DIP连接信息,请检查网络是否畅通." and answers empty text.
  QString FetchBrokerConnection();

  // Connects db with GetConnectionString. A missing default file is created with the full
  // schema; a missing chosen file, or a server database without tables, is created after the
  // user agrees. Failures show their message and answer false.
  bool ConnectDatabase(TDatabase& db);

  // Reads a pasted connection text into the settings: the program's own "Provider=...;Key=Value;"
  // form (PostgreSQL or SQLite), a PostgreSQL address "postgresql://user:password@host:port/db"
  // or libpq key words "host=... port=... dbname=... user=... password=...". False, with the
  // settings untouched, for any other text.
  bool ReadConnectionText(const QString& text);
  // The connection string the current settings name, as a test of them would use it (the
  // broker is asked for a broker's).
  QString ChosenConnectionString();
  // Takes the provider and its settings from a connection string of either engine: a server string
  // fills the server fields, a local one chooses its file. Save writes them.
  void SetConnection(const QString& connectionString);

  QString ServerConnectionString() const;
  QString FileConnectionString() const;
  static QString DefaultFileConnectionString(const QString& file);
  // The server string from the broker's lines: server, port, login, password, database.
  static QString BrokerConnectionString(const QStringList& lines);
  // The lines of a text as a list of lines splits them: a final line break adds no empty line.
  static QStringList SplitLines(const QString& text);

  // Byte i is xor-ed with (key word letter (i + 1) mod 10) mod 10. Its own inverse.
  static QByteArray ScrambleText(const QByteArray& bytes);

  QString IniPath() const { return m_iniPath; }

 private:
  QString m_iniPath;
};
