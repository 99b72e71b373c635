#include "data/tconfiger.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QUrl>
#include <QUrlQuery>
#include <algorithm>

#include "data/eylerror.h"
#include "data/messageservice.h"
#include "data/productinfo.h"
#include "data/tdatabase.h"
#include "data/tinifile.h"
#include "data/tschema.h"
#include "data/tschemaupgrade.h"

namespace {

const QString DbSection = QStringLiteral("db");
const QString LoginSection = QStringLiteral("Login");

// The scrambling key word: ten lower-case letters, the same for every value and every run, so
// that files written by any installation read everywhere.
constexpr char KeyWord[] = "wuyeguanli";
static_assert(sizeof(KeyWord) == 11);

// A value that would end early or lose characters in a "Key=Value;" string is written between
// double quotes with inner quotes doubled, the way connection strings quote values.
QString ConnValue(const QString& v) {
  if (!v.contains(u';') && !v.startsWith(u'"') && v.trimmed() == v) return v;
  QString q = v;
  q.replace(u'"', QStringLiteral("\"\""));
  return u'"' + q + u'"';
}

// Scrambling maps a control character of a secret onto another control character, and a line
// break or a NUL among them would not survive the ini file (a TAB in the third place becomes a line
// break). Such a scrambled value is written in base64 behind a mark; every other value is written
// as the scrambled bytes themselves, as files have always held them.
const QByteArray EncodedMark = QByteArrayLiteral("~b64~");

QByteArray StoredForm(const QByteArray& scrambled) {
  const bool plain = std::none_of(scrambled.begin(), scrambled.end(),
                                  [](char c) { return static_cast<unsigned char>(c) < 0x20; });
  if (plain && !scrambled.startsWith(EncodedMark)) return scrambled;
  return EncodedMark + scrambled.toBase64();
}

QByteArray ScrambledForm(const QByteArray& stored) {
  if (!stored.startsWith(EncodedMark)) return stored;
  return QByteArray::fromBase64(stored.mid(EncodedMark.size()));
}

QString DecodeBody(const QByteArray& body) {
  QStringDecoder utf8(QStringDecoder::Utf8);
  const QString text = utf8.decode(body);
  return utf8.hasError() ? TIniFile::FromAnsi(body) : text;
}

}  // namespace

QString ConfigFilePath() {
  return QDir(HomeFolder()).filePath(QStringLiteral("cfg.ini"));
}

QString DefaultDatabaseFile(const QString& baseName) {
  if (baseName.isEmpty()) {
    const QFileInfo exe(QCoreApplication::applicationFilePath());
    return exe.dir().filePath(exe.completeBaseName() + QStringLiteral(".db"));
  }
  return QDir(HomeFolder()).filePath(baseName + QStringLiteral(".db"));
}

QString DefaultDatabaseFile() {
  return DefaultDatabaseFile(QString::fromUtf16(ProductInfo::DatabaseBaseName));
}

QString ReadLastLoginId() {
  return TIniFile(ConfigFilePath()).ReadString(LoginSection, QStringLiteral("LastLoginId"));
}

void WriteLastLoginId(const QString& loginId) {
  QDir().mkpath(HomeFolder());
  TIniFile ini(ConfigFilePath());
  ini.WriteString(LoginSection, QStringLiteral("LastLoginId"), loginId);
  ini.UpdateFile();
}

TConfiger::TConfiger(const QString& iniPath) : m_iniPath(iniPath) {
  Load();
}

QByteArray TConfiger::ScrambleText(const QByteArray& bytes) {
  QByteArray out = bytes;
  for (qsizetype i = 0; i < out.size(); ++i)
    out[i] = static_cast<char>(static_cast<unsigned char>(out.at(i)) ^
                               (static_cast<unsigned char>(KeyWord[(i + 1) % 10]) % 10));
  return out;
}

