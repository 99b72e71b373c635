// The command line through the real program: each command run as the ylfms executable in a
// process of its own, on the test's SQLite file and on its PostgreSQL schema, checked by its exit
// code, its output and what it left in the database and on disk.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTemporaryDir>

#include "cli/clicommands.h"
#include "core/enginefixture.h"
#include "data/tconfiger.h"
#include "data/tdatabase.h"
#include "data/trecordset.h"
#include "maint/tdemoscale.h"
#include "maint/toperatorset.h"
#include "office/toperator.h"

namespace {

struct TResult {
  int Code = -1;
  QString Out;
  QString Err;
  QStringList ErrLines() const { return Err.split(u'\n', Qt::SkipEmptyParts); }
};

// Runs the program with arguments, no display, the home folder and the password given.
TResult RunYlfms(const QStringList& arguments, const QString& home, const QString& password = {},
                 const QString& pgSchema = {}) {
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.remove(QStringLiteral("DISPLAY"));
  env.remove(QStringLiteral("WAYLAND_DISPLAY"));
  env.remove(QStringLiteral("QT_QPA_PLATFORM"));
  env.remove(QStringLiteral("YLFMS_PASSWORD"));
  env.insert(QStringLiteral("YLFMS_HOME"), home);
  if (!password.isNull()) env.insert(QStringLiteral("YLFMS_PASSWORD"), password);
  // The test's own schema on the shared server, for the program and the tools it starts.
  if (!pgSchema.isEmpty())
    env.insert(QStringLiteral("PGOPTIONS"), QStringLiteral("-c search_path=%1").arg(pgSchema));
  p.setProcessEnvironment(env);
  p.start(QStringLiteral(YLFMS_BINARY), arguments);
  TResult r;
  if (!p.waitForFinished(300000)) {
    p.kill();
    p.waitForFinished();
    return r;
  }
  r.Code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  r.Out = QString::fromUtf8(p.readAllStandardOutput());
  r.Err = QString::fromUtf8(p.readAllStandardError());
  return r;
}

std::string Show(const TResult& r) {
  return QStringLiteral("exit %1\nstdout:\n%2\nstderr:\n%3").arg(r.Code).arg(r.Out, r.Err).toStdString();
}

// The operators of these tests: the super user and a clerk with only the print right.
const QString Password = QStringLiteral("Geheim-42");

class CliTest : public TEngineTest {
 protected:
  void SetUp() override {
    TEngineTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_TRUE(m_home.isValid());
    // The home folder's settings point at the database under test.
    TConfiger config(m_home.filePath(QStringLiteral("cfg.ini")));
    config.SetConnection(Db().ConnectionString());
    config.Save();

    TDemoScale::TOptions options;
    options.HousesPerCommunity = 1;
    options.Months = 3;
    QString message;
    ASSERT_TRUE(TDemoScale::Fill(message, options)) << message.toStdString();
    Db().Execute(QStringLiteral("update operator set [Password]=:P where LoginId='sa'"),
                 {MakeParam("P", TOperator::HashPassword(Password))});
    TOperatorSet set;
    set.Open();
    set.InsertOperator(QStringLiteral("clerk"), Password, QStringLiteral(",10002,"), QString(), QString(),
                       QStringLiteral("文员"));
  }

  TResult Run(const QStringList& arguments, const QString& password = Password) {
    return RunYlfms(arguments, m_home.path(), password, SchemaName());
  }
  QString Home(const QString& name) const { return m_home.filePath(name); }

  qint64 Count(const QString& sql) {
    const QVariant v = Value(sql);
    return v.isValid() ? v.toLongLong() : -1;
  }

  QVariant Value(const QString& sql) {
    TRecordSet rs;
    EXPECT_EQ(rs.Open(sql), 1) << sql.toStdString();
    return rs.IsEmpty() ? QVariant() : rs.Cell(0, 0);
  }

  // The month after the latest period billed for the management fee: a month not billed yet.
  QString NextMonth() {
    TRecordSet rs;
    rs.Open(
        QStringLiteral("select max(d.Posdate2) from faredls d inner join farebill b on b.Id=d.MastId inner "
                       "join fareitems a on a.Id=b.FareId where a.Name=:Name"),
        {MakeParam("Name", QStringLiteral("物业管理费"))});
    return TDataTable::ToDateTime(rs.Cell(0, 0)).date().addDays(1).toString(QStringLiteral("yyyy-MM"));
  }

