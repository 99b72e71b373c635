#include "data/tdatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QUuid>
#include <algorithm>

#include "data/eylerror.h"
#include "data/messageservice.h"
#include "data/schemaversion.h"
#include "data/tclock.h"
#include "data/terrorlog.h"
#include "data/trecordset.h"

namespace {

TDatabase* g_database = nullptr;
TRecordSet* g_shared = nullptr;

// At most this many prepared statements stay cached; filtered texts differ by their values, so
// an unbounded cache would grow for the whole run.
constexpr int MaxCachedStatements = 256;

// Reads a value that starts at `at`: up to the next ";" or, when it begins with a double quote,
// up to the closing quote ("" inside stands for one quote). Answers the value; `end` is where the
// next pair starts.
QString ReadConnValue(const QString& s, qsizetype at, qsizetype* end) {
  while (at < s.size() && s.at(at) == u' ') ++at;
  if (at < s.size() && s.at(at) == u'"') {
    QString v;
    qsizetype i = at + 1;
    for (; i < s.size(); ++i) {
      if (s.at(i) == u'"') {
        if (i + 1 < s.size() && s.at(i + 1) == u'"') {
          v += u'"';
          ++i;
          continue;
        }
        break;
      }
      v += s.at(i);
    }
    const qsizetype semi = s.indexOf(u';', i);
    *end = semi < 0 ? s.size() : semi + 1;
    return v;
  }
  const qsizetype semi = s.indexOf(u';', at);
  *end = semi < 0 ? s.size() : semi + 1;
  return (semi < 0 ? s.mid(at) : s.mid(at, semi - at)).trimmed();
}

// Splits "Key=Value;Key=Value" tolerantly (spaces around keys, any case, quoted values) for
// opening a connection.
QHash<QString, QString> ParseConnectionString(const QString& s) {
  QHash<QString, QString> out;
  qsizetype at = 0;
  while (at < s.size()) {
    const qsizetype eq = s.indexOf(u'=', at);
    const qsizetype semi = s.indexOf(u';', at);
    if (eq < 0) break;
    if (semi >= 0 && semi < eq) {
      at = semi + 1;
      continue;
    }
    const QString key = s.mid(at, eq - at).trimmed().toLower();
    qsizetype end = s.size();
    const QString value = ReadConnValue(s, eq + 1, &end);
    out.insert(key, value);
    at = end;
  }
  return out;
}

// PostgreSQL prepares only queries and row writes; DDL and session commands run as they are.
// SQLite prepares every statement.
bool IsPreparableOnPg(const QString& sql) {
  const QString head = sql.trimmed().section(u' ', 0, 0).toLower();
  return head == QLatin1String("select") || head == QLatin1String("insert") ||
         head == QLatin1String("update") || head == QLatin1String("delete") ||
         head == QLatin1String("with") || head == QLatin1String("values");
}

// Tells a unique-key refusal and a lock time-out from other failures by the driver's own code.
TDbFailure ClassifyFailure(const QSqlError& e, TSqlEngine engine) {
  const QString code = e.nativeErrorCode();
  if (engine == TSqlEngine::PostgreSQL) {
    if (code == QLatin1String("23505")) return TDbFailure::UniqueViolation;
    if (code == QLatin1String("40001") || code == QLatin1String("40P01") || code == QLatin1String("55P03"))
      return TDbFailure::Busy;
    return TDbFailure::Other;
  }
  bool ok = false;
  const int n = code.toInt(&ok);
  if (!ok) return TDbFailure::Other;
  // Extended codes: 2067 SQLITE_CONSTRAINT_UNIQUE, 1555 SQLITE_CONSTRAINT_PRIMARYKEY; the plain
  // constraint code 19 says which constraint only in its text.
  if (n == 2067 || n == 1555) return TDbFailure::UniqueViolation;
  if ((n & 0xff) == 19 && e.databaseText().contains(QLatin1String("UNIQUE constraint failed")))
    return TDbFailure::UniqueViolation;
  if ((n & 0xff) == 5 || (n & 0xff) == 6) return TDbFailure::Busy;
  return TDbFailure::Other;
}

// The server, port, database and login of a parsed server connection string.
void SetServerLogin(QSqlDatabase& db, const QHash<QString, QString>& kv, int timeoutSeconds) {
  db.setHostName(kv.value(QStringLiteral("data source")));
  const int port = kv.value(QStringLiteral("port")).toInt();
  if (port > 0) db.setPort(port);
  db.setDatabaseName(kv.value(QStringLiteral("initial catalog")));
  db.setUserName(kv.value(QStringLiteral("user id")));
  db.setPassword(kv.value(QStringLiteral("password")));
  db.setConnectOptions(QStringLiteral("connect_timeout=%1").arg(timeoutSeconds));
}

QString DriverMessage(const QSqlError& e) {
  QString m = e.databaseText().trimmed();
  if (m.isEmpty()) m = e.driverText().trimmed();
  if (m.isEmpty()) m = e.text().trimmed();
  return m;
}

}  // namespace

