#include <gtest/gtest.h>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <chrono>
#include <future>
#include <memory>
#include <thread>

#include "data/eylerror.h"
#include "data/recordconventions.h"
#include "data/terrorlog.h"
#include "data/trecordset.h"
#include "enginefixture.h"
#include "homefolder.h"

namespace {

class TransactionTest : public TEngineTest {
 protected:
  int Count(TDatabase& db, const QString& sql) {
    QString error;
    auto q = db.Run(sql, {}, {}, &error);
    EXPECT_TRUE(q) << error.toStdString();
    if (!q || !q->next()) return -1;
    const int n = q->value(0).toInt();
    q->finish();
    return n;
  }

  void Insert(int id, const QString& name) {
    Db().Execute("insert into community(Id, Name)values(:Id, :Name)",
                 {MakeParam("Id", id), MakeParam("Name", name)});
  }
};
YL_ENGINE_SUITE(TransactionTest);

// The driver's own code travels with the error, so a unique-key refusal is told from the rest.
TEST_P(TransactionTest, ErrorsCarryTheDriversCode) {
  Insert(1, "a");
  struct TCase {
    const char* Name;
    const char* Sql;
    TDbFailure Failure;
  };
  const TCase cases[] = {
      {"duplicate key", "insert into community(Id, Name)values(1, 'b')", TDbFailure::UniqueViolation},
      {"duplicate paid charge", "insert into receiptdls(dlId, FaredlId)values(9, 7)",
       TDbFailure::UniqueViolation},
      {"unknown column", "update community set Nope=1", TDbFailure::Other},
  };
  Db().Execute("insert into receiptdls(dlId, FaredlId)values(8, 7)");
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    try {
      Db().Execute(QString::fromLatin1(c.Sql));
      ADD_FAILURE() << "no error raised";
    } catch (const EDatabaseError& e) {
      EXPECT_EQ(e.Failure(), c.Failure) << e.NativeCode().toStdString() << " " << e.Message().toStdString();
      EXPECT_EQ(e.IsUniqueViolation(), c.Failure == TDbFailure::UniqueViolation);
      EXPECT_FALSE(e.NativeCode().isEmpty());
      if (IsPg() && c.Failure == TDbFailure::UniqueViolation) {
        EXPECT_EQ(e.NativeCode(), "23505");
      }
    }
  }
}

// Another program's plain SQLite connection to the file, which keeps whatever journal mode the
// file has (a TDatabase would switch the file to the write-ahead log).
class TRawReader {
 public:
  explicit TRawReader(const QString& file) {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), Name());
    db.setDatabaseName(file);
    db.open();
  }
  ~TRawReader() {
    QSqlDatabase::database(Name()).close();
    QSqlDatabase::removeDatabase(Name());
  }
  // Begins a read and keeps it open until End.
  int BeginRead(const QString& sql) {
    QSqlQuery q(QSqlDatabase::database(Name()));
    q.exec(QStringLiteral("begin"));
    if (!q.exec(sql) || !q.next()) return -1;
    return q.value(0).toInt();
  }
  void End() { QSqlQuery(QSqlDatabase::database(Name())).exec(QStringLiteral("rollback")); }
  int Read(const QString& sql) {
    QSqlQuery q(QSqlDatabase::database(Name()));
    if (!q.exec(sql) || !q.next()) return -1;
    return q.value(0).toInt();
  }

 private:
  static QString Name() { return QStringLiteral("raw-reader"); }
};

