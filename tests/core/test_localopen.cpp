#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>

#include "data/messageservice.h"
#include "data/tconfiger.h"
#include "data/tdatabase.h"
#include "data/tschemaupgrade.h"
#include "homefolder.h"

namespace {

QByteArray Bytes(const QString& file) {
  QFile f(file);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Byte 18 of a SQLite file: 1 in rollback-journal mode, 2 in write-ahead-log mode.
int JournalByte(const QString& file) {
  const QByteArray b = Bytes(file);
  return b.size() > 18 ? b.at(18) : -1;
}

void RunOn(const QString& file, const QStringList& statements) {
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("maker"));
    db.setDatabaseName(file);
    ASSERT_TRUE(db.open());
    QSqlQuery q(db);
    for (const QString& s : statements) ASSERT_TRUE(q.exec(s)) << s.toStdString();
    q.finish();
    db.close();
  }
  QSqlDatabase::removeDatabase(QStringLiteral("maker"));
}

// The configuration of a local file other than the default one, stored in the home folder.
TConfiger FileConfig(const QString& file) {
  TConfiger cfg;
  cfg.defaultCon = false;
  cfg.jetfile = file;
  cfg.Save();
  return cfg;
}

// Writes this program's database to the file, in rollback-journal mode, at the given version.
void MakeOwnFile(const QString& file, int version) {
  {
    TScriptedResponder msgs;
    TDataLayer layer;
    TConfiger cfg = FileConfig(file);
    ASSERT_TRUE(cfg.ConnectDatabase(TheDatabase())) << msgs.LastText().toStdString();
    TheDatabase().SetConnected(false);
  }
  RunOn(file, {QStringLiteral("pragma journal_mode=delete"),
               QStringLiteral("update schemaversion set Version=%1").arg(version)});
}

// Another program's database and one of a newer version are refused before anything of them
// changes: not a byte, not the time, not the journal mode, and no journal or log file appears.
TEST(LocalOpen, RefusedFilesStayExactlyAsTheyWere) {
  THomeFolder home;
  struct TCase {
    const char* Name;
    const char* Refusal;
  };
  const TCase cases[] = {{"foreign.db", "不是本系统的数据库"}, {"newer.db", "较新版本"}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const QString file = home.File(QString::fromLatin1(c.Name));
    if (QLatin1String(c.Name) == QLatin1String("foreign.db"))
      RunOn(file, {"create table accounts (id integer primary key, name text)",
                   "insert into accounts values (1, '另一个程序')"});
    else
      MakeOwnFile(file, TSchemaUpgrade::ProgramVersion() + 1);
    ASSERT_EQ(JournalByte(file), 1);
    const QDateTime old(QDate(2024, 5, 6), QTime(7, 8, 9));
    {
      QFile f(file);
      ASSERT_TRUE(f.open(QIODevice::ReadWrite));
      ASSERT_TRUE(f.setFileTime(old, QFileDevice::FileModificationTime));
    }
    TConfiger cfg = FileConfig(file);
    const QByteArray before = Bytes(file);
    const QStringList filesBefore = QDir(home.Path()).entryList(QDir::Files);

    TScriptedResponder msgs;
    TDataLayer layer;
    EXPECT_FALSE(cfg.ConnectDatabase(TheDatabase()));
    EXPECT_TRUE(msgs.LastText().contains(QString::fromUtf8(c.Refusal))) << msgs.LastText().toStdString();
    EXPECT_FALSE(TheDatabase().IsConnected());

    EXPECT_EQ(Bytes(file), before);
    EXPECT_EQ(JournalByte(file), 1);
    EXPECT_EQ(QFileInfo(file).lastModified(), old);
    EXPECT_EQ(QDir(home.Path()).entryList(QDir::Files), filesBefore) << "no -wal, -shm or -journal file";
  }
}

// The file of this program (also of an older version) is opened for writing and put into
// write-ahead-log mode as before.
TEST(LocalOpen, OwnFileIsOpenedForWritingInWriteAheadLogMode) {
  THomeFolder home;
  const QString file = home.File("own.db");
  MakeOwnFile(file, TSchemaUpgrade::ProgramVersion() - 1);
  ASSERT_EQ(JournalByte(file), 1);
  TScriptedResponder msgs;
  TDataLayer layer;
  TConfiger cfg = FileConfig(file);
  ASSERT_TRUE(cfg.ConnectDatabase(TheDatabase())) << msgs.LastText().toStdString();
  EXPECT_EQ(TSchemaUpgrade::DatabaseVersion(TheDatabase()), TSchemaUpgrade::ProgramVersion());
  TheDatabase().Execute("insert into community(Id,Name)values(1,'可写')");
  TheDatabase().SetConnected(false);
  EXPECT_EQ(JournalByte(file), 2);
}

// A database without tables becomes this program's only when the user agrees; declined, it is
// left in its journal mode.
TEST(LocalOpen, EmptyDatabaseGetsTheSchemaAndTheLogModeOnlyWhenAgreed) {
  THomeFolder home;
  const QString file = home.File("empty.db");
  RunOn(file, {"pragma user_version=7"});
  ASSERT_EQ(JournalByte(file), 1);
  const QByteArray before = Bytes(file);
  TScriptedResponder msgs;
  TDataLayer layer;
  TConfiger cfg = FileConfig(file);
  msgs.Script({IMessageService::TAnswer::Cancel});
  EXPECT_FALSE(cfg.ConnectDatabase(TheDatabase()));
  EXPECT_EQ(Bytes(file), before);
  msgs.Script({IMessageService::TAnswer::Ok});
  ASSERT_TRUE(cfg.ConnectDatabase(TheDatabase())) << msgs.LastText().toStdString();
  TheDatabase().SetConnected(false);
  EXPECT_EQ(JournalByte(file), 2);
}

}  // namespace