struct TDatabase::TStatement {
  TTranslatedSql Translated;
  bool Direct = false;
  QSqlQuery Query;
};

TDatabase::TDatabase()
    : m_connectionName(QStringLiteral("ylfms-") + QUuid::createUuid().toString(QUuid::Id128)) {}

TDatabase::~TDatabase() {
  m_statements.clear();
  {
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    if (db.isValid()) db.close();
  }
  QSqlDatabase::removeDatabase(m_connectionName);
}

QSqlDatabase TDatabase::Connection() const {
  return QSqlDatabase::database(m_connectionName, false);
}

bool TDatabase::Connect(const QString& connectionString) {
  SetConnected(false);
  ClearStatementCache();
  {
    QSqlDatabase old = QSqlDatabase::database(m_connectionName, false);
    if (old.isValid()) old.close();
  }
  QSqlDatabase::removeDatabase(m_connectionName);
  m_connectionString = connectionString;
  m_inTransaction = false;

  const QHash<QString, QString> kv = ParseConnectionString(connectionString);
  const QString provider = kv.value(QStringLiteral("provider"));
  QString error;
  QString refusal;       // a local file that must not be opened, with the plain reason
  bool ownFile = false;  // a local file of this program (or created now): it may change its journal
  if (provider.compare(QLatin1String(LocalProvider), Qt::CaseInsensitive) == 0) {
    m_engine = TSqlEngine::SQLite;
    const QString file = kv.value(QStringLiteral("data source"));
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    db.setDatabaseName(file);
    const QString writeOptions = QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000");
    bool existing = false;
    if (file.isEmpty()) {
      error = QStringLiteral("未指定数据库文件");
    } else if (QFileInfo::exists(file)) {
      // A file that is no database is never opened for writing: SQLite would take an empty one
      // as a new database and the schema would be written into whatever it is.
      refusal = LocalFileDamage(file);
      existing = true;
    } else if (!CreateOwnerOnlyFile(file)) {
      error = QStringLiteral("无法创建数据库文件 %1").arg(file);
    }
    // An existing file is first looked at read-only: another program's database and one of a
    // newer version stay read-only, so the caller refuses them with not a byte changed (its
    // journal mode included). Only this program's files and files without tables are reopened
    // for writing.
    db.setConnectOptions(existing ? writeOptions + QStringLiteral(";QSQLITE_OPEN_READONLY") : writeOptions);
    if (error.isEmpty() && refusal.isEmpty()) {
      if (!db.open())
        error = DriverMessage(db.lastError());
      else
        refusal = CheckLocalIntegrity(file);
    }
    if (error.isEmpty() && refusal.isEmpty() && existing) {
      const TLocalFileKind kind = LocalFileKind();
      ownFile = kind == TLocalFileKind::Own;
      if (kind != TLocalFileKind::Refused) {
        db.close();
        db.setConnectOptions(writeOptions);
        if (!db.open()) error = DriverMessage(db.lastError());
      }
    } else {
      ownFile = true;  // created here
    }
  } else if (provider.compare(QLatin1String(ServerProvider), Qt::CaseInsensitive) == 0) {
    m_engine = TSqlEngine::PostgreSQL;
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_connectionName);
    SetServerLogin(db, kv, 120);
    if (!db.open()) error = DriverMessage(db.lastError());
  } else {
    error = provider.isEmpty() ? QStringLiteral("连接字符串未指定提供者")
                               : QStringLiteral("不支持的提供者: ") + provider;
  }

  if (!refusal.isEmpty()) {
    // Unregistered, so that no later statement can open the file again.
    QSqlDatabase::database(m_connectionName, false).close();
    QSqlDatabase::removeDatabase(m_connectionName);
    ShowInfo(refusal);
    return false;
  }
  if (!error.isEmpty()) {
    ShowInfo(QStringLiteral("连接时失败,提示如下:\r\n%1").arg(error));
    return false;
  }
  if (m_engine == TSqlEngine::SQLite) {
    QSqlQuery q(Connection());
    q.exec(QStringLiteral("PRAGMA foreign_keys=OFF"));
    if (ownFile) UseWriteAheadLog();
  } else {
    QSqlQuery q(Connection());
    q.exec(QStringLiteral("SET client_min_messages TO warning"));
  }
  return true;
}