// A commit the database refuses rolls the work back and raises; the connection is then outside any
// transaction, so the next save is a save of its own and really lands. On the local file the
// refusal is a reader of another program holding its read past the busy time-out (which happens
// when the file is not in write-ahead-log mode); on the server a check deferred to the commit
// refuses it.
TEST_P(TransactionTest, RefusedCommitRollsBackAndReportsIt) {
  TDatabase peer;
  std::unique_ptr<TRawReader> reader;
  if (IsPg()) {
    ASSERT_TRUE(ConnectPeer(peer));
    Db().Execute(
        "create function refuse_at_commit() returns trigger language plpgsql as "
        "$$ begin if new.Name = 'refused' then raise exception 'refused at commit'; end if; return null; end "
        "$$");
    Db().Execute(
        "create constraint trigger tg_refuse after insert on community deferrable initially deferred "
        "for each row execute function refuse_at_commit()");
  } else {
    QSqlQuery q(Db().Connection());
    ASSERT_TRUE(q.exec("PRAGMA journal_mode=DELETE"));
    ASSERT_TRUE(q.next());
    ASSERT_EQ(q.value(0).toString(), "delete");
    q.finish();
    ASSERT_TRUE(q.exec("PRAGMA busy_timeout=200"));
    q.finish();
    // The reader opens a read and keeps it: its shared lock blocks the exclusive lock of a commit.
    reader = std::make_unique<TRawReader>(Db().GetDataSource());
    EXPECT_EQ(reader->BeginRead("select count(*) from community"), 0);
  }

  try {
    TTransaction tx(Db());
    Insert(1, "refused");
    tx.Commit();
    ADD_FAILURE() << "the commit was not refused";
  } catch (const EDatabaseError& e) {
    if (!IsPg()) {
      EXPECT_EQ(e.Failure(), TDbFailure::Busy) << e.NativeCode().toStdString();
    }
  }
  EXPECT_FALSE(Db().InTransaction());
  if (reader) reader->End();

  // A single-record save and a document save afterwards both stand on their own.
  int key = 0;
  TTableStatements table;
  table.Table = "community";
  table.InsertSql = "insert into community(Name, Id)values(:Name, :Id)";
  EXPECT_TRUE(SaveTableRecord(table, {MakeParam("Name", "next")}, key));
  {
    TTransaction tx(Db());
    Insert(key + 1, "after");
    EXPECT_NO_THROW(tx.Commit());
  }
  // What another connection sees is what the program reported as saved.
  if (reader) {
    EXPECT_EQ(reader->Read("select count(*) from community where Name='refused'"), 0);
    EXPECT_EQ(reader->Read("select count(*) from community"), 2);
  } else {
    EXPECT_EQ(Count(peer, "select count(*) from community where Name='refused'"), 0);
    EXPECT_EQ(Count(peer, "select count(*) from community"), 2);
  }
}

// Two programs on one local file: a reader holding an open read no longer blocks a writer's
// commit (write-ahead log); on the server this always held.
TEST_P(TransactionTest, AnOpenReadDoesNotBlockACommit) {
  TDatabase peer;
  ASSERT_TRUE(ConnectPeer(peer));
  if (!IsPg()) {
    QSqlQuery q(Db().Connection());
    ASSERT_TRUE(q.exec("PRAGMA journal_mode"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), "wal");
    q.finish();
    q.exec("PRAGMA busy_timeout=200");
  }
  Insert(1, "before");
  QString error;
  // A read-only transaction of the other program (the program's own transactions all write).
  ASSERT_TRUE(peer.Run(IsPg() ? "begin isolation level repeatable read" : "begin", {}, {}, &error))
      << error.toStdString();
  EXPECT_EQ(Count(peer, "select count(*) from community"), 1);
  {
    TTransaction tx(Db());
    Insert(2, "while read");
    EXPECT_NO_THROW(tx.Commit());
  }
  EXPECT_EQ(Count(peer, "select count(*) from community"), 1) << "the reader keeps its snapshot";
  ASSERT_TRUE(peer.Run("rollback", {}, {}, &error)) << error.toStdString();
  EXPECT_EQ(Count(peer, "select count(*) from community"), 2);
}

// A receipt with its lines, saved the way every document is saved; the code comes with the first
// save, as the document screens give it.
struct TReceiptDoc {
  int Id = 0;
  QString Code;
  QVector<int> LineKeys;
  QVector<int> Charges;
};

TDocumentStatements ReceiptStatements() {
  TDocumentStatements d;
  d.MasterTable = "receipt";
  d.MasterInsert = "insert into receipt(Code, RoomId, Farefund, Id)values(:Code, :RoomId, :Farefund, :Id)";
  d.MasterUpdate = "update receipt set RoomId=:RoomId, Farefund=:Farefund where Id=:Id";
  d.DetailTable = "receiptdls";
  d.DetailKey = "dlId";
  d.LinkColumn = "MastId";
  d.DetailInsert =
      "insert into receiptdls(MastId, FaredlId, Finefund, dlId)values(:MastId, :FaredlId, 0, :dlId)";
  d.DetailUpdate = "update receiptdls set MastId=:MastId, FaredlId=:FaredlId where dlId=:dlId";
  return d;
}

