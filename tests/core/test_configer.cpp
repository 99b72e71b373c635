/*
 * Tests TConfiger's settings, connection strings and database start-up. They cover secret
 * scrambling, the layout and permissions of the saved settings file, the three connection strings
 * (server, local file, broker) and the broker's HTTP answer. They also cover how ConnectDatabase
 * treats a missing, foreign, newer, older or damaged local database. Most tests create a
 * THomeFolder first; home.File names files inside it, and the save test expects no settings file
 * to exist before its first Save. Tests that show dialogs install a TScriptedResponder: Script
 * supplies the answers, and Shown and LastText record what was displayed.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTcpServer>
#include <QTcpSocket>

#include "data/eylerror.h"
#include "data/messageservice.h"
#include "data/tconfiger.h"
#include "data/tdatabase.h"
#include "data/tinifile.h"
#include "data/trecordset.h"
#include "data/tschema.h"
#include "data/tschemaupgrade.h"
#include "homefolder.h"

namespace {

// Returns an empty array when the file cannot be opened, so a missing file compares equal to empty
// content.
QByteArray ReadAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Applying ScrambleText twice must give back the input, and the length must stay the same. The
// inputs are one byte, text with separators, a non-ASCII path in the ANSI encoding and a 300-byte
// run; the empty input must stay empty.
TEST(Configer, ScramblingIsItsOwnInverseAndKeepsEmptyEmpty) {
  EXPECT_TRUE(TConfiger::ScrambleText(QByteArray()).isEmpty());
  const QByteArray values[] = {"a", "secret pass;word=1",
                               TIniFile::ToAnsi(QStringLiteral("D:\\数据\\物业.db")), QByteArray(300, 'x')};
  for (const QByteArray& v : values) {
    const QByteArray s = TConfiger::ScrambleText(v);
    EXPECT_EQ(s.size(), v.size());
    EXPECT_EQ(TConfiger::ScrambleText(s), v);
  }
  // The key word changes the text: over any ten bytes at least one differs.
  EXPECT_NE(TConfiger::ScrambleText("0123456789"), QByteArray("0123456789"));
}

// On a first start without a settings file, the defaults are the local-file provider, the default
// connection and port 5432. After Save, a new TConfiger must read every field back from the file.
TEST(Configer, ScrambledSecretsInTheFileAndDefaults) {
  THomeFolder home;
  TConfiger fresh;
  EXPECT_FALSE(QFile::exists(ConfigFilePath()));
  EXPECT_EQ(fresh.providerIdx, TConfiger::FileProvider) << "no settings yet: the local database file";
  EXPECT_TRUE(fresh.defaultCon);
  EXPECT_EQ(fresh.mssqlPort, 5432);

  fresh.providerIdx = TConfiger::ServerProvider;
  fresh.mssqlServer = "db.example";
  fresh.mssqlPort = 6543;
  fresh.mssqlDb = "estate";
  fresh.mssqlUser = "office";
  fresh.mssqlPw = "p;w\"1";
  fresh.jetfile = QStringLiteral("/数据/物业.db");
  fresh.jetPw = "jetsecret";
  fresh.dipUrl = "http://broker/ask";
  fresh.dipUser = "zhang";
  fresh.Save();

  const QByteArray file = ReadAll(ConfigFilePath());
  // The file is CRLF text whose first section is [db].
  EXPECT_TRUE(file.startsWith("[db]\r\n"));
  EXPECT_TRUE(file.contains("mssqlServer=db.example\r\n"));
  EXPECT_TRUE(file.contains("mssqlPort=6543\r\n"));
  // ServerProvider is written as 0 and the boolean defaultCon as 1.
  EXPECT_TRUE(file.contains("providerIdx=0\r\n"));
  EXPECT_TRUE(file.contains("defaultCon=1\r\n"));
  EXPECT_FALSE(file.contains("p;w")) << "the password is scrambled";
  EXPECT_FALSE(file.contains("jetsecret"));
  // The ANSI bytes of the path's non-ASCII part do not appear, so jetfile is stored scrambled like
  // the passwords.
  EXPECT_FALSE(file.contains(TIniFile::ToAnsi(QStringLiteral("物业"))));
  // The settings file holds the scrambled secrets, so the group and other read/write bits must all
  // be clear.
  const QFileDevice::Permissions perms = QFileInfo(ConfigFilePath()).permissions();
  EXPECT_TRUE(perms.testFlags(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
  EXPECT_FALSE(perms & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther |
                        QFileDevice::WriteOther))
      << "owner-only";

  TConfiger again;
  EXPECT_EQ(again.providerIdx, 0);
  EXPECT_EQ(again.mssqlPw, QStringLiteral("p;w\"1"));
  EXPECT_EQ(again.jetfile, QStringLiteral("/数据/物业.db"));
  EXPECT_EQ(again.jetPw, QStringLiteral("jetsecret"));
  EXPECT_EQ(again.mssqlPort, 6543);
  EXPECT_EQ(again.GetConnectionString(), again.ServerConnectionString()) << "ConnStr read back from the file";
}

// Secrets with control characters come back exactly; values written by earlier builds (the bare
// scrambled bytes) still read.
TEST(Configer, ScrambledSecretsWithControlCharactersSurviveTheFile) {
  THomeFolder home;
  const QString secrets[] = {
      QStringLiteral("ab\tcd"),            // the TAB in the fourth place scrambles to a line break
      QStringLiteral("\t\t\t\t\t\t\t\t"),  // every position of the key word
      QStringLiteral("x\r\ny\rz\n"),
      QStringLiteral("~b64~看起来像标记"),  // plain text that begins like the mark
      QStringLiteral("普通密码 1"),
  };
  // Each secret is saved as both passwords and read back by a fresh TConfiger. It is also pulled
  // out of the generated connection string through ConnectionValue, so the quoting in that string
  // must also carry tabs and line breaks.
  for (const QString& secret : secrets) {
    SCOPED_TRACE(secret.toStdString());
    TConfiger c;
    c.providerIdx = TConfiger::ServerProvider;
    c.mssqlServer = "127.0.0.1";
    c.mssqlPw = secret;
    c.jetPw = secret;
    c.Save();
    TConfiger again;
    EXPECT_EQ(again.mssqlPw, secret);
    EXPECT_EQ(again.jetPw, secret);
    EXPECT_EQ(TDatabase::ConnectionValue(again.GetConnectionString(), "Password"), secret);
  }
  // Only the last secret of the loop is in the file at this point; it has no control characters.
  const QByteArray file = ReadAll(ConfigFilePath());
  EXPECT_TRUE(file.contains(TConfiger::ScrambleText(TIniFile::ToAnsi(QStringLiteral("普通密码 1")))))
      << "a secret without control characters is stored as before";

  // A file of an earlier build: the scrambled bytes as they are.
  QFile old(ConfigFilePath());
  ASSERT_TRUE(old.open(QIODevice::WriteOnly | QIODevice::Truncate));
  // The hand-written line holds the bare scrambled bytes with no prefix, and its key differs in
  // letter case from what Save writes. Reading it must still yield the plain password.
  old.write("[db]\r\nprovIderIdx=0\r\nmssqlPw=" + TConfiger::ScrambleText("old;pw") + "\r\n");
  old.close();
  EXPECT_EQ(TConfiger().mssqlPw, QStringLiteral("old;pw"));
}

// A "%1" .. "%9" typed into any value is a character of the value: nothing takes the port's
// place and the port stays.
TEST(Configer, PercentMarkersInValuesAreKept) {
  // Each field is read back through ConnectionValue: %1, %2, %5 and %9 come back literally, and
  // Port still reads 5433. BrokerConnectionString takes its five items in the order server, port,
  // user, password, database.
  THomeFolder home;
  TConfiger c;
  c.mssqlServer = "srv%1";
  c.mssqlPort = 5433;
  c.mssqlDb = "db%2";
  c.mssqlUser = "user%9";
  c.mssqlPw = "pw%1%5";
  const QString server = c.ServerConnectionString();
  EXPECT_EQ(TDatabase::ConnectionValue(server, "Password"), QStringLiteral("pw%1%5"));
  EXPECT_EQ(TDatabase::ConnectionValue(server, "User ID"), QStringLiteral("user%9"));
  EXPECT_EQ(TDatabase::ConnectionValue(server, "Initial Catalog"), QStringLiteral("db%2"));
  EXPECT_EQ(TDatabase::ConnectionValue(server, "Data Source"), QStringLiteral("srv%1"));
  EXPECT_EQ(TDatabase::ConnectionValue(server, "Port"), QStringLiteral("5433"));
  const QString broker = TConfiger::BrokerConnectionString({"srv%1", "5433", "u%2", "p%1", "d%3"});
  EXPECT_EQ(TDatabase::ConnectionValue(broker, "Password"), QStringLiteral("p%1"));
  EXPECT_EQ(TDatabase::ConnectionValue(broker, "Port"), QStringLiteral("5433"));
}

// The same through a real server: a login whose name and password hold "%1" connects on the
// configured port.
TEST(Configer, ServerLoginWithPercentMarkersConnects) {
  // Skipped unless YLFMS_TEST_PG holds a PostgreSQL connection string; its Data Source, Port and
  // Initial Catalog are reused for the new login.
  const QString test = qEnvironmentVariable("YLFMS_TEST_PG");
  if (test.isEmpty()) GTEST_SKIP() << "YLFMS_TEST_PG is not set";
  THomeFolder home;
  TScriptedResponder msgs;
  TDataLayer layer;
  ASSERT_TRUE(TheDatabase().Connect(test));
  // The role name carries a percent marker plus the process id, so separate runs create different
  // roles.
  const QString role =
      QStringLiteral("ylt%1_%2").arg(QStringLiteral("%1")).arg(QCoreApplication::applicationPid());
  const QString password = QStringLiteral("pw%1%5;x");
  // Drops any leftover role of the same name, then creates it as a login with the marked password,
  // which also contains a semicolon.
  TheDatabase().Execute(QStringLiteral("drop role if exists \"%1\"").arg(role));
  TheDatabase().Execute(QStringLiteral("create role \"%1\" login password '%2'").arg(role, password));

  TConfiger c;
  c.mssqlServer = TDatabase::ConnectionValue(test, "Data Source");
  c.mssqlPort = TDatabase::ConnectionValue(test, "Port").toInt();
  c.mssqlDb = TDatabase::ConnectionValue(test, "Initial Catalog");
  c.mssqlUser = role;
  c.mssqlPw = password;
  {
    // The inner scope ends the second connection before the role is dropped again below.
    TDatabase other;
    ASSERT_TRUE(other.Connect(c.ServerConnectionString())) << msgs.LastText().toStdString();
    QString error;
    auto q = other.Run(QStringLiteral("select current_user"), {}, {}, &error);
    ASSERT_TRUE(q && q->next()) << error.toStdString();
    // select current_user proves that the login ran under the new role and not under the test's
    // own account.
    EXPECT_EQ(q->value(0).toString(), role);
    q->finish();
  }
  TheDatabase().Execute(QStringLiteral("drop role if exists \"%1\"").arg(role));
}

// Checks the exact text of each builder. The server string quotes a password that contains a
// semicolon, and the file string leaves out jetUser and jetPw. With defaultCon set,
// GetConnectionString points at ylfms.db in the home folder instead of jetfile.
TEST(Configer, TheThreeConnectionStrings) {
  THomeFolder home;
  TConfiger c;
  c.mssqlServer = "10.0.0.5";
  c.mssqlPort = 5433;
  c.mssqlDb = "wy";
  c.mssqlUser = "office";
  c.mssqlPw = "a;b";
  c.jetfile = "/srv/wy.db";
  c.jetUser = "jetuser";
  c.jetPw = "jetpw";

  const QString server = c.ServerConnectionString();
  EXPECT_EQ(server,
            QStringLiteral("Provider=PostgreSQL;Persist Security Info=False;User ID=office;Password=\"a;b\";"
                           "Initial Catalog=wy;Data Source=10.0.0.5;Port=5433;"));
  EXPECT_EQ(TDatabase::ConnectionValue(server, "Password"), QStringLiteral("a;b"));
  EXPECT_EQ(TDatabase::ConnectionValue(server, "Data Source"), QStringLiteral("10.0.0.5"));

  const QString file = c.FileConnectionString();
  EXPECT_EQ(file, QStringLiteral(
                      "Provider=SQLite;Mode = ReadWrite;Data Source=/srv/wy.db;Persist Security Info=True"));
  EXPECT_FALSE(file.contains("jetuser"));
  EXPECT_FALSE(file.contains("jetpw")) << "the local file has no password";

  c.providerIdx = TConfiger::FileProvider;
  c.defaultCon = true;
  const QString def = c.GetConnectionString();
  EXPECT_EQ(def, QStringLiteral("Provider=SQLite;Data Source=%1;Persist Security Info=True")
                     .arg(home.File(QStringLiteral("ylfms.db"))));
  EXPECT_EQ(TDatabase::ConnectionValue(def, "Data Source"), home.File(QStringLiteral("ylfms.db")));

  // Saving with the chosen file stores that string; the broker stores none.
  c.defaultCon = false;
  c.Save();
  // With defaultCon false and the file provider, the string that Save stored reads back as the
  // chosen-file string.
  EXPECT_EQ(c.GetConnectionString(), file);
  c.providerIdx = TConfiger::BrokerProvider;
  c.Save();
  TIniFile ini(ConfigFilePath());
  // With the broker provider, Save still writes the ConnStr key but leaves its value empty.
  EXPECT_TRUE(ini.ValueExists("db", "ConnStr"));
  EXPECT_TRUE(ini.ReadBytes("db", "ConnStr").isEmpty());

  EXPECT_EQ(TConfiger::BrokerConnectionString({"pg.host", "5432", "u", "p", "wy"}),
            QStringLiteral("Provider=PostgreSQL;Data Source=pg.host;Port=5432;User ID=u;Password=p;"
                           "Initial Catalog=wy;Persist Security Info=True"));
}

// WriteLastLoginId rewrites only its own value. After two writes the [Login] section holds exactly
// one LastLoginId, and the [db] settings saved earlier read back unchanged.
TEST(Configer, LastLoginIdKeepsTheOtherSettings) {
  THomeFolder home;
  EXPECT_EQ(ReadLastLoginId(), QString());
  TConfiger c;
  c.providerIdx = TConfiger::ServerProvider;
  c.mssqlServer = "srv";
  c.Save();
  WriteLastLoginId(QStringLiteral("张三"));
  EXPECT_EQ(ReadLastLoginId(), QStringLiteral("张三"));
  WriteLastLoginId("li");
  EXPECT_EQ(ReadLastLoginId(), QStringLiteral("li"));
  TConfiger again;
  EXPECT_EQ(again.providerIdx, 0);
  EXPECT_EQ(again.mssqlServer, QStringLiteral("srv"));
  const QByteArray file = ReadAll(ConfigFilePath());
  EXPECT_EQ(file.count("LastLoginId="), 1);
  EXPECT_TRUE(file.contains("[Login]\r\nLastLoginId=li\r\n"));
}

// A file that holds only the [Login] section has no [db] values, so the first-start defaults
// apply.
TEST(Configer, FileWithOnlyTheLoginSectionStillMeansTheLocalFile) {
  THomeFolder home;
  WriteLastLoginId("sa");
  TConfiger c;
  EXPECT_EQ(c.providerIdx, TConfiger::FileProvider);
  EXPECT_TRUE(c.defaultCon);
}

// The hand-written file has a comment line, LF line ends, an upper-case section name, and blanks
// around a key and a value. A non-numeric port falls back to 5432, and defaultCon=7 counts as
// true.
TEST(Configer, HandEditedFileIsReadTolerantly) {
  THomeFolder home;
  QFile f(ConfigFilePath());
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("; written by hand\n[DB]\n providerIdx = 2 \nmssqlPort=abc\ndefaultCon=7\ndipUrl= http://b/x \n");
  f.close();
  TConfiger c;
  EXPECT_EQ(c.providerIdx, 2);
  EXPECT_EQ(c.mssqlPort, 5432) << "not a number: the default";
  EXPECT_TRUE(c.defaultCon) << "any non-zero number is true";
  EXPECT_EQ(c.dipUrl, QStringLiteral("http://b/x"));
}

// A final line break adds no empty line, while an inner empty line counts. For example,
// "a\r\nb\r\nc\r\nd\r\ne\r\n\r\n" gives five lines plus one empty line, 6 in all, and "" gives 0.
TEST(Configer, SplitLinesCountsLikeAListOfLines) {
  struct TCase {
    const char* Text;
    int Lines;
  };
  const TCase cases[] = {{"", 0},
                         {"a", 1},
                         {"a\r\n", 1},
                         {"a\r\nb\r\nc\r\nd\r\ne", 5},
                         {"a\nb\nc\nd\ne\n", 5},
                         {"a\r\n\r\nc\r\nd\r\ne", 5},
                         {"a\r\nb\r\nc\r\nd\r\ne\r\n\r\n", 6}};
  for (const TCase& c : cases)
    EXPECT_EQ(TConfiger::SplitLines(QString::fromLatin1(c.Text)).size(), c.Lines) << c.Text;
}

// A one-shot HTTP server on loopback that answers every GET with a fixed body.
class TBrokerServer {
 public:
  // Listens on a loopback port chosen by the system. Bytes from every connection accumulate in the
  // one m_request. Once the blank line ending the headers has arrived, the reply with the given
  // status and body is written and the socket is closed. Replies are only sent while the event
  // loop runs, so the client under test must run it while it waits.
  explicit TBrokerServer(QByteArray body, int status = 200) : m_body(std::move(body)), m_status(status) {
    m_server.listen(QHostAddress::LocalHost);
    QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
      while (QTcpSocket* s = m_server.nextPendingConnection()) {
        QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] {
          m_request += s->readAll();
          // A request that arrives in several reads is answered only once its headers are
          // complete.
          if (!m_request.contains("\r\n\r\n")) return;
          s->write("HTTP/1.1 " + QByteArray::number(m_status) +
                   " X\r\nContent-Type: text/plain\r\nContent-Length: " + QByteArray::number(m_body.size()) +
                   "\r\nConnection: close\r\n\r\n" + m_body);
          s->disconnectFromHost();
        });
      }
    });
  }
  // Uses the port picked at listen time and the path /dip.
  QString Url() const { return QStringLiteral("http://127.0.0.1:%1/dip").arg(m_server.serverPort()); }
  // Returns the request line, the text before the first CRLF. If there is no CRLF, indexOf gives
  // -1 and left returns the whole buffer.
  QByteArray RequestLine() const { return m_request.left(m_request.indexOf("\r\n")); }

 private:
  QTcpServer m_server;
  QByteArray m_body;
  int m_status;
  // Every byte received, in arrival order.
  QByteArray m_request;
};

// Each case gets a fresh server and home folder. A body of exactly five CRLF-ended lines becomes
// the PostgreSQL string. Four lines, a trailing sixth part or an empty body give an empty string
// without a message, and status 500 gives an empty string and one message. The user name goes into
// the query as UTF-8 percent-encoding, so "张 三&x" is sent as %E5%BC%A0%20%E4%B8%89%26x.
TEST(Configer, BrokerAnswers) {
  struct TCase {
    const char* Body;
    int Status;
    const char* Expected;
    bool Message;
  };
  const TCase cases[] = {
      {"pg1\r\n5433\r\noffice\r\nsecret\r\nwy\r\n", 200,
       "Provider=PostgreSQL;Data Source=pg1;Port=5433;User ID=office;Password=secret;Initial Catalog=wy;"
       "Persist Security Info=True",
       false},
      {"pg1\r\n5433\r\noffice\r\nsecret", 200, "", false},
      {"pg1\r\n5433\r\noffice\r\nsecret\r\nwy\r\nextra", 200, "", false},
      {"", 200, "", false},
      {"pg1\r\n5433\r\noffice\r\nsecret\r\nwy\r\n", 500, "", true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Body);
    THomeFolder home;
    TScriptedResponder msgs;
    TBrokerServer server(c.Body, c.Status);
    TConfiger cfg;
    cfg.providerIdx = TConfiger::BrokerProvider;
    cfg.dipUrl = server.Url();
    cfg.dipUser = QStringLiteral("张 三&x");
    EXPECT_EQ(cfg.GetConnectionString(), QString::fromLatin1(c.Expected));
    EXPECT_EQ(msgs.Shown().size(), c.Message ? 1 : 0);
    EXPECT_TRUE(server.RequestLine().startsWith("GET /dip?user=%E5%BC%A0%20%E4%B8%89%26x HTTP/1.1"))
        << server.RequestLine().constData();
  }
}

// The probe listener is destroyed at the end of its scope, so the port has no listener and the
// request fails, within BrokerTimeoutMs. An empty dipUrl also gives an empty result and exactly
// one message.
TEST(Configer, BrokerUnreachableShowsTheMessage) {
  THomeFolder home;
  TScriptedResponder msgs;
  // A port that was just free: nothing listens there any more.
  quint16 port = 0;
  {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    port = probe.serverPort();
  }
  TConfiger cfg;
  cfg.providerIdx = TConfiger::BrokerProvider;
  cfg.dipUrl = QStringLiteral("http://127.0.0.1:%1/dip").arg(port);
  cfg.BrokerTimeoutMs = 3000;
  EXPECT_EQ(cfg.FetchBrokerConnection(), QString());
  ASSERT_EQ(msgs.Shown().size(), 1);
  EXPECT_EQ(msgs.LastText(), QStringLiteral("\r\n无法获得DIP连接信息,请检查网络是否畅通.\t"));

  msgs.Clear();
  cfg.dipUrl.clear();
  EXPECT_EQ(cfg.FetchBrokerConnection(), QString());
  EXPECT_EQ(msgs.Shown().size(), 1) << "no broker address is a failed request too";
}

// With no settings file, ConnectDatabase creates ylfms.db in the home folder with the schema and
// asks nothing. The second connect, after SetConnected(false), reopens the same file, which the
// name written in the first session shows.
TEST(Configer, FirstStartCreatesTheLocalDatabase) {
  THomeFolder home;
  TScriptedResponder msgs;
  TDataLayer layer;
  TConfiger cfg;
  ASSERT_TRUE(cfg.ConnectDatabase(TheDatabase())) << msgs.LastText().toStdString();
  EXPECT_TRUE(msgs.Shown().isEmpty()) << "the first start asks nothing";
  EXPECT_TRUE(QFile::exists(home.File("ylfms.db")));
  EXPECT_TRUE(TSchema::Exists(TheDatabase()));

  // The next start opens the same file.
  TheDatabase().Execute("update operator set Name=:Name where LoginId='sa'", {MakeParam("Name", "管理员甲")});
  TheDatabase().SetConnected(false);
  ASSERT_TRUE(cfg.ConnectDatabase(TheDatabase()));
  TRecordSet rs;
  rs.Open("select Name from operator where LoginId='sa'");
  EXPECT_EQ(rs.Fields(0).AsString(), QStringLiteral("管理员甲"));
}

// The chosen file does not exist. Answering Cancel returns false, creates nothing and shows one
// message naming the path. Answering Ok creates the file, builds the schema and connects to
// exactly that path.
TEST(Configer, MissingChosenFileIsCreatedOnlyWhenTheUserAgrees) {
  THomeFolder home;
  TScriptedResponder msgs;
  TDataLayer layer;
  TConfiger cfg;
  cfg.defaultCon = false;
  cfg.jetfile = home.File("sub/wy.db");
  cfg.Save();

  msgs.Script({IMessageService::TAnswer::Cancel});
  EXPECT_FALSE(cfg.ConnectDatabase(TheDatabase()));
  EXPECT_FALSE(QFile::exists(cfg.jetfile));
  ASSERT_EQ(msgs.Shown().size(), 1);
  EXPECT_TRUE(msgs.LastText().contains(cfg.jetfile));

  msgs.Script({IMessageService::TAnswer::Ok});
  EXPECT_TRUE(cfg.ConnectDatabase(TheDatabase()));
  EXPECT_TRUE(TSchema::Exists(TheDatabase()));
  EXPECT_EQ(TheDatabase().GetDataSource(), cfg.jetfile);
}

// The file is a SQLite database, but its only table is one this program does not use.
// ConnectDatabase returns false, leaves the connection closed and shows a message.
TEST(Configer, ForeignDatabaseIsRefused) {
  THomeFolder home;
  TScriptedResponder msgs;
  TDataLayer layer;
  ASSERT_TRUE(TheDatabase().Connect(TConfiger::DefaultFileConnectionString(home.File("other.db"))));
  TheDatabase().Execute("create table notes(id integer)");
  TheDatabase().SetConnected(false);
  TConfiger cfg;
  cfg.defaultCon = false;
  cfg.jetfile = home.File("other.db");
  cfg.Save();
  EXPECT_FALSE(cfg.ConnectDatabase(TheDatabase()));
  EXPECT_FALSE(TheDatabase().IsConnected());
  EXPECT_TRUE(msgs.LastText().contains(QStringLiteral("不是本系统的数据库")));
}

// The version check runs at every connect: an older file is brought up, a newer one refused.
TEST(Configer, ConnectUpgradesAnOlderDatabaseAndRefusesANewerOne) {
  THomeFolder home;
  TScriptedResponder msgs;
  TDataLayer layer;
  TConfiger cfg;
  ASSERT_TRUE(cfg.ConnectDatabase(TheDatabase()));
  TDatabase& db = TheDatabase();
  // Writing ProgramVersion()+1 into schemaversion makes the file look newer than the program, so
  // the connect fails and leaves the connection closed.
  db.Execute("update schemaversion set Version=:V", {MakeParam("V", TSchemaUpgrade::ProgramVersion() + 1)});
  db.SetConnected(false);
  EXPECT_FALSE(cfg.ConnectDatabase(db));
  EXPECT_FALSE(db.IsConnected());
  EXPECT_TRUE(msgs.LastText().contains(QStringLiteral("较新版本"))) << msgs.LastText().toStdString();

  // Back to a first-release file: no version table, no unique codes. (The program opens the
  // newer file read-only, so another connection edits it.)
  msgs.Clear();
  {
    // A separate raw QSQLITE connection drops the version table and the unique index on receipt
    // codes, then stores one receipt code. The upgrade run by the next connect must rebuild both.
    QSqlDatabase raw = QSqlDatabase::addDatabase("QSQLITE", "first-release");
    raw.setDatabaseName(DefaultDatabaseFile());
    ASSERT_TRUE(raw.open());
    QSqlQuery q(raw);
    for (const char* sql : {"drop table schemaversion", "drop index ux_receipt_code",
                            "insert into receipt(Id, Code)values(1, 'FK13030001')"})
      ASSERT_TRUE(q.exec(QString::fromLatin1(sql))) << sql;
    q.finish();
    raw.close();
  }
  // removeDatabase runs only after the QSqlDatabase handle has left its scope, because Qt warns
  // when a connection is removed while a handle still refers to it.
  QSqlDatabase::removeDatabase("first-release");
  ASSERT_TRUE(cfg.ConnectDatabase(db)) << msgs.LastText().toStdString();
  EXPECT_TRUE(msgs.Shown().isEmpty());
  EXPECT_EQ(TSchemaUpgrade::DatabaseVersion(db), TSchemaUpgrade::ProgramVersion());
  // The duplicate code is refused, which shows the upgrade restored uniqueness of receipt codes
  // without being stopped by the existing row.
  EXPECT_THROW(db.Execute("insert into receipt(Id, Code)values(2, 'FK13030001')"), EDatabaseError);
}

// Keeps only the group and other read/write bits, so an empty result means owner-only.
QFileDevice::Permissions OthersRights(const QString& path) {
  return QFileInfo(path).permissions() & (QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                          QFileDevice::ReadOther | QFileDevice::WriteOther);
}

// The local file holds password hashes and residents' ID numbers: it and its WAL files are
// readable by their owner only from the moment they are created.
TEST(Configer, LocalDatabaseFilesAreOwnerOnly) {
  THomeFolder home;
  TScriptedResponder msgs;
  TDataLayer layer;
  TConfiger cfg;
  ASSERT_TRUE(cfg.ConnectDatabase(TheDatabase()));
  // The insert makes SQLite write, so the -wal and -shm files exist for the checks that follow.
  TheDatabase().Execute("insert into community(Id, Name)values(1, 'a')");
  const QString file = DefaultDatabaseFile();
  for (const QString& path : {file, file + "-wal", file + "-shm"}) {
    SCOPED_TRACE(path.toStdString());
    ASSERT_TRUE(QFile::exists(path));
    EXPECT_EQ(OthersRights(path), QFileDevice::Permissions()) << "owner only";
  }
  EXPECT_TRUE(TDatabase::CreateOwnerOnlyFile(home.File("copy.db")));
  EXPECT_EQ(OthersRights(home.File("copy.db")), QFileDevice::Permissions());
  // CreateOwnerOnlyFile returns false for a file that already exists and for a path whose folder
  // is missing.
  EXPECT_FALSE(TDatabase::CreateOwnerOnlyFile(home.File("copy.db"))) << "never over an existing file";
  EXPECT_FALSE(TDatabase::CreateOwnerOnlyFile(home.File("no-such-folder/copy.db")));
}

// A local file that is not a database is named in a plain message and left exactly as it was;
// the connection dialog comes next (the caller's loop). A file with a damaged page opens with a
// warning.
TEST(Configer, DamagedLocalFilesAreNamedAndNeverWrittenTo) {
  THomeFolder home;
  TScriptedResponder msgs;
  TDataLayer layer;
  struct TCase {
    const char* Name;
    QByteArray Content;
    const char* Says;
  };
  // The three contents are 300 copies of a text line, an empty file, and the 15-byte SQLite header
  // text with nothing after it.
  const TCase cases[] = {
      {"not a database", QByteArray("物业收费 notes\n").repeated(300), "已损坏"},
      {"empty file", QByteArray(), "空文件"},
      {"database header cut short", QByteArray("SQLite format 3", 15), "已损坏"},
  };
  // Each case overwrites the default database file and connects with a fresh TConfiger. It expects
  // one message naming the native path, unchanged bytes, no WAL file, and a closed connection on
  // which statements throw. The file is removed before the next case.
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    msgs.Clear();
    const QString file = DefaultDatabaseFile();
    {
      QFile f(file);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
      f.write(c.Content);
    }
    TConfiger cfg;
    EXPECT_FALSE(cfg.ConnectDatabase(TheDatabase()));
    EXPECT_FALSE(TheDatabase().IsConnected());
    ASSERT_EQ(msgs.Shown().size(), 1) << "one plain message, no SQL box and no offer to create tables";
    const QString text = msgs.LastText();
    EXPECT_TRUE(text.contains(QDir::toNativeSeparators(file))) << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromUtf8(c.Says))) << text.toStdString();
    EXPECT_FALSE(text.contains(QLatin1String("SQL")));
    EXPECT_EQ(ReadAll(file), c.Content) << "the file is unchanged";
    EXPECT_FALSE(QFile::exists(file + "-wal"));
    EXPECT_THROW(TheDatabase().Execute("create table t(x integer)"), EDatabaseError)
        << "no later statement reopens the file";
    QFile::remove(file);
  }

  // A sound database whose last page is then damaged on disk.
  msgs.Clear();
  TConfiger cfg;
  ASSERT_TRUE(cfg.ConnectDatabase(TheDatabase()));
  {
    // 400 rows of 200 three-byte UTF-8 characters, about 240,000 bytes, grow the file past the 8 *
    // 4096 bytes asserted below.
    TTransaction tx(TheDatabase());
    for (int i = 1; i <= 400; ++i)
      TheDatabase().Execute("insert into keyvalue(KeyId, Vstr)values(:K, :V)",
                            {MakeParam("K", i), MakeParam("V", QString(200, QChar(u'户')))});
    tx.Commit();
  }
  TheDatabase().SetConnected(false);
  const QString file = DefaultDatabaseFile();
  {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_GT(f.size(), 8 * 4096);
    // 64 bytes of 0xff go at the start of the last 4096 bytes, away from the header, so the file
    // still opens; the integrity check then reports a single warning naming the file.
    f.seek(f.size() - 4096);
    f.write(QByteArray(64, '\xff'));
  }
  ASSERT_TRUE(cfg.ConnectDatabase(TheDatabase())) << msgs.LastText().toStdString();
  ASSERT_EQ(msgs.Shown().size(), 1);
  EXPECT_EQ(msgs.Shown().first().Icon, IMessageService::TIcon::Warning);
  EXPECT_TRUE(msgs.LastText().contains(QStringLiteral("完整性检查没有通过")))
      << msgs.LastText().toStdString();
  EXPECT_TRUE(msgs.LastText().contains(QDir::toNativeSeparators(file)));
}

}  // namespace