TDatabase::TCloneSource TDatabase::CloneSource() {
  TCloneSource source;
  source.ConnectionName = m_connectionName;
  source.Engine = m_engine;
  if (m_engine == TSqlEngine::PostgreSQL && IsConnected()) {
    QSqlQuery q(Connection());
    if (q.exec(QStringLiteral("select current_setting('search_path')")) && q.next())
      source.SearchPath = q.value(0).toString();
  }
  return source;
}

bool TDatabase::OpenClone(const TCloneSource& source, QString* error) {
  m_statements.clear();
  {
    QSqlDatabase old = QSqlDatabase::database(m_connectionName, false);
    if (old.isValid()) old.close();
  }
  QSqlDatabase::removeDatabase(m_connectionName);
  m_engine = source.Engine;
  m_inTransaction = false;
  QSqlDatabase db = QSqlDatabase::cloneDatabase(source.ConnectionName, m_connectionName);
  if (!db.isValid() || !db.open()) {
    *error = db.isValid() ? DriverMessage(db.lastError()) : QStringLiteral("连接不存在");
    return false;
  }
  QSqlQuery q(db);
  if (m_engine == TSqlEngine::SQLite) {
    q.exec(QStringLiteral("PRAGMA foreign_keys=OFF"));
  } else {
    q.exec(QStringLiteral("SET client_min_messages TO warning"));
    if (!source.SearchPath.isEmpty()) {
      q.prepare(QStringLiteral("select set_config('search_path', ?, false)"));
      q.addBindValue(source.SearchPath);
      if (!q.exec()) {
        *error = DriverMessage(q.lastError());
        return false;
      }
    }
  }
  return true;
}

void TDatabase::UseWriteAheadLog() {
  if (m_engine != TSqlEngine::SQLite || !IsConnected()) return;
  // Readers no longer block a writer's commit in write-ahead-log mode, so two programs can
  // work on one local file. The mode stays with the file.
  QSqlQuery q(Connection());
  q.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
}

TDatabase::TLocalFileKind TDatabase::LocalFileKind() {
  QSqlQuery q(Connection());
  QStringList tables;
  if (q.exec(QStringLiteral("select lower(name) from sqlite_master where type='table'")))
    while (q.next()) tables.append(q.value(0).toString());
  q.finish();
  if (tables.isEmpty()) return TLocalFileKind::Empty;
  if (!tables.contains(QLatin1String("operator"))) return TLocalFileKind::Refused;
  if (!tables.contains(QLatin1String("schemaversion"))) return TLocalFileKind::Own;
  if (!q.exec(QStringLiteral("select Version from schemaversion where Id=1")) || !q.next())
    return TLocalFileKind::Own;
  const int version = q.value(0).toInt();
  q.finish();
  return version > SchemaVersion ? TLocalFileKind::Refused : TLocalFileKind::Own;
}

bool TDatabase::CreateOwnerOnlyFile(const QString& file) {
  QFile f(file);
  // Created with the owner's rights only (not widened later), because the file holds password
  // hashes and residents' ID numbers; SQLite gives its journal and WAL files the same rights.
  if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
    return false;
  f.close();
  return true;
}