  QTemporaryDir m_home;
};

YL_ENGINE_SUITE(CliTest);

// Each usage mistake ends with exit 2, the mistake and the command's usage line, and runs nothing.
TEST_P(CliTest, WrongUsageExitsTwoWithTheUsageLine) {
  const qint64 bills = Count("select count(*) from farebill");
  const struct {
    QStringList Args;
    const char* Usage;
  } cases[] = {
      {{"bill", "--operator", "sa"}, "用法: ylfms bill"},
      {{"bill", "--item", "物业管理费", "--period", "2027-13", "--operator", "sa"}, "用法: ylfms bill"},
      {{"bill", "--item", "物业管理费", "--period", "2027-01", "--password", "x"}, "用法: ylfms bill"},
      {{"backup", "--keep", "0", "--operator", "sa"}, "用法: ylfms backup"},
      {{"restore", "--operator", "sa", "--yes"}, "用法: ylfms restore"},
      {{"restore", "x.bak", "--operator", "sa"}, "用法: ylfms restore"},
      {{"export", "dues", "--from", "2027-01-01", "--to", "soon", "--format", "csv", "--out", "x.csv",
        "--operator", "sa"},
       "用法: ylfms export"},
      {{"export", "owners", "--from", "2027-01-01", "--to", "2027-01-31", "--format", "csv", "--out", "x.csv",
        "--operator", "sa"},
       "用法: ylfms export"},
      {{"check", "surplus", "--operator", "sa"}, "用法: ylfms check"},
      {{"--no-such-option"}, "用法: ylfms 命令"},
      {{"demo-data", "--scale", "many"}, "用法: ylfms demo-data"},
  };
  for (const auto& c : cases) {
    const TResult r = Run(c.Args);
    EXPECT_EQ(r.Code, 2) << c.Args.join(' ').toStdString() << "\n" << Show(r);
    EXPECT_TRUE(r.Err.contains(QString::fromUtf8(c.Usage))) << Show(r);
  }
  EXPECT_EQ(Count("select count(*) from farebill"), bills);
}

// bill makes and saves the month's bill as the screen does, once: the same month again is refused
// by name, and an operator without the audit right gets nothing made with --audit.
TEST_P(CliTest, BillSavesTheMonthOnceAndChecksRights) {
  const QString month = NextMonth();
  const qint64 bills = Count("select count(*) from farebill");
  const qint64 rooms = Count("select count(*) from rooms");

  TResult r = Run({"bill", "--item", "物业管理费", "--period", month, "--operator", "clerk", "--audit"});
  EXPECT_EQ(r.Code, 1) << Show(r);
  EXPECT_TRUE(r.Err.contains("(1001)")) << Show(r);
  EXPECT_EQ(Count("select count(*) from farebill"), bills) << "nothing written without the right";

  r = Run({"bill", "--item", "物业管理费", "--period", month, "--operator", "sa", "--audit", "--json"});
  ASSERT_EQ(r.Code, 0) << Show(r);
  EXPECT_EQ(Count("select count(*) from farebill"), bills + 1);
  const int id = int(Count("select max(Id) from farebill"));
  EXPECT_EQ(Count(QStringLiteral("select count(*) from faredls where MastId=%1").arg(id)), rooms);
  const QDate first = QDate::fromString(month + "-01", "yyyy-MM-dd");
  {
    TRecordSet rs;
    rs.Open(QStringLiteral("select count(*) from faredls where MastId=:Id and Posdate1=:First"),
            {MakeParam("Id", id), MakeParam("First", QDateTime(first, QTime(0, 0)))});
    EXPECT_EQ(rs.Cell(0, 0).toLongLong(), rooms) << "every line starts on the month's first day";
    rs.Open(QStringLiteral("select Billman, Checkman, Title, Code from farebill where Id=:Id"),
            {MakeParam("Id", id)});
    EXPECT_EQ(rs.Cell(0, 0).toString(), "sa");
    EXPECT_EQ(rs.Cell(0, 1).toString(), "sa");
    EXPECT_TRUE(rs.Cell(0, 2).toString().endsWith("物业管理费")) << rs.Cell(0, 2).toString().toStdString();
    // The JSON answer is one object naming the bill.
    EXPECT_TRUE(r.Out.startsWith("{")) << Show(r);
    EXPECT_TRUE(r.Out.contains(QStringLiteral("\"code\":\"%1\"").arg(rs.Cell(0, 3).toString()))) << Show(r);
    EXPECT_TRUE(r.Out.contains(QStringLiteral("\"lines\":%1").arg(rooms))) << Show(r);
  }

  r = Run({"bill", "--item", "物业管理费", "--period", month, "--operator", "sa"});
  EXPECT_EQ(r.Code, 1) << Show(r);
  EXPECT_TRUE(r.Err.contains("已经生成过")) << Show(r);
  EXPECT_TRUE(
      r.Err.contains(QStringLiteral("%1年%2月").arg(first.year()).arg(first.month(), 2, 10, QChar('0'))))
      << Show(r);
  EXPECT_EQ(Count("select count(*) from farebill"), bills + 1);

  // One community's rooms for the month after; then the whole estate for that month is refused,
  // since that community's rooms have it already.
  const QString after = first.addMonths(1).toString("yyyy-MM");
  const QString community = Value("select min(Name) from community").toString();
  r = Run({"bill", "--item", "物业管理费", "--period", after, "--community", community, "--operator", "sa"});
  ASSERT_EQ(r.Code, 0) << Show(r);
  EXPECT_EQ(
      Count("select count(*) from faredls where MastId=(select max(Id) from farebill)"),
      Count(QStringLiteral("select count(*) from rooms r inner join houses h on h.Id=r.HouseId inner join "
                           "community c on c.Id=h.CommunityId where c.Name='%1'")
                .arg(community)));
  r = Run({"bill", "--item", "物业管理费", "--period", after, "--operator", "sa"});
  EXPECT_EQ(r.Code, 1) << Show(r);
  EXPECT_EQ(Count("select count(*) from farebill"), bills + 2);

  r = Run({"bill", "--item", "没有这一项", "--period", month, "--operator", "sa"});
  EXPECT_EQ(r.Code, 1) << Show(r);
  EXPECT_TRUE(r.Err.contains("没有费用项目")) << Show(r);
}

// backup writes a checked file into the folder and keeps the newest N; restore brings the data of
// a backup back and keeps the data it replaced; both need the backup right.
TEST_P(CliTest, BackupKeepsTheNewestAndRestoreBringsItBack) {
  const QString dir = Home("backups");
  ASSERT_TRUE(QDir().mkpath(dir));
  TResult r = Run({"backup", "--to", dir, "--operator", "clerk"});
  EXPECT_EQ(r.Code, 1) << Show(r);
  EXPECT_TRUE(r.Err.contains("(10005)")) << Show(r);
  EXPECT_TRUE(QDir(dir).isEmpty());

  for (int i = 0; i < 3; ++i) {
    r = Run({"backup", "--to", dir, "--keep", "2", "--operator", "sa"});
    ASSERT_EQ(r.Code, 0) << Show(r);
  }
  const QStringList kept = QDir(dir).entryList(QDir::Files, QDir::Name);
  ASSERT_EQ(kept.size(), 2) << kept.join(' ').toStdString();
  EXPECT_TRUE(kept.at(0).endsWith("_2.bak") && kept.at(1).endsWith("_3.bak")) << kept.join(' ').toStdString();

  const qint64 rooms = Count("select count(*) from rooms");
  Db().Execute(QStringLiteral("delete from rooms where Id in (select min(Id) from rooms)"));
  ASSERT_EQ(Count("select count(*) from rooms"), rooms - 1);
  r = Run({"restore", QDir(dir).filePath(kept.at(1)), "--yes", "--operator", "clerk"});
  EXPECT_EQ(r.Code, 1) << Show(r);
  EXPECT_EQ(Count("select count(*) from rooms"), rooms - 1) << "nothing restored without the right";

  Db().SetConnected(false);  // the program replaces the data; this connection opens again after
  r = Run({"restore", QDir(dir).filePath(kept.at(1)), "--yes", "--operator", "sa"});
  ASSERT_TRUE(Db().Connect(Db().ConnectionString()));
  if (IsPg()) Db().Execute(QStringLiteral("set search_path to %1").arg(SchemaName()));
  ASSERT_EQ(r.Code, 0) << Show(r);
  EXPECT_EQ(Count("select count(*) from rooms"), rooms);
  EXPECT_TRUE(r.Out.contains("_restore")) << Show(r);
}

// export writes each kind as csv and xlsx with the list's captions; without the export right it
// writes nothing.
TEST_P(CliTest, ExportWritesEachKindAndChecksTheRight) {
  const QString from = QDate::currentDate().addYears(-1).toString("yyyy-MM-dd");
  const QString to = QDate::currentDate().addDays(1).toString("yyyy-MM-dd");
  const QString denied = Home("denied.csv");
  TResult r = Run({"export", "receipts", "--from", from, "--to", to, "--format", "csv", "--out", denied,
                   "--operator", "clerk"});
  EXPECT_EQ(r.Code, 1) << Show(r);
  EXPECT_FALSE(QFile::exists(denied));

  const struct {
    const char* Kind;
    const char* Caption;  // a column caption the file must carry
  } kinds[] = {{"dues", "费用金额"},
               {"receipts", "单据编号"},
               {"fee-summary", "楼宇名称"},
               {"collection", "费用名称"}};
  for (const auto& k : kinds) {
    for (const char* format : {"csv", "xlsx"}) {
      const QString out = Home(QStringLiteral("%1.%2").arg(k.Kind, format));
      r = Run({"export", k.Kind, "--from", from, "--to", to, "--format", format, "--out", out, "--operator",
               "sa"});
      ASSERT_EQ(r.Code, 0) << k.Kind << " " << format << "\n" << Show(r);
      QFile f(out);
      ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << out.toStdString();
      const QByteArray bytes = f.readAll();
      const QRegularExpressionMatch rows = QRegularExpression(" (\\d+) 行").match(r.Out);
      ASSERT_TRUE(rows.hasMatch()) << Show(r);
      if (QLatin1String(format) == QLatin1String("csv")) {
        const QString text = QStringDecoder("GB18030").decode(bytes);
        EXPECT_TRUE(text.section("\r\n", 0, 0).contains(QString::fromUtf8(k.Caption))) << k.Kind;
        EXPECT_EQ(text.count("\r\n"), rows.captured(1).toInt() + 1)
            << k.Kind << ": a caption line and one per row";
        EXPECT_GT(rows.captured(1).toInt(), 0) << k.Kind;
      } else {
        EXPECT_TRUE(bytes.startsWith("PK")) << k.Kind << ": an xlsx workbook is a zip file";
      }
    }
  }
}

// check finds nothing in a sound estate; with the guard index dropped and a charge paid twice by
// a direct statement, it names the charge and the missing index and exits 1.
TEST_P(CliTest, CheckFindsAChargePaidTwice) {
  TResult r = Run({"check", "--operator", "clerk"});
  ASSERT_EQ(r.Code, 0) << Show(r);
  EXPECT_TRUE(r.Out.contains("没有发现问题")) << Show(r);

  Db().Execute(QStringLiteral("drop index ux_receiptdls_faredlid"));
  TRecordSet rs;
  rs.Open(QStringLiteral("select min(FaredlId) from receiptdls where FaredlId>0"));
  const int charge = rs.Cell(0, 0).toInt();
  ASSERT_GT(charge, 0);
  Db().Execute(
      QStringLiteral("insert into receiptdls(dlId, MastId, FaredlId, PosId, PoshareId, Finefund) select "
                     "max(dlId)+1, min(MastId), :Charge, 0, 0, 0 from receiptdls"),
      {MakeParam("Charge", charge)});
  r = Run({"check", "--operator", "clerk", "--json"});
  EXPECT_EQ(r.Code, 1) << Show(r);
  EXPECT_TRUE(r.Out.contains(QStringLiteral("收费单明细 %1 被收款 2 次").arg(charge))) << Show(r);
  EXPECT_TRUE(r.Out.contains("ux_receiptdls_faredlid")) << Show(r);
}

// The password: a wrong one is refused; a password file that others can read is refused without
// being read; an owner-only file works.
TEST_P(CliTest, PasswordFromEnvironmentOrOwnerOnlyFile) {
  TResult r = Run({"check", "--operator", "sa"}, QStringLiteral("wrong"));
  EXPECT_EQ(r.Code, 1) << Show(r);
  EXPECT_TRUE(r.Err.contains("口令不对")) << Show(r);

  r = Run({"check", "--operator", "sa"}, QString());
  EXPECT_EQ(r.Code, 2) << Show(r);
  EXPECT_TRUE(r.Err.contains("YLFMS_PASSWORD")) << Show(r);

  const QString file = Home("pw.txt");
  {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write((Password + "\n").toUtf8());
  }
  ASSERT_TRUE(QFile::setPermissions(
      file, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
  r = Run({"check", "--operator", "sa", "--password-file", file}, QString());
  EXPECT_EQ(r.Code, 1) << Show(r);
  EXPECT_TRUE(r.Err.contains("chmod 600")) << Show(r);

  ASSERT_TRUE(QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner));
  r = Run({"check", "--operator", "sa", "--password-file", file}, QString());
  EXPECT_EQ(r.Code, 0) << Show(r);
}

// Not tied to an engine: help and version without a display, an unreachable server, the old
// spelling of the demo estate, and which arguments start the program instead.
class CliProgramTest : public ::testing::Test {
 protected:
  QTemporaryDir m_home;
};

TEST_F(CliProgramTest, HelpAndVersionWithoutADisplay) {
  TResult r = RunYlfms({"--help"}, m_home.path());
  ASSERT_EQ(r.Code, 0) << Show(r);
  for (const char* command : {"bill", "backup", "restore", "export", "check", "demo-data"})
    EXPECT_TRUE(r.Out.contains(QStringLiteral("\n  %1\n").arg(command))) << command << "\n" << Show(r);
  EXPECT_FALSE(r.Out.contains("\n  import")) << "commands not built are not listed";

  r = RunYlfms({"bill", "--help"}, m_home.path());
  EXPECT_EQ(r.Code, 0) << Show(r);
  EXPECT_TRUE(r.Out.contains("--period")) << Show(r);

  r = RunYlfms({"--version"}, m_home.path());
  EXPECT_EQ(r.Code, 0) << Show(r);
  EXPECT_TRUE(r.Out.contains("2013.1.0.0322")) << Show(r);
  EXPECT_FALSE(QFile::exists(m_home.filePath("ylfms.db"))) << "help touches no database";
}

TEST_F(CliProgramTest, UnreachableServerIsOnePlainLineAndExitThree) {
  TConfiger config(m_home.filePath(QStringLiteral("cfg.ini")));
  config.providerIdx = TConfiger::ServerProvider;
  config.mssqlServer = QStringLiteral("127.0.0.1");
  config.mssqlPort = 1;  // nothing listens there
  config.mssqlDb = QStringLiteral("ylfms");
  config.mssqlUser = QStringLiteral("office");
  config.mssqlPw = QStringLiteral("secret-pw");
  config.Save();
  const TResult r = RunYlfms({"check", "--operator", "sa"}, m_home.path(), Password);
  EXPECT_EQ(r.Code, 3) << Show(r);
  ASSERT_EQ(r.ErrLines().size(), 1) << Show(r);
  EXPECT_TRUE(r.Err.contains("无法连接数据库服务器 127.0.0.1:1")) << Show(r);
  for (const char* driver : {"connect", "refused", "server", "QPSQL", "secret-pw"})
    EXPECT_FALSE(r.Err.contains(QLatin1String(driver), Qt::CaseInsensitive)) << driver << "\n" << Show(r);
  EXPECT_TRUE(r.Out.isEmpty()) << Show(r);
}

TEST_F(CliProgramTest, DemoDataKeepsItsOldSpelling) {
  TResult r = RunYlfms({"--demo-data", "--scale", "0"}, m_home.path());
  EXPECT_EQ(r.Code, 2) << Show(r);
  EXPECT_FALSE(QFile::exists(m_home.filePath("ylfms.db")));
  r = RunYlfms({"--demo-data", "--scale", "1"}, m_home.path());
  ASSERT_EQ(r.Code, 0) << Show(r);
  EXPECT_TRUE(r.Out.contains("ylfms.db")) << Show(r);
  r = RunYlfms({"demo-data"}, m_home.path());
  EXPECT_EQ(r.Code, 1) << "a database with rooms is left alone\n" << Show(r);
}

TEST(CliDispatch, CommandWordsRunTheCommandLineAndLoginArgumentsTheProgram) {
  const struct {
    std::vector<const char*> Args;
    bool CommandLine;
  } cases[] = {
      {{"ylfms"}, false},
      {{"ylfms", "sa", "secret", "x"}, false},
      {{"ylfms", "zhang", "secret"}, false},
      {{"ylfms", "check", "--operator", "sa"}, true},
      {{"ylfms", "--help"}, true},
      {{"ylfms", "--version"}, true},
      {{"ylfms", "--demo-data"}, true},
      {{"ylfms", "--demo-data", "--scale", "5"}, true},
      {{"ylfms", "bill"}, true},
      {{"ylfms", "-h"}, true},
      {{"ylfms", "--no-such-option"}, true},
      {{"ylfms", "-platform", "offscreen"}, false},
  };
  for (const auto& c : cases) {
    std::vector<char*> argv;
    for (const char* a : c.Args) argv.push_back(const_cast<char*>(a));
    EXPECT_EQ(IsCommandLine(int(argv.size()), argv.data()), c.CommandLine) << c.Args.size();
  }
}

}  // namespace