// Another workstation saving its own receipt between this one's reads and writes: it takes the
// code this save has just chosen, or the key of a line, and commits first. The save that lost
// the race runs again with fresh keys and the next code; nobody sees an error.
TEST_P(TransactionTest, SavesThatLoseACodeOrKeyRaceRetryWithFreshOnes) {
  struct TCase {
    const char* Name;
    bool AtLine;  // the other workstation strikes after the first line's key was chosen
    bool ServerOnly;
  };
  // On the local file a save holds the write lock from its start, so no one can come between its
  // reads and its writes: the races below exist on the server only (the next test covers both).
  const TCase cases[] = {{"code taken", false, true}, {"line key taken", true, true}};
  TDatabase peer;
  ASSERT_TRUE(ConnectPeer(peer));
  int peerCharge = 100;
  int ourCharge = 1;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    if (c.ServerOnly && !IsPg()) continue;
    TReceiptDoc doc;
    doc.LineKeys = {0, 0};
    doc.Charges = {ourCharge, ourCharge + 1};
    ourCharge += 2;
    int calls = 0;
    auto otherWorkstationSaves = [&](const QString& code, int lineKey) {
      const int id = Count(peer, "select coalesce(max(Id), 0) + 1000 from receipt");
      peer.Execute("insert into receipt(Id, Code, RoomId)values(:Id, :Code, 2)",
                   {MakeParam("Id", id), MakeParam("Code", code)});
      if (lineKey > 0)
        peer.Execute(
            "insert into receiptdls(dlId, MastId, FaredlId)values(:dlId, :MastId, :FaredlId)",
            {MakeParam("dlId", lineKey), MakeParam("MastId", id), MakeParam("FaredlId", peerCharge++)});
    };
    TDocumentBinding b;
    b.MasterKey = &doc.Id;
    b.MasterParams = [&](bool isNew) {
      if (isNew) doc.Code = NextCode("receipt", "FK");
      if (++calls == 1 && !c.AtLine) otherWorkstationSaves(doc.Code, 0);
      return TDBParameters{MakeParam("Code", doc.Code), MakeParam("RoomId", 1), MakeParam("Farefund", 10.5)};
    };
    b.LineCount = 2;
    b.LineKey = [&](int i) -> int& { return doc.LineKeys[i]; };
    b.LineParams = [&](int i) {
      // The key this save has just chosen for its first line (read on its own connection).
      if (i == 0 && calls == 1 && c.AtLine)
        otherWorkstationSaves(QStringLiteral("ZZ%1").arg(peerCharge),
                              Count(Db(), "select coalesce(max(dlId), 0) + 1 from receiptdls"));
      return TDBParameters{MakeParam("FaredlId", doc.Charges.at(i))};
    };
    QString message;
    ASSERT_TRUE(SaveDocument(ReceiptStatements(), b, &message)) << message.toStdString();
    EXPECT_GE(calls, 2) << "the save ran again";
    EXPECT_TRUE(Msgs().Shown().isEmpty());
    EXPECT_EQ(Count(Db(), "select count(*) - count(distinct Code) from receipt"), 0) << "no code twice";
    EXPECT_EQ(Count(peer, QStringLiteral("select count(*) from receiptdls where MastId=%1").arg(doc.Id)), 2)
        << "the whole document landed";
    EXPECT_EQ(Count(peer, QStringLiteral("select count(*) from receipt where Id=%1 and Code='%2'")
                              .arg(doc.Id)
                              .arg(doc.Code)),
              1);
  }
}

// Two workstations save at the same moment: the other one has written its receipt with the next
// code and not yet committed when this one starts. On the server this save picks the same code,
// waits on the unique index, loses and retries; on the local file it waits for the write lock.
// Either way both receipts are stored with different codes and nobody sees a message.
TEST_P(TransactionTest, TwoWorkstationsSavingAtOnceGetDifferentCodes) {
  const QString conn = Db().ConnectionString();
  const QString schema = SchemaName();
  const QString firstCode = "FK" + Db().ServerNow().toString("yyMM") + "0001";
  std::promise<QString> written;
  std::future<QString> peerCode = written.get_future();
  std::thread other([&] {
    const QString name = QStringLiteral("other-workstation");
    {
      QSqlDatabase db = QSqlDatabase::addDatabase(IsPg() ? "QPSQL" : "QSQLITE", name);
      if (IsPg()) {
        db.setHostName(TDatabase::ConnectionValue(conn, "Data Source"));
        db.setPort(TDatabase::ConnectionValue(conn, "Port").toInt());
        db.setDatabaseName(TDatabase::ConnectionValue(conn, "Initial Catalog"));
        db.setUserName(TDatabase::ConnectionValue(conn, "User ID"));
      } else {
        db.setDatabaseName(TDatabase::ConnectionValue(conn, "Data Source"));
      }
      QString code;
      if (db.open()) {
        QSqlQuery q(db);
        if (IsPg()) q.exec("set search_path to " + schema);
        q.exec(IsPg() ? "begin" : "begin immediate");
        code = firstCode;
        q.prepare("insert into receipt(Id, Code, RoomId, Farefund)values(500, ?, 2, 0)");
        q.addBindValue(code);
        if (!q.exec()) code.clear();
      }
      written.set_value(code);
      std::this_thread::sleep_for(std::chrono::milliseconds(400));
      QSqlQuery(db).exec("commit");
      db.close();
    }
    QSqlDatabase::removeDatabase(name);
  });
  const QString taken = peerCode.get();
  ASSERT_FALSE(taken.isEmpty());

  TReceiptDoc doc;
  doc.LineKeys = {0, 0};
  doc.Charges = {1, 2};
  int calls = 0;
  TDocumentBinding b;
  b.MasterKey = &doc.Id;
  b.MasterParams = [&](bool isNew) {
    ++calls;
    if (isNew) doc.Code = NextCode("receipt", "FK");
    return TDBParameters{MakeParam("Code", doc.Code), MakeParam("RoomId", 1), MakeParam("Farefund", 3)};
  };
  b.LineCount = 2;
  b.LineKey = [&](int i) -> int& { return doc.LineKeys[i]; };
  b.LineParams = [&](int i) { return TDBParameters{MakeParam("FaredlId", doc.Charges.at(i))}; };
  QString message;
  bool saved = false;
  EXPECT_NO_THROW(saved = SaveDocument(ReceiptStatements(), b, &message));
  other.join();
  EXPECT_TRUE(saved) << message.toStdString();
  EXPECT_TRUE(Msgs().Shown().isEmpty());
  EXPECT_NE(doc.Code, taken);
  EXPECT_EQ(doc.Code.right(4), "0002");
  EXPECT_EQ(Count(Db(), "select count(distinct Code) from receipt"), 2);
  EXPECT_EQ(Count(Db(), QStringLiteral("select count(*) from receiptdls where MastId=%1").arg(doc.Id)), 2);
  if (IsPg()) {
    EXPECT_GE(calls, 2) << "the save lost the race once and ran again";
  }
}