QString TDatabase::LocalFileDamage(const QString& file) {
  QFile f(file);
  if (!f.open(QIODevice::ReadOnly))
    return QStringLiteral("无法读取数据库文件 %1.\r\n请检查文件的访问权限.")
        .arg(QDir::toNativeSeparators(file));
  const QByteArray head = f.read(16);
  const QString advice =
      QStringLiteral("\r\n程序没有改动这个文件. 请从备份恢复它, 或在连接设置中选择另一个数据库.");
  if (f.size() == 0)
    return QStringLiteral("数据库文件 %1 是空文件(0 字节), 里面没有数据.")
               .arg(QDir::toNativeSeparators(file)) +
           advice;
  if (head != QByteArray("SQLite format 3\0", 16))
    return QStringLiteral("数据库文件 %1 已损坏, 或者它不是数据库文件.").arg(QDir::toNativeSeparators(file)) +
           advice;
  return {};
}

QString TDatabase::CheckLocalIntegrity(const QString& file) {
  const QString name = QDir::toNativeSeparators(file);
  QSqlQuery q(Connection());
  if (!q.exec(QStringLiteral("select count(*) from sqlite_master"))) {
    // Not even its table list reads: the file is refused, unchanged.
    LogError(QStringLiteral("数据库文件无法读取: ") + name, DriverMessage(q.lastError()));
    return QStringLiteral("数据库文件 %1 已损坏, 无法读取.").arg(name) +
           QStringLiteral("\r\n程序没有改动这个文件. 请从备份恢复它, 或在连接设置中选择另一个数据库.");
  }
  q.finish();
  QStringList problems;
  if (!q.exec(QStringLiteral("PRAGMA quick_check"))) problems << DriverMessage(q.lastError());
  while (q.isActive() && q.next()) {
    const QString row = q.value(0).toString();
    if (row != QLatin1String("ok")) problems << row;
  }
  q.finish();
  if (problems.isEmpty()) return {};
  // Damaged pages with a readable table list: the office can still rescue what reads, so the
  // file opens, with a warning that says so.
  LogError(QStringLiteral("数据库文件完整性检查未通过: ") + name, problems.join(u'\n'));
  Messages().Ask(QStringLiteral("数据库文件 %1 的完整性检查没有通过, 文件已部分损坏.\r\n"
                                "请尽快从最近的备份恢复; 继续使用可能丢失或读错数据.\r\n"
                                "检查的详细结果已记入错误日志 %2.")
                     .arg(name, QDir::toNativeSeparators(ErrorLogPath())),
                 IMessageService::TIcon::Warning, IMessageService::TButtons::Ok);
  return {};
}

bool TDatabase::IsConnected() const {
  const QSqlDatabase db = Connection();
  return db.isValid() && db.isOpen();
}

void TDatabase::SetConnected(bool connected) {
  QSqlDatabase db = Connection();
  if (!db.isValid()) return;
  if (connected && !db.isOpen()) {
    db.open();
  } else if (!connected && db.isOpen()) {
    m_statements.clear();
    db.close();
    m_inTransaction = false;
  }
}

void TDatabase::EnsureOpen() {
  if (!IsConnected()) SetConnected(true);
}

QString TDatabase::ConnectionValue(const QString& connectionString, const QString& key) {
  const int at = connectionString.indexOf(key);
  if (at < 0) return {};
  const qsizetype start = at + key.size() + 1;
  if (connectionString.mid(start).startsWith(u'"')) {
    qsizetype end = 0;
    return ReadConnValue(connectionString, start, &end);
  }
  const QString rest = connectionString.mid(start);
  const int end = rest.indexOf(u';');
  return end < 0 ? QString() : rest.left(end);
}

QString TDatabase::GetProvider() const {
  return ConnectionValue(m_connectionString, QStringLiteral("Provider"));
}

QString TDatabase::GetDataSource() const {
  return ConnectionValue(m_connectionString, QStringLiteral("Data Source"));
}