void TConfiger::Load() {
  const TIniFile ini(m_iniPath);
  auto secret = [&](const char* key) {
    return TIniFile::FromAnsi(
        ScrambleText(ScrambledForm(ini.ReadBytes(DbSection, QString::fromLatin1(key)))));
  };
  // A file without settings (none yet, or only the last login name) means the local file.
  providerIdx = ini.ReadInteger(DbSection, QStringLiteral("providerIdx"), FileProvider);
  defaultCon = ini.ReadBool(DbSection, QStringLiteral("defaultCon"), true);
  mssqlServer = ini.ReadString(DbSection, QStringLiteral("mssqlServer"));
  mssqlPort = ini.ReadInteger(DbSection, QStringLiteral("mssqlPort"), 5432);
  mssqlDb = ini.ReadString(DbSection, QStringLiteral("mssqlDb"));
  mssqlUser = ini.ReadString(DbSection, QStringLiteral("mssqlUser"));
  mssqlPw = secret("mssqlPw");
  jetfile = secret("jetfile");
  jetUser = ini.ReadString(DbSection, QStringLiteral("jetUser"));
  jetPw = secret("jetPw");
  dipUrl = ini.ReadString(DbSection, QStringLiteral("dipUrl"));
  dipUser = ini.ReadString(DbSection, QStringLiteral("dipUser"));
}

void TConfiger::Save() {
  QDir().mkpath(QFileInfo(m_iniPath).absolutePath());
  TIniFile ini(m_iniPath);
  auto secret = [&](const char* key, const QString& value) {
    ini.WriteBytes(DbSection, QString::fromLatin1(key), StoredForm(ScrambleText(TIniFile::ToAnsi(value))));
  };
  ini.WriteString(DbSection, QStringLiteral("mssqlServer"), mssqlServer);
  ini.WriteInteger(DbSection, QStringLiteral("mssqlPort"), mssqlPort);
  ini.WriteString(DbSection, QStringLiteral("mssqlDb"), mssqlDb);
  ini.WriteString(DbSection, QStringLiteral("mssqlUser"), mssqlUser);
  secret("mssqlPw", mssqlPw);
  secret("jetfile", jetfile);
  ini.WriteString(DbSection, QStringLiteral("jetUser"), jetUser);
  secret("jetPw", jetPw);
  ini.WriteString(DbSection, QStringLiteral("dipUrl"), dipUrl);
  ini.WriteString(DbSection, QStringLiteral("dipUser"), dipUser);
  ini.WriteInteger(DbSection, QStringLiteral("providerIdx"), providerIdx);
  ini.WriteBool(DbSection, QStringLiteral("defaultCon"), defaultCon);

  QString conn;
  if (providerIdx == ServerProvider)
    conn = ServerConnectionString();
  else if (providerIdx == FileProvider)
    conn = FileConnectionString();
  secret("ConnStr", conn);
  ini.UpdateFile();
}

void TConfiger::SetConnection(const QString& connectionString) {
  auto value = [&connectionString](const char* key) {
    return TDatabase::ConnectionValue(connectionString, QString::fromLatin1(key));
  };
  if (value("Provider") == QLatin1String(TDatabase::ServerProvider)) {
    providerIdx = ServerProvider;
    mssqlServer = value("Data Source");
    mssqlPort = value("Port").toInt();
    mssqlDb = value("Initial Catalog");
    mssqlUser = value("User ID");
    mssqlPw = value("Password");
  } else {
    providerIdx = FileProvider;
    defaultCon = false;
    jetfile = value("Data Source");
  }
}

QString TConfiger::ServerConnectionString() const {
  // Joined piece by piece: a second arg() pass would read a "%1" typed into a value as a marker.
  return QStringLiteral("Provider=PostgreSQL;Persist Security Info=False;User ID=") + ConnValue(mssqlUser) +
         QStringLiteral(";Password=") + ConnValue(mssqlPw) + QStringLiteral(";Initial Catalog=") +
         ConnValue(mssqlDb) + QStringLiteral(";Data Source=") + ConnValue(mssqlServer) +
         QStringLiteral(";Port=") + QString::number(mssqlPort) + u';';
}

QString TConfiger::FileConnectionString() const {
  return QStringLiteral("Provider=SQLite;Mode = ReadWrite;Data Source=%1;Persist Security Info=True")
      .arg(ConnValue(jetfile));
}

QString TConfiger::DefaultFileConnectionString(const QString& file) {
  return QStringLiteral("Provider=SQLite;Data Source=%1;Persist Security Info=True").arg(ConnValue(file));
}