// When the race is lost every time (the server) or the file stays locked by another program past
// the busy time-out (the local file), the user reads one plain sentence that nothing was saved;
// the driver's text and the SQL are in the error log, and nothing of the document is stored.
TEST_P(TransactionTest, ASaveThatKeepsFailingSaysSoPlainly) {
  THomeFolder home;
  TDatabase peer;
  std::unique_ptr<TRawReader> locker;
  if (IsPg()) {
    ASSERT_TRUE(ConnectPeer(peer));
  } else {
    QSqlQuery q(Db().Connection());
    ASSERT_TRUE(q.exec("PRAGMA busy_timeout=200"));
    q.finish();
    locker = std::make_unique<TRawReader>(Db().GetDataSource());
    EXPECT_EQ(locker->BeginRead("select count(*) from receipt"), 0);
    EXPECT_GE(locker->Read("insert into community(Id, Name)values(77, 'x') returning Id"), 77);
  }
  TReceiptDoc doc;
  doc.LineKeys = {0};
  doc.Charges = {7};
  int calls = 0;
  TDocumentBinding b;
  b.MasterKey = &doc.Id;
  b.MasterParams = [&](bool isNew) {
    if (isNew) doc.Code = NextCode("receipt", "FK");
    ++calls;
    if (IsPg())  // the other workstation takes this very code every time
      peer.Execute("insert into receipt(Id, Code)values(:Id, :Code)",
                   {MakeParam("Id", 1000 + calls), MakeParam("Code", doc.Code)});
    return TDBParameters{MakeParam("Code", doc.Code), MakeParam("RoomId", 1), MakeParam("Farefund", 1)};
  };
  b.LineCount = 1;
  b.LineKey = [&](int i) -> int& { return doc.LineKeys[i]; };
  b.LineParams = [&](int i) { return TDBParameters{MakeParam("FaredlId", doc.Charges.at(i))}; };
  try {
    SaveDocument(ReceiptStatements(), b, nullptr);
    ADD_FAILURE() << "the save did not fail";
  } catch (const EDatabaseError& e) {
    const QString text = e.Message();
    EXPECT_TRUE(text.startsWith(QStringLiteral("收款单没有保存"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("这次的内容都没有保存"))) << text.toStdString();
    EXPECT_TRUE(text.contains(IsPg() ? QStringLiteral("其他工作站") : QStringLiteral("其他程序占用")))
        << text.toStdString();
    for (const char* technical : {"insert", "receipt", "duplicate", "unique", "23505", "locked"})
      EXPECT_FALSE(text.contains(QLatin1String(technical), Qt::CaseInsensitive)) << technical;
  }
  if (locker) locker->End();
  EXPECT_EQ(calls, IsPg() ? 10 : 0) << "the server's race is retried; a locked file's long wait is not";
  EXPECT_EQ(doc.Id, 0) << "no key handed out";
  EXPECT_EQ(doc.LineKeys.at(0), 0);
  EXPECT_EQ(Count(Db(), "select count(*) from receipt where RoomId=1"), 0);
  EXPECT_EQ(Count(Db(), "select count(*) from receiptdls"), 0);
  QFile log(ErrorLogPath());
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  const QString logged = QString::fromUtf8(log.readAll());
  EXPECT_TRUE(logged.contains(IsPg() ? "insert into receipt" : "locked")) << logged.toStdString();
  EXPECT_FALSE(QFileInfo(ErrorLogPath()).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther));
}

}  // namespace