QString TDatabase::Describe(const QString& connectionString) {
  if (connectionString.isEmpty()) return {};
  const QString source = ConnectionValue(connectionString, QStringLiteral("Data Source"));
  if (ConnectionValue(connectionString, QStringLiteral("Provider")) == QLatin1String(LocalProvider))
    return QStringLiteral("本地数据库文件 ") + QDir::toNativeSeparators(source);
  QString server = source;
  const QString port = ConnectionValue(connectionString, QStringLiteral("Port"));
  if (!port.isEmpty()) server += u':' + port;
  return QStringLiteral("服务器 ") + server + QStringLiteral(" 数据库 ") +
         ConnectionValue(connectionString, QStringLiteral("Initial Catalog"));
}

QString TDatabase::TryConnection(const QString& connectionString, int timeoutSeconds) {
  const QHash<QString, QString> kv = ParseConnectionString(connectionString);
  const QString provider = kv.value(QStringLiteral("provider"));
  const QString name = QStringLiteral("ylfms-try-") + QUuid::createUuid().toString(QUuid::Id128);
  QString error;
  {
    QSqlDatabase db;
    if (provider.compare(QLatin1String(LocalProvider), Qt::CaseInsensitive) == 0) {
      const QString file = kv.value(QStringLiteral("data source"));
      if (file.isEmpty()) return QStringLiteral("未指定数据库文件.");
      if (!QFileInfo::exists(file))
        return QStringLiteral("数据库文件 %1 不存在, 程序启动时会询问是否创建它.")
            .arg(QDir::toNativeSeparators(file));
      const QString damage = LocalFileDamage(file);
      if (!damage.isEmpty()) return damage;
      db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
      db.setDatabaseName(file);
      db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    } else if (provider.compare(QLatin1String(ServerProvider), Qt::CaseInsensitive) == 0) {
      db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
      SetServerLogin(db, kv, std::max(1, timeoutSeconds));
    } else {
      return provider.isEmpty() ? QStringLiteral("连接字符串未指定提供者.")
                                : QStringLiteral("不支持的提供者: ") + provider;
    }
    if (!db.open()) error = QStringLiteral("连接时失败,提示如下:\r\n%1").arg(DriverMessage(db.lastError()));
    db.close();
  }
  QSqlDatabase::removeDatabase(name);
  return error;
}

bool TDatabase::IsSqlServer() const {
  return GetProvider() != QLatin1String(LocalProvider);
}

QString TDatabase::DateLiteral(const QDateTime& value) const {
  return DateLiteral(value.date());
}

QString TDatabase::DateLiteral(const QDate& value) const {
  return TSqlDialect::DateLiteral(value, m_engine);
}

QDateTime TDatabase::ServerNow() {
  // The local file has no clock of its own: its time is the workstation's business clock.
  if (m_engine == TSqlEngine::SQLite) return BusinessNow();
  if (const QDateTime fixed = FixedServerNow(); fixed.isValid()) return fixed;
  TRecordSet rs;
  rs.Open(QStringLiteral("select GetDate()"));
  return rs.Fields(0).AsDateTime();
}

void TDatabase::ClearStatementCache() {
  m_statements.clear();
}

bool TDatabase::Preparable(const TTranslatedSql& t) const {
  return m_engine == TSqlEngine::SQLite || IsPreparableOnPg(t.Sql);
}