QString TConfiger::BrokerConnectionString(const QStringList& lines) {
  auto line = [&](int i) { return ConnValue(lines.value(i).trimmed()); };
  return QStringLiteral(
             "Provider=PostgreSQL;Data Source=%1;Port=%2;User ID=%3;Password=%4;Initial Catalog=%5;"
             "Persist Security Info=True")
      .arg(line(0), line(1), line(2), line(3), line(4));
}

QStringList TConfiger::SplitLines(const QString& text) {
  if (text.isEmpty()) return {};
  static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
  QStringList lines = text.split(breaks);
  if (lines.last().isEmpty()) lines.removeLast();
  return lines;
}

QString TConfiger::GetConnectionString() {
  if (providerIdx == FileProvider && defaultCon) return DefaultFileConnectionString(DefaultDatabaseFile());
  if (providerIdx == BrokerProvider) return FetchBrokerConnection();
  const TIniFile ini(m_iniPath);
  return TIniFile::FromAnsi(ScrambleText(ScrambledForm(ini.ReadBytes(DbSection, QStringLiteral("ConnStr")))));
}

QString TConfiger::FetchBrokerConnection() {
  QUrl url(dipUrl);
  QUrlQuery query(url);
  query.addQueryItem(QStringLiteral("user"), dipUser);
  url.setQuery(query);

  QNetworkAccessManager manager;
  QNetworkRequest request(url);
  request.setTransferTimeout(BrokerTimeoutMs);
  QNetworkReply* reply = manager.get(request);
  QEventLoop loop;
  QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
  if (!reply->isFinished()) loop.exec(QEventLoop::ExcludeUserInputEvents);
  const bool failed = reply->error() != QNetworkReply::NoError || !url.isValid() || dipUrl.isEmpty();
  const QByteArray body = failed ? QByteArray() : reply->readAll();
  delete reply;
  if (failed) {
    ShowInfo(QStringLiteral("无法获得DIP连接信息,请检查网络是否畅通."));
    return {};
  }
  const QStringList lines = SplitLines(DecodeBody(body));
  if (lines.size() != 5) return {};
  return BrokerConnectionString(lines);
}

bool TConfiger::ConnectDatabase(TDatabase& db) {
  const QString conn = GetConnectionString();
  const bool local =
      TDatabase::ConnectionValue(conn, QStringLiteral("Provider")) == QLatin1String(TDatabase::LocalProvider);
  const bool defaultFile = providerIdx == FileProvider && defaultCon;
  bool created = false;
  QString file;
  if (local) {
    file = TDatabase::ConnectionValue(conn, QStringLiteral("Data Source"));
    if (!file.isEmpty() && !QFileInfo::exists(file)) {
      if (!defaultFile &&
          !ConfirmWarning(QStringLiteral("数据库文件 %1 不存在.\r\n要在这里创建一个新的数据库吗?").arg(file)))
        return false;
      QDir().mkpath(QFileInfo(file).absolutePath());
      created = true;
    }
  }
  if (!db.Connect(conn)) {
    if (created) QFile::remove(file);
    return false;
  }
  if (TSchema::Exists(db)) {
    // An older database gets the newer indexes and columns; a newer one is not touched.
    QString message;
    if (TSchemaUpgrade::Upgrade(db, &message)) return true;
    ShowInfo(message);
    db.SetConnected(false);
    return false;
  }

  auto fail = [&](const QString& message) {
    ShowInfo(message);
    db.SetConnected(false);
    if (created) QFile::remove(file);
    return false;
  };
  if (!db.Connection().tables().isEmpty())
    return fail(QStringLiteral("连接时失败,提示如下:\r\n这个数据库不是本系统的数据库."));
  if (!(local && defaultFile) && !created &&
      !ConfirmWarning(QStringLiteral("数据库中还没有本系统的数据表.\r\n要现在创建吗?"))) {
    db.SetConnected(false);
    return false;
  }
  try {
    TSchema::Create(db);
  } catch (const EYlError& e) {
    return fail(QStringLiteral("创建数据库失败,提示如下:\r\n") + e.Message());
  }
  return true;
}

QString TConfiger::ChosenConnectionString() {
  switch (providerIdx) {
    case ServerProvider:
      return ServerConnectionString();
    case BrokerProvider:
      return FetchBrokerConnection();
    default:
      return defaultCon ? DefaultFileConnectionString(DefaultDatabaseFile()) : FileConnectionString();
  }
}

