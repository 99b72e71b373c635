// Several workstations saving receipts into one database at once, then a check of what is stored.
//
//   build/bench/stress_writers --engine sqlite|pg --writers N --seconds T [--bare]
//
// N writer processes save receipts with three lines each for T seconds (and delete every tenth
// receipt they saved); each writes what the database acknowledged to a file of its own. Then the
// stored data is checked: every receipt whole (its line count in Farefund), no line without its
// receipt, no code twice, every acknowledged receipt present with its lines, every acknowledged
// delete gone. --bare runs the same work through plain QSqlQuery (max+1 keys and codes, one
// transaction, no retry), the figure to compare with. PostgreSQL needs YLFMS_TEST_PG (as
// scripts/pgcluster prints it). Not part of the test run: it takes its time and its load.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>
#include <cstdio>

#include "data/eylerror.h"
#include "data/messageservice.h"
#include "data/recordconventions.h"
#include "data/tdatabase.h"
#include "data/trecordset.h"
#include "data/tschema.h"

namespace {

// One value serves three roles: the number of lines saved per receipt, the Farefund stored on it,
// and the line count Check expects.
constexpr int LinesPerReceipt = 3;

// The parent reads Engine, Writers, Seconds and Bare from its own command line. It passes Seconds,
// Bare, Connection, Schema and AckFile to each child, whose Child number is above 0.
struct TOptions {
  QString Engine = QStringLiteral("sqlite");
  int Writers = 2;
  int Seconds = 10;
  bool Bare = false;
  int Child = -1;  // the writer's number in a child process
  QString Connection;
  QString Schema;
  QString AckFile;
};

TOptions ParseOptions(const QStringList& args) {
  TOptions o;
  // Each switch that takes a value consumes the next argument, and unknown arguments are skipped.
  // A missing or non-numeric value reads as an empty string or 0.
  for (int i = 1; i < args.size(); ++i) {
    const QString a = args.at(i);
    const QString v = args.value(i + 1);
    if (a == QLatin1String("--engine"))
      o.Engine = v, ++i;
    else if (a == QLatin1String("--writers"))
      o.Writers = v.toInt(), ++i;
    else if (a == QLatin1String("--seconds"))
      o.Seconds = v.toInt(), ++i;
    else if (a == QLatin1String("--bare"))
      o.Bare = true;
    else if (a == QLatin1String("--child"))
      o.Child = v.toInt(), ++i;
    else if (a == QLatin1String("--conn"))
      o.Connection = v, ++i;
    else if (a == QLatin1String("--schema"))
      o.Schema = v, ++i;
    else if (a == QLatin1String("--ack"))
      o.AckFile = v, ++i;
  }
  return o;
}

// Children get only the connection string, so they tell the engine apart from it, ignoring case.
bool IsPg(const QString& connection) {
  return connection.contains(QLatin1String("Provider=PostgreSQL"), Qt::CaseInsensitive);
}

// The parameter names match the MakeParam names bound by WriteThroughProgram; each line refers to
// its receipt through MastId.
TDocumentStatements ReceiptStatements() {
  TDocumentStatements d;
  d.MasterTable = "receipt";
  d.MasterInsert =
      "insert into receipt(Code, RoomId, Farefund, Billman, Id)values(:Code, :RoomId, :Farefund, "
      ":Billman, :Id)";
  d.MasterUpdate = "update receipt set RoomId=:RoomId, Farefund=:Farefund where Id=:Id";
  d.DetailTable = "receiptdls";
  d.DetailKey = "dlId";
  d.LinkColumn = "MastId";
  d.DetailInsert = "insert into receiptdls(MastId, Finefund, dlId)values(:MastId, :Finefund, :dlId)";
  d.DetailUpdate = "update receiptdls set MastId=:MastId, Finefund=:Finefund where dlId=:dlId";
  return d;
}

// A child prints these as four numbers on one line, and RunParent adds them up over all writers.
struct TWriterCounts {
  int Saved = 0;
  int Deleted = 0;
  int Retries = 0;
  int Failed = 0;
};

// One writer through the program's own save (retries on a lost race).
TWriterCounts WriteThroughProgram(const TOptions& o, QTextStream& ack) {
  TWriterCounts n;
  QElapsedTimer clock;
  clock.start();
  // Ids saved by this writer and not yet deleted, oldest first.
  QVector<int> mine;
  while (clock.elapsed() < o.Seconds * 1000LL) {
    int id = 0;
    QString code;
    // Reset for every receipt. The binding passes the addresses of id and keys, so SaveDocument
    // works on this receipt's own variables.
    QVector<int> keys(LinesPerReceipt, 0);
    int attempts = 0;
    bool savedNow = false;
    TDocumentBinding b;
    b.MasterKey = &id;
    // Each call counts as one attempt. A new code is drawn only when the call passes true;
    // otherwise the code from the earlier attempt is bound again.
    b.MasterParams = [&](bool isNew) {
      ++attempts;
      if (isNew) code = NextCode("receipt", "FK");
      return TDBParameters{MakeParam("Code", code), MakeParam("RoomId", o.Child),
                           MakeParam("Farefund", LinesPerReceipt),
                           MakeParam("Billman", QStringLiteral("w%1").arg(o.Child))};
    };
    b.LineCount = LinesPerReceipt;
    // Returns a reference into keys, so a key assigned through it stays in keys.
    b.LineKey = [&](int i) -> int& { return keys[i]; };
    b.LineParams = [](int) { return TDBParameters{MakeParam("Finefund", 1)}; };
    try {
      QString message;
      // A false answer counts as a failure without printing anything.
      if (SaveDocument(ReceiptStatements(), b, &message)) {
        savedNow = true;
        ++n.Saved;
        ack << "saved " << id << ' ' << code << '\n';
        // Flushed after every line, so each acknowledgement is in the file before the next save
        // starts.
        ack.flush();
        mine.append(id);
      } else {
        ++n.Failed;
      }
    } catch (const EYlError& e) {
      ++n.Failed;
      // Only the first line of the message is printed. The parent forwards the child's stderr to
      // its own.
      std::fprintf(stderr, "save failed: %s\n", qPrintable(e.Message().section(u'\n', 0, 0)));
    }
    // Every call of MasterParams beyond the first counts as a retry; one attempt adds 0.
    n.Retries += qMax(0, attempts - 1);
    // Every tenth successful save also deletes this writer's oldest live receipt. For example, the
    // 10th save removes the 1st receipt and the 20th save removes the 2nd.
    if (savedNow && n.Saved % 10 == 0 && !mine.isEmpty()) {
      const int victim = mine.takeFirst();
      try {
        // A false answer is neither counted nor acknowledged.
        if (DeleteDocument(ReceiptStatements(), victim)) {
          ++n.Deleted;
          ack << "deleted " << victim << '\n';
          ack.flush();
        }
      } catch (const EYlError& e) {
        ++n.Failed;
        std::fprintf(stderr, "delete failed: %s\n", qPrintable(e.Message().section(u'\n', 0, 0)));
      }
    }
  }
  return n;
}

// The same work in bare QSqlQuery: max+1 keys and code, one transaction, no retry.
TWriterCounts WriteBare(const TOptions& o, QTextStream& ack) {
  TWriterCounts n;
  // The bare path issues its SQL on the same connection the program opened.
  QSqlDatabase db = TheDatabase().Connection();
  const QString month = QDate::currentDate().toString(QStringLiteral("yyMM"));
  QElapsedTimer clock;
  clock.start();
  QVector<int> mine;
  // Throws when the query fails or returns no row; the catch below then rolls back.
  auto scalar = [&](const QString& sql) {
    QSqlQuery q(db);
    if (!q.exec(sql) || !q.next()) throw EYlError(q.lastError().text());
    return q.value(0);
  };
  auto exec = [&](QSqlQuery& q) {
    if (!q.exec()) throw EYlError(q.lastError().text());
  };
  while (clock.elapsed() < o.Seconds * 1000LL) {
    bool savedNow = false;
    try {
      // One transaction per receipt: the master, its three lines and its commit succeed or fail
      // together.
      if (!db.transaction()) throw EYlError(db.lastError().text());
      // The key is the current maximum plus one; if the table's highest Id is 41, this receipt
      // gets 42.
      const int id = scalar(QStringLiteral("select coalesce(max(Id), 0) + 1 from receipt")).toInt();
      const QString last =
          scalar(QStringLiteral("select coalesce(max(Code), '') from receipt where Code like 'FK%1%'")
                     .arg(month))
              .toString();
      const QString stem = QStringLiteral("FK") + month;
      const QString code =
          stem + DocumentSequenceText(last.isEmpty() ? 1 : DocumentSequenceNumber(last.mid(stem.size())) + 1);
      QSqlQuery m(db);
      m.prepare(
          QStringLiteral("insert into receipt(Code, RoomId, Farefund, Billman, Id)values(?, ?, ?, ?, ?)"));
      m.addBindValue(code);
      m.addBindValue(o.Child);
      m.addBindValue(LinesPerReceipt);
      m.addBindValue(QStringLiteral("w%1").arg(o.Child));
      m.addBindValue(id);
      exec(m);
      for (int i = 0; i < LinesPerReceipt; ++i) {
        // Read again for each line inside the same transaction, so each line sees the one just
        // inserted: with a maximum of 90, the lines get 91, 92 and 93.
        const int dl = scalar(QStringLiteral("select coalesce(max(dlId), 0) + 1 from receiptdls")).toInt();
        QSqlQuery l(db);
        l.prepare(QStringLiteral("insert into receiptdls(MastId, Finefund, dlId)values(?, ?, ?)"));
        l.addBindValue(id);
        l.addBindValue(1);
        l.addBindValue(dl);
        exec(l);
      }
      if (!db.commit()) throw EYlError(db.lastError().text());
      savedNow = true;
      ++n.Saved;
      ack << "saved " << id << ' ' << code << '\n';
      ack.flush();
      mine.append(id);
    } catch (const EYlError&) {
      db.rollback();
      ++n.Failed;
    }
    // The same every-tenth rule as the program path.
    if (savedNow && n.Saved % 10 == 0 && !mine.isEmpty()) {
      const int victim = mine.takeFirst();
      try {
        if (!db.transaction()) throw EYlError(db.lastError().text());
        QSqlQuery d(db);
        // Lines are deleted before their receipt, inside one transaction.
        d.prepare(QStringLiteral("delete from receiptdls where MastId=?"));
        d.addBindValue(victim);
        exec(d);
        QSqlQuery dm(db);
        dm.prepare(QStringLiteral("delete from receipt where Id=?"));
        dm.addBindValue(victim);
        exec(dm);
        // If anything other than one receipt row was removed, or the commit fails, the rollback
        // restores the deleted lines too, and the delete is counted as a failure.
        if (dm.numRowsAffected() != 1 || !db.commit()) throw EYlError(QStringLiteral("delete"));
        ++n.Deleted;
        ack << "deleted " << victim << '\n';
        ack.flush();
      } catch (const EYlError&) {
        db.rollback();
        ++n.Failed;
      }
    }
  }
  return n;
}

int RunChild(const TOptions& o) {
  TScriptedResponder quiet;  // nothing to ask in a writer; every prompt is recorded, none shown
  TDataLayer layer;
  if (!TheDatabase().Connect(o.Connection)) return 2;
  // Unqualified table names then resolve to the schema the parent created.
  if (IsPg(o.Connection)) TheDatabase().Execute(QStringLiteral("set search_path to %1").arg(o.Schema));
  QFile f(o.AckFile);
  // Opened for appending; return codes 2 and 3 tell the parent the child could not start its work.
  if (!f.open(QIODevice::WriteOnly | QIODevice::Append)) return 3;
  QTextStream ack(&f);
  const TWriterCounts n = o.Bare ? WriteBare(o, ack) : WriteThroughProgram(o, ack);
  // The only stdout output of a child; RunParent splits it on spaces.
  std::printf("%d %d %d %d\n", n.Saved, n.Deleted, n.Retries, n.Failed);
  return 0;
}

// Checks what is stored against what the writers were told; answers the number of faults.
int Check(const QStringList& ackFiles) {
  int faults = 0;
  auto fault = [&](const QString& what) {
    // Every fault is counted, but only the first ten are printed.
    if (++faults <= 10) std::printf("  FAULT: %s\n", qPrintable(what));
  };
  auto count = [](const QString& sql) {
    TRecordSet& rs = SharedRecordSet();
    rs.Open(sql);
    return rs.Fields(0).AsInteger();
  };
  if (const int n =
          count("select count(*) from receipt r where Farefund <> (select count(*) from receiptdls d "
                "where d.MastId=r.Id)"))
    fault(QStringLiteral("%1 receipts without all their lines").arg(n));
  if (const int n = count("select count(*) from receiptdls d where not exists (select 1 from receipt r where "
                          "r.Id=d.MastId)"))
    fault(QStringLiteral("%1 lines without their receipt").arg(n));
  // For example, 5 rows with 4 distinct codes give 1.
  if (const int n = count("select count(*) - count(distinct Code) from receipt"))
    fault(QStringLiteral("%1 codes given twice").arg(n));

  QSet<int> saved, deleted;
  QHash<int, QString> codes;
  for (const QString& path : ackFiles) {
    QFile f(path);
    // An unreadable acknowledgement file is skipped; its receipts then show up in the count
    // comparison at the end.
    if (!f.open(QIODevice::ReadOnly)) continue;
    // The last newline leaves an empty piece; its first word matches neither keyword, so it is
    // skipped.
    for (const QByteArray& line : f.readAll().split('\n')) {
      const QList<QByteArray> p = line.split(' ');
      if (p.value(0) == "saved") {
        const int id = p.value(1).toInt();
        // Keys come from separate processes, so the same key acknowledged in two files is a fault.
        if (saved.contains(id)) fault(QStringLiteral("key %1 acknowledged twice").arg(id));
        saved.insert(id);
        codes.insert(id, QString::fromLatin1(p.value(2)));
      } else if (p.value(0) == "deleted") {
        deleted.insert(p.value(1).toInt());
      }
    }
  }
  TRecordSet rs;
  // One query gives every stored receipt's code and line count.
  rs.Open("select Id, Code, (select count(*) from receiptdls d where d.MastId=r.Id) from receipt r");
  QHash<int, QPair<QString, int>> stored;
  for (rs.First(); !rs.Eof(); rs.Next())
    stored.insert(rs.Fields(0).AsInteger(), {rs.Fields(1).AsString(), rs.Fields(2).AsInteger()});
  for (int id : saved) {
    // Acknowledged deletes are checked only for absence.
    if (deleted.contains(id)) {
      if (stored.contains(id)) fault(QStringLiteral("deleted receipt %1 still there").arg(id));
      continue;
    }
    if (!stored.contains(id)) {
      fault(QStringLiteral("acknowledged receipt %1 missing").arg(id));
    } else if (stored.value(id).first != codes.value(id) || stored.value(id).second != LinesPerReceipt) {
      fault(QStringLiteral("receipt %1 stored as %2 with %3 lines, acknowledged as %4")
                .arg(id)
                .arg(stored.value(id).first)
                .arg(stored.value(id).second)
                .arg(codes.value(id)));
    }
  }
  // For example, 30 saves with 3 acknowledged deletes should leave 27 receipts stored.
  if (stored.size() != saved.size() - deleted.size())
    fault(QStringLiteral("%1 receipts stored, %2 acknowledged")
              .arg(stored.size())
              .arg(saved.size() - deleted.size()));
  return faults;
}

int RunParent(const TOptions& o) {
  // The temporary directory holds the SQLite file and the acknowledgement files, and is removed
  // when RunParent returns.
  QTemporaryDir dir;
  TScriptedResponder quiet;
  TDataLayer layer;
  QString conn;
  // The process id keeps the schemas of runs made at the same time apart.
  QString schema = QStringLiteral("ylstress_%1").arg(QCoreApplication::applicationPid());
  if (o.Engine == QLatin1String("pg")) {
    conn = qEnvironmentVariable("YLFMS_TEST_PG");
    if (conn.isEmpty()) {
      std::printf("YLFMS_TEST_PG is not set\n");
      return 2;
    }
  } else {
    conn = QStringLiteral("Provider=SQLite;Data Source=%1;").arg(dir.filePath(QStringLiteral("stress.db")));
  }
  if (!TheDatabase().Connect(conn)) {
    // The connection error was recorded by the scripted responder rather than shown.
    std::printf("cannot connect: %s\n", qPrintable(quiet.LastText()));
    return 2;
  }
  if (IsPg(conn)) {
    // A schema left over with the same name is dropped first, so each run starts empty.
    TheDatabase().Execute(QStringLiteral("drop schema if exists %1 cascade").arg(schema));
    TheDatabase().Execute(QStringLiteral("create schema %1").arg(schema));
    TheDatabase().Execute(QStringLiteral("set search_path to %1").arg(schema));
  }
  // Created after search_path is set, so on PostgreSQL the tables go into the new schema.
  TSchema::Create(TheDatabase());

  QList<QProcess*> writers;
  QStringList acks;
  for (int i = 0; i < o.Writers; ++i) {
    auto* p = new QProcess;
    const QString ack = dir.filePath(QStringLiteral("ack%1.txt").arg(i));
    acks << ack;
    // Writers are numbered from 1, because a Child number of 0 or below runs the parent.
    QStringList args = {
        "--child",   QString::number(i + 1),    "--conn", conn, "--schema", schema, "--ack", ack,
        "--seconds", QString::number(o.Seconds)};
    if (o.Bare) args << "--bare";
    // Child stderr goes straight to the terminal; stdout stays captured for the counts.
    p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p->start(QCoreApplication::applicationFilePath(), args);
    writers << p;
  }
  TWriterCounts total;
  for (QProcess* p : writers) {
    // No timeout, and writers are collected in start order. A child that printed nothing adds
    // zeros.
    p->waitForFinished(-1);
    const QList<QByteArray> f = p->readAllStandardOutput().trimmed().split(' ');
    total.Saved += f.value(0).toInt();
    total.Deleted += f.value(1).toInt();
    total.Retries += f.value(2).toInt();
    total.Failed += f.value(3).toInt();
    delete p;
  }
  // Runs only after every writer has ended, so the stored data no longer changes.
  const int faults = Check(acks);
  std::printf(
      "%-10s %-7s writers=%d seconds=%d saved=%d (%.1f/s) deleted=%d retries=%d failed=%d faults=%d\n",
      qPrintable(o.Engine), o.Bare ? "bare" : "program", o.Writers, o.Seconds, total.Saved,
      double(total.Saved) / o.Seconds, total.Deleted, total.Retries, total.Failed, faults);
  if (IsPg(conn)) TheDatabase().Execute(QStringLiteral("drop schema if exists %1 cascade").arg(schema));
  // Exits 0 with no faults and 1 with any fault; setup failures above return 2.
  return faults == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const TOptions o = ParseOptions(app.arguments());
  // A child number above 0 means this process is one of the writers the parent started.
  return o.Child > 0 ? RunChild(o) : RunParent(o);
}