QVariant TDatabase::BindValue(const QVariant& v) const {
  if (!v.isValid() || v.isNull()) return QVariant(QMetaType::fromType<QString>());
  switch (v.typeId()) {
    // Dates travel as "yyyy-MM-dd HH:mm:ss" on both engines: SQLite stores that text (so text
    // comparison with a date literal orders correctly) and PostgreSQL reads it as a timestamp
    // without any time-zone shift.
    case QMetaType::QDateTime: {
      const QDateTime dt = v.toDateTime();
      return dt.isValid() ? QVariant(dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")))
                          : QVariant(QMetaType::fromType<QString>());
    }
    case QMetaType::QDate: {
      const QDate d = v.toDate();
      return d.isValid() ? QVariant(d.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00"))
                         : QVariant(QMetaType::fromType<QString>());
    }
    case QMetaType::Bool:
      return m_engine == TSqlEngine::SQLite ? QVariant(v.toBool() ? 1 : 0) : v;
    case QMetaType::QString: {
      // A NUL typed or pasted into a field means nothing in a text and PostgreSQL refuses it
      // outright; it is dropped before binding, so both engines store and match the same text.
      const QString text = v.toString();
      if (!text.contains(QChar(u'\0'))) return v;
      return QVariant(QString(text).remove(QChar(u'\0')));
    }
    default:
      return v;
  }
}

std::shared_ptr<TDatabase::TStatement> TDatabase::Statement(const QString& sql, QString* error) {
  EnsureOpen();
  m_lastError = QSqlError();
  std::shared_ptr<TStatement> st = m_statements.value(sql);
  if (st) return st;
  st = std::make_shared<TStatement>();
  st->Translated = TSqlDialect::Translate(sql, m_engine);
  st->Direct = !Preparable(st->Translated);
  if (!st->Direct) {
    st->Query = QSqlQuery(Connection());
    st->Query.setForwardOnly(true);
    if (!st->Query.prepare(st->Translated.Sql)) {
      m_lastError = st->Query.lastError();
      *error = DriverMessage(m_lastError);
      return nullptr;
    }
  }
  if (m_statements.size() >= MaxCachedStatements) m_statements.clear();
  m_statements.insert(sql, st);
  return st;
}

std::shared_ptr<QSqlQuery> TDatabase::RunStatement(const std::shared_ptr<TStatement>& st,
                                                   const QVector<QVariant>& values, QString* error) {
  if (st->Direct) {
    auto q = std::make_shared<QSqlQuery>(Connection());
    q->setForwardOnly(true);
    if (!q->exec(st->Translated.Sql)) {
      m_lastError = q->lastError();
      *error = DriverMessage(m_lastError);
      return nullptr;
    }
    if (m_statementHook) m_statementHook();
    return q;
  }
  QSqlQuery& q = st->Query;
  q.finish();
  for (int i = 0; i < values.size(); ++i)
    q.bindValue(i, values.at(i).isValid() ? values.at(i) : QVariant(QMetaType::fromType<QString>()));
  if (!q.exec()) {
    m_lastError = q.lastError();
    *error = DriverMessage(m_lastError);
    q.finish();
    return nullptr;
  }
  if (m_statementHook) m_statementHook();
  // Shares ownership with the cache, so the statement outlives a cache clear while in use.
  return std::shared_ptr<QSqlQuery>(st, &st->Query);
}

std::shared_ptr<QSqlQuery> TDatabase::Run(const QString& sql, const TDBParameters& params,
                                          const TxDBParameters& blobs, QString* error) {
  const std::shared_ptr<TStatement> st = Statement(sql, error);
  if (!st) return nullptr;
  const QStringList& names = st->Translated.ParamNames;
  QVector<QVariant> values(names.size());  // a marker with no value binds null

  auto bind = [&](const QString& name, const QVariant& value) {
    bool found = false;
    for (int i = 0; i < names.size(); ++i) {
      if (names.at(i).compare(name, Qt::CaseInsensitive) == 0) {
        values[i] = value;
        found = true;
      }
    }
    if (!found) *error = QStringLiteral("参数 '%1' 在语句中不存在").arg(name);
    return found;
  };
  for (const TDBParameter& p : params)
    if (!bind(p.Name, BindValue(p.Value))) return nullptr;
  for (const TxDBParameter& b : blobs)
    if (!bind(b.Name, QVariant(b.Stream))) return nullptr;
  return RunStatement(st, values, error);
}

int TDatabase::ExecuteValues(const QString& sql, const QVector<QVariant>& values) {
  QString error;
  const std::shared_ptr<TStatement> st = Statement(sql, &error);
  if (!st) RaiseWriteError(error, sql);
  if (st->Translated.ParamNames.size() != values.size())
    RaiseWriteError(QStringLiteral("语句有 %1 个参数, 给出了 %2 个值")
                        .arg(st->Translated.ParamNames.size())
                        .arg(values.size()),
                    sql);
  QVector<QVariant> bound;
  bound.reserve(values.size());
  for (const QVariant& v : values) bound.append(BindValue(v));
  const std::shared_ptr<QSqlQuery> q = RunStatement(st, bound, &error);
  if (!q) RaiseWriteError(error, sql);
  const int count = q->numRowsAffected();
  q->finish();
  return count;
}

void TDatabase::RaiseWriteError(const QString& message, const QString& sql) const {
  throw EDatabaseError(message + QStringLiteral("\r\n") + sql, m_lastError.nativeErrorCode(),
                       ClassifyFailure(m_lastError, m_engine));
}

int TDatabase::ExecuteCount(const QString& sql, const TDBParameters& params, const TxDBParameters& blobs) {
  QString error;
  const std::shared_ptr<QSqlQuery> q = Run(sql, params, blobs, &error);
  if (!q) RaiseWriteError(error, sql);
  const int count = q->numRowsAffected();
  q->finish();
  return count;
}

void TDatabase::Execute(const QString& sql, const TDBParameters& params, const TxDBParameters& blobs) {
  ExecuteCount(sql, params, blobs);
}

void TDatabase::BeginTrans() {
  EnsureOpen();
  QSqlDatabase db = Connection();
  if (m_engine == TSqlEngine::SQLite) {
    // Every transaction of the program writes. Taking the file's write lock at the start (waiting
    // up to the busy time-out for another program's write to finish) means the maxima and checks
    // read inside it cannot change before the writes; a deferred start would instead fail at its
    // first write whenever another program committed since its first read.
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("BEGIN IMMEDIATE"))) {
      const QSqlError e = q.lastError();
      throw EDatabaseError(DriverMessage(e), e.nativeErrorCode(), ClassifyFailure(e, m_engine));
    }
  } else if (!db.transaction()) {
    const QSqlError e = db.lastError();
    throw EDatabaseError(DriverMessage(e), e.nativeErrorCode(), ClassifyFailure(e, m_engine));
  }
  m_inTransaction = true;
}