namespace {

// "key=value;" pairs, keys in lower case, values trimmed and without surrounding quotes.
QHash<QString, QString> KeyValuePairs(const QString& text) {
  QHash<QString, QString> out;
  for (const QString& part : text.split(u';', Qt::SkipEmptyParts)) {
    const qsizetype eq = part.indexOf(u'=');
    if (eq <= 0) continue;
    QString value = part.mid(eq + 1).trimmed();
    if (value.size() >= 2 && (value.front() == u'\'' || value.front() == u'"') &&
        value.back() == value.front())
      value = value.mid(1, value.size() - 2);
    out.insert(part.left(eq).trimmed().toLower(), value);
  }
  return out;
}

// libpq key words: key=value separated by blanks; a value in single quotes may hold blanks, with
// \' and \\ for a quote and a backslash.
QHash<QString, QString> LibpqPairs(const QString& text) {
  QHash<QString, QString> out;
  qsizetype at = 0;
  const qsizetype n = text.size();
  while (at < n) {
    while (at < n && text.at(at).isSpace()) ++at;
    const qsizetype eq = text.indexOf(u'=', at);
    if (at >= n || eq < 0) break;
    const QString key = text.mid(at, eq - at).trimmed().toLower();
    at = eq + 1;
    while (at < n && text.at(at).isSpace()) ++at;
    QString value;
    if (at < n && text.at(at) == u'\'') {
      for (++at; at < n && text.at(at) != u'\''; ++at) {
        if (text.at(at) == u'\\' && at + 1 < n) ++at;
        value += text.at(at);
      }
      ++at;
    } else {
      while (at < n && !text.at(at).isSpace()) value += text.at(at++);
    }
    out.insert(key, value);
  }
  return out;
}

}  // namespace

bool TConfiger::ReadConnectionText(const QString& pasted) {
  const QString text = pasted.trimmed();
  auto server = [this](const QString& host, int port, const QString& db, const QString& user,
                       const QString& password) {
    providerIdx = ServerProvider;
    mssqlServer = host;
    mssqlPort = port > 0 && port <= 65535 ? port : 5432;
    mssqlDb = db;
    mssqlUser = user;
    mssqlPw = password;
  };
  if (text.startsWith(QLatin1String("postgres://"), Qt::CaseInsensitive) ||
      text.startsWith(QLatin1String("postgresql://"), Qt::CaseInsensitive)) {
    const QUrl url(text);
    if (!url.isValid() || url.host().isEmpty()) return false;
    server(url.host(), url.port(5432), url.path().mid(1), url.userName(), url.password());
    return true;
  }
  if (text.contains(QLatin1String("provider="), Qt::CaseInsensitive)) {
    const QHash<QString, QString> kv = KeyValuePairs(text);
    const QString provider = kv.value(QStringLiteral("provider"));
    if (provider.compare(QLatin1String(TDatabase::ServerProvider), Qt::CaseInsensitive) == 0) {
      if (kv.value(QStringLiteral("data source")).isEmpty()) return false;
      server(kv.value(QStringLiteral("data source")), kv.value(QStringLiteral("port")).toInt(),
             kv.value(QStringLiteral("initial catalog")), kv.value(QStringLiteral("user id")),
             kv.value(QStringLiteral("password")));
      return true;
    }
    if (provider.compare(QLatin1String(TDatabase::LocalProvider), Qt::CaseInsensitive) == 0) {
      const QString file = kv.value(QStringLiteral("data source"));
      if (file.isEmpty()) return false;
      providerIdx = FileProvider;
      defaultCon = false;
      jetfile = file;
      return true;
    }
    return false;
  }
  if (text.contains(QLatin1String("host="), Qt::CaseInsensitive) ||
      text.contains(QLatin1String("dbname="), Qt::CaseInsensitive)) {
    const QHash<QString, QString> kv = LibpqPairs(text);
    const QString host = kv.value(QStringLiteral("host"), QStringLiteral("localhost"));
    server(host, kv.value(QStringLiteral("port")).toInt(), kv.value(QStringLiteral("dbname")),
           kv.value(QStringLiteral("user")), kv.value(QStringLiteral("password")));
    return true;
  }
  return false;
}
