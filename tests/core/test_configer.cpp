#include <gtest/gtest.h>
#include <QFile>
#include <QFileInfo>
#include <QTcpServer>
#include <QTcpSocket>

#include "data/messageservice.h"
#include "data/tconfiger.h"
#include "data/tdatabase.h"
#include "data/tinifile.h"
#include "data/trecordset.h"
#include "data/tschema.h"
#include "homefolder.h"

namespace {

QByteArray ReadAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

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
  EXPECT_TRUE(file.startsWith("[db]\r\n"));
  EXPECT_TRUE(file.contains("mssqlServer=db.example\r\n"));
  EXPECT_TRUE(file.contains("mssqlPort=6543\r\n"));
  EXPECT_TRUE(file.contains("providerIdx=0\r\n"));
  EXPECT_TRUE(file.contains("defaultCon=1\r\n"));
  EXPECT_FALSE(file.contains("p;w")) << "the password is scrambled";
  EXPECT_FALSE(file.contains("jetsecret"));
  EXPECT_FALSE(file.contains(TIniFile::ToAnsi(QStringLiteral("物业"))));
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
  EXPECT_EQ(c.GetConnectionString(), file);
  c.providerIdx = TConfiger::BrokerProvider;
  c.Save();
  TIniFile ini(ConfigFilePath());
  EXPECT_TRUE(ini.ValueExists("db", "ConnStr"));
  EXPECT_TRUE(ini.ReadBytes("db", "ConnStr").isEmpty());

  EXPECT_EQ(TConfiger::BrokerConnectionString({"pg.host", "5432", "u", "p", "wy"}),
            QStringLiteral("Provider=PostgreSQL;Data Source=pg.host;Port=5432;User ID=u;Password=p;"
                           "Initial Catalog=wy;Persist Security Info=True"));
}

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

TEST(Configer, FileWithOnlyTheLoginSectionStillMeansTheLocalFile) {
  THomeFolder home;
  WriteLastLoginId("sa");
  TConfiger c;
  EXPECT_EQ(c.providerIdx, TConfiger::FileProvider);
  EXPECT_TRUE(c.defaultCon);
}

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
  explicit TBrokerServer(QByteArray body, int status = 200) : m_body(std::move(body)), m_status(status) {
    m_server.listen(QHostAddress::LocalHost);
    QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
      while (QTcpSocket* s = m_server.nextPendingConnection()) {
        QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] {
          m_request += s->readAll();
          if (!m_request.contains("\r\n\r\n")) return;
          s->write("HTTP/1.1 " + QByteArray::number(m_status) +
                   " X\r\nContent-Type: text/plain\r\nContent-Length: " + QByteArray::number(m_body.size()) +
                   "\r\nConnection: close\r\n\r\n" + m_body);
          s->disconnectFromHost();
        });
      }
    });
  }
  QString Url() const { return QStringLiteral("http://127.0.0.1:%1/dip").arg(m_server.serverPort()); }
  QByteArray RequestLine() const { return m_request.left(m_request.indexOf("\r\n")); }

 private:
  QTcpServer m_server;
  QByteArray m_body;
  int m_status;
  QByteArray m_request;
};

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

}  // namespace