void TDatabase::CommitTrans() {
  QSqlDatabase db = Connection();
  QSqlError e;
  if (m_engine == TSqlEngine::SQLite) {
    // Run as a statement of its own, so that a refusal carries SQLite's result code.
    QSqlQuery q(db);
    if (q.exec(QStringLiteral("COMMIT"))) {
      m_inTransaction = false;
      return;
    }
    e = q.lastError();
  } else {
    if (db.commit()) {
      m_inTransaction = false;
      return;
    }
    e = db.lastError();
  }
  // SQLite keeps the transaction open after a refused COMMIT (another program still reading past
  // the busy time-out); left so, every later write would join it and vanish at exit. The work is
  // rolled back and the failure reported, so the caller's "saved" is never a lie. (PostgreSQL
  // has ended a refused transaction itself.)
  if (m_engine == TSqlEngine::SQLite) db.rollback();
  m_inTransaction = false;
  throw EDatabaseError(DriverMessage(e), e.nativeErrorCode(), ClassifyFailure(e, m_engine));
}

void TDatabase::RollbackTrans() {
  if (!m_inTransaction) return;
  m_inTransaction = false;
  Connection().rollback();
}

TTransaction::~TTransaction() {
  if (!m_done) m_db.RollbackTrans();
}

void TTransaction::Commit() {
  m_db.CommitTrans();
  m_done = true;
}

TDataLayer::TDataLayer() {
  m_database = std::make_unique<TDatabase>();
  g_database = m_database.get();
  m_shared = std::make_unique<TRecordSet>();
  g_shared = m_shared.get();
}

TDataLayer::~TDataLayer() {
  g_shared = nullptr;
  m_shared.reset();
  g_database = nullptr;
  m_database.reset();
}

TDatabase& TheDatabase() {
  if (!g_database) throw EYlError(QStringLiteral("数据访问层尚未建立"));
  return *g_database;
}

TRecordSet& SharedRecordSet() {
  if (!g_shared) throw EYlError(QStringLiteral("数据访问层尚未建立"));
  return *g_shared;
}
