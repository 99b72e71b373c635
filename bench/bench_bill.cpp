// Fee bill speed against plain QSqlQuery doing the same work, on SQLite and (when YLFMS_TEST_PG
// holds a connection string) on PostgreSQL, over 20,000 rooms and 1,000,000 stored bill lines.
//   YLFMS_TEST_PG=... build/bench/bench_bill [--benchmark_filter=...]
#include <benchmark/benchmark.h>
#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include "bizs/tfarebill.h"
#include "data/tdatabase.h"
#include "data/tschema.h"
#include "office/toperator.h"

namespace {

// Rooms 1 to Rooms are generated. Every bill is checked against this count: one line per room, and
// one row per room from each plain statement.
constexpr int Rooms = 20000;
constexpr int StoredBills = 50;  // 50 monthly bills of every room: 1,000,000 lines

// The latest PosDate2 of each room over the lines of one fee item. FareId comes from the joined
// bill, so lines without a bill drop out of the where. On the generated data this is one row per
// room.
const char* LastEndsSql =
    "select RoomId, max(PosDate2) from (faredls d left join farebill b on b.Id=d.MastId) where "
    "FareId=:FareId "
    "group by RoomId";
// Every room with its house and community names. The join to checkins adds a row for each
// check-in. Generate writes none, so this gives one row per room, which the 2 * Rooms check in
// GeneratePlain relies on.
const char* RoomsSql =
    "select r.*, m.Id as CommunityId, m.Name as CommunityName, h.Name as HouseName from (((rooms r left join "
    "houses h on h.Id=r.HouseId) left join community m on m.Id=h.CommunityId) left join checkins n on "
    "n.RoomId=r.Id) order by m.Id, h.Id, r.UnitNo, r.Name";
// The lines of one bill with their room, house and community names, in dlId order. PlainLoad reads
// this statement.
const char* LinesSql =
    "SELECT d.*, w.Name as RoomName, w.UnitNo as RoomUnitNo, w.BuildArea, w.UseArea, h.Name as HouseName, "
    "m.Name as CommunityName FROM (((faredls AS d left JOIN rooms AS w ON d.RoomId=w.Id)  left join houses h "
    "on h.Id=w.HouseId)  left join community m on m.Id=h.CommunityId) where MastId=:MastId order by d.dlId";

// Name becomes the prefix of each benchmark name. Connection is the string handed to
// TheDatabase().Connect.
struct TEngineRun {
  QString Name;
  QString Connection;
};

// Reconnects only when a different connection string is open or the connection is down. A repeated
// run on the same engine keeps its connection.
void Connect(const QString& conn) {
  if (TheDatabase().ConnectionString() == conn && TheDatabase().IsConnected()) return;
  TheDatabase().Connect(conn);
  // On PostgreSQL the tables live in the bench_bill schema that main creates, so a fresh
  // connection must point its search path there again. The statement cache is cleared after the
  // path changes.
  if (TheDatabase().Engine() == TSqlEngine::PostgreSQL) {
    TheDatabase().Execute("set search_path to bench_bill");
    TheDatabase().ClearStatementCache();
  }
}

// Rooms, fee item 1 (price times building area, monthly) and 50 monthly bills of every room,
// written by the database itself so that a million lines take seconds.
void Generate() {
  TDatabase& db = TheDatabase();
  const bool pg = db.Engine() == TSqlEngine::PostgreSQL;
  // Every write up to tx.Commit() below belongs to this one transaction.
  TTransaction tx(db);
  for (int c = 1; c <= 4; ++c)
    db.Execute("insert into community(Id, Name, Addr)values(:Id, :Name, '路')",
               {MakeParam("Id", c), MakeParam("Name", QStringLiteral("小区%1").arg(c))});
  // Each community gets 25 houses: house h belongs to community (h-1)/25+1, so house 26 is in
  // community 2.
  for (int h = 1; h <= 100; ++h)
    db.Execute("insert into houses(Id, Name, CommunityId)values(:Id, :Name, :CommunityId)",
               {MakeParam("Id", h), MakeParam("Name", QStringLiteral("%1号楼").arg(h)),
                MakeParam("CommunityId", (h - 1) / 25 + 1)});
  // A row source of x from 1 to %1. PostgreSQL uses generate_series and SQLite a recursive common
  // table expression counting up to the limit.
  const QString series = pg ? QStringLiteral("from generate_series(1, %1) g(x)")
                            : QStringLiteral(
                                  "from (with recursive s(x) as (select 1 union all select x+1 from s "
                                  "where x<%1) select x from s) g");
  // The database writes all rooms in one statement, 200 per house: house (x-1)/200+1, so 100
  // houses hold the 20,000 rooms. SQL modulo is written %% and turned into % here. Room 201, for
  // example, gets house 2, name 101, unit 2 and build area 80.5.
  db.Execute(
      QStringLiteral("insert into rooms(Id, Name, HouseId, UnitNo, FloorNo, BuildArea, UseArea) select x, "
                     "cast(100 + x %% 200 as varchar(10)), (x-1)/200+1, cast(x %% 2 + 1 as varchar(5)), "
                     "x %% 18 + 1, 80 + (x %% 50) * 0.5, 60 + (x %% 40) * 0.5 ")
          .replace("%%", "%") +
      series.arg(Rooms));
  db.Execute("insert into fareitems(Id, Name, KindId, Price, Periods)values(1, '物业费', 3, 1.2, 1)");
  // The bill code is FY0001 followed by b padded to four digits, so bill 7 is FY00010007.
  for (int b = 1; b <= StoredBills; ++b)
    db.Execute("insert into farebill(Id, Code, FareId, Billman)values(:Id, :Code, 1, 'sa')",
               {MakeParam("Id", b), MakeParam("Code", QStringLiteral("FY0001%1").arg(b, 4, 10, QChar('0')))});
  // Bill b charges month b counted from January 2000.
  const QString month =
      pg ? QStringLiteral("cast('2000-01-01' as timestamp) + (%1) * interval '1 month'")
         : QStringLiteral("strftime('%Y-%m-%d 00:00:00', '2000-01-01', '+' || (%1) || ' months')");
  // A date expression one day before the given one, used for each line's end date.
  const QString dayBefore = pg ? QStringLiteral("(%1) - interval '1 day'")
                               : QStringLiteral("strftime('%Y-%m-%d 00:00:00', %1, '-1 day')");
  const QString bill = QStringLiteral("((x-1)/%1)").arg(Rooms);
  db.Execute(
      QStringLiteral("insert into faredls(dlId, MastId, RoomId, Price, Fund, Posdate1, Posdate2, Payline) "
                     "select x, %1+1, (x-1) %% %2 + 1, 1.2, 100, %3, %4, %5 ")
          .replace("%%", "%")
          .arg(bill)
          .arg(Rooms)
          .arg(month.arg(bill), dayBefore.arg(month.arg(bill + "+1")), month.arg(bill + "+1")) +
      series.arg(Rooms * StoredBills));
  tx.Commit();
  // ANALYZE gathers planner statistics on PostgreSQL, so the queries plan against the million rows
  // just written.
  if (pg) db.Execute("analyze");
}

// A header for fee item 1 with one period and sa as the billman, handed to every TFareBill
// generation here.
RFare Header() {
  RFare h;
  h.FareId = 1;
  h.Periods = 1;
  h.Billman = "sa";
  return h;
}

// Removes a bill made during a benchmark, its lines first, so the stored data is back to the 50
// generated bills.
void DropBill(int id) {
  TheDatabase().Execute("delete from faredls where MastId=:Id", {MakeParam("Id", id)});
  TheDatabase().Execute("delete from farebill where Id=:Id", {MakeParam("Id", id)});
}

// SQLite gets dates as text in the same form Generate writes with strftime. PostgreSQL gets the
// QDateTime itself.
QVariant DateValue(const QDateTime& d) {
  return TheDatabase().Engine() == TSqlEngine::SQLite ? QVariant(d.toString("yyyy-MM-dd HH:mm:ss"))
                                                      : QVariant(d);
}

// Generation: the latest end of every room and the rooms, each read into the bill's lines.
void GenerateBill(benchmark::State& state) {
  // One bill object is reused, and each iteration's Generate refills it. The line check expects
  // one line per room.
  TFareBill bill;
  for (auto _ : state) {
    QString msg;
    if (!bill.Generate(Header(), &msg)) state.SkipWithError("generate failed");
    if (bill.Details()->RecordCount() != Rooms) state.SkipWithError("wrong line count");
  }
}

// The plain counterpart of generation: both statements run and every field is read as text. sink
// and DoNotOptimize keep those reads from being dropped, and n must come to 20,000 rows from each
// statement.
void GeneratePlain(benchmark::State& state) {
  for (auto _ : state) {
    QSqlDatabase c = TheDatabase().Connection();
    double sink = 0;
    int n = 0;
    for (const char* sql : {LastEndsSql, RoomsSql}) {
      QSqlQuery q(c);
      q.setForwardOnly(true);
      q.prepare(QString::fromLatin1(sql));
      // Only LastEndsSql has a parameter. The comparison is of pointers, which works because the
      // loop walks the same two pointers.
      if (sql == LastEndsSql) q.bindValue(":FareId", 1);
      if (!q.exec()) state.SkipWithError("select failed");
      const int fields = q.record().count();
      while (q.next()) {
        ++n;
        for (int f = 0; f < fields; ++f) sink += q.value(f).toString().size();
      }
    }
    benchmark::DoNotOptimize(sink);
    if (n != 2 * Rooms) state.SkipWithError("wrong row count");
  }
}

// Saving a new bill of 20,000 lines (keys, code, checks, inserts, then loading it again).
void SaveNewBill(benchmark::State& state) {
  // Generation and the cleanup run with the timer paused, so only Save is measured. Dropping the
  // new bill each time keeps every iteration saving into the same stored data.
  TFareBill bill;
  for (auto _ : state) {
    state.PauseTiming();
    bill.Generate(Header());
    state.ResumeTiming();
    QString msg;
    if (!bill.Save(&msg)) state.SkipWithError(msg.toStdString().c_str());
    state.PauseTiming();
    DropBill(bill.Master().Id);
    state.ResumeTiming();
  }
}

// 20,000 prepared single-row inserts in one transaction. MastId 999 matches no stored bill, and
// the dlIds from 2,000,000 up stay clear of the stored keys 1 to 1,000,000. The untimed delete
// removes them again before the next iteration.
void PlainInserts(benchmark::State& state) {
  const QDateTime d1(QDate(2004, 3, 1), QTime()), d2(QDate(2004, 3, 31), QTime());
  for (auto _ : state) {
    QSqlDatabase c = TheDatabase().Connection();
    c.transaction();
    QSqlQuery q(c);
    q.prepare(
        "insert into faredls(MastId, RoomId, Price, Fund, Posdate1, Posdate2, Payline, dlId)values(?, ?, ?, "
        "?, "
        "?, ?, ?, ?)");
    for (int i = 0; i < Rooms; ++i) {
      q.bindValue(0, 999);
      q.bindValue(1, i + 1);
      q.bindValue(2, 1.2);
      q.bindValue(3, 1.2 * 80);
      q.bindValue(4, DateValue(d1));
      q.bindValue(5, DateValue(d2));
      q.bindValue(6, DateValue(d2));
      q.bindValue(7, 2000000 + i);
      if (!q.exec()) state.SkipWithError("insert failed");
    }
    c.commit();
    state.PauseTiming();
    TheDatabase().Execute("delete from faredls where MastId=999");
    state.ResumeTiming();
  }
}

// A stored bill of 20,000 lines, saved again unchanged and loaded.
int StoredBill(TFareBill& bill) {
  bill.Generate(Header());
  QString msg;
  bill.Save(&msg);
  return bill.Master().Id;
}

// The same loaded bill is saved again unchanged in each iteration. Setting it up and dropping it
// happen outside the timed loop.
void ResaveBill(benchmark::State& state) {
  TFareBill bill;
  const int id = StoredBill(bill);
  for (auto _ : state) {
    QString msg;
    if (!bill.Save(&msg)) state.SkipWithError(msg.toStdString().c_str());
  }
  DropBill(id);
}

void PlainUpdates(benchmark::State& state) {
  TFareBill bill;
  const int id = StoredBill(bill);
  // The lines are read after StoredBill saved the bill, so each one carries the dlId that the
  // update's where clause uses.
  const RFaredls lines = bill.Details()->AsDatas();
  for (auto _ : state) {
    QSqlDatabase c = TheDatabase().Connection();
    c.transaction();
    QSqlQuery q(c);
    q.prepare(
        "update faredls set MastId=?, RoomId=?, Price=?, Fund=?, Posdate1=?, Posdate2=?, Payline=? where "
        "dlId=?");
    // Every column of every line is rewritten with its current value, row by row, in one
    // transaction per iteration.
    for (const RFaredl& l : lines) {
      q.bindValue(0, id);
      q.bindValue(1, l.RoomId);
      q.bindValue(2, l.Price);
      q.bindValue(3, l.Fund);
      q.bindValue(4, DateValue(l.Posdate1.toDateTime()));
      q.bindValue(5, DateValue(l.Posdate2.toDateTime()));
      q.bindValue(6, DateValue(l.Payline.toDateTime()));
      q.bindValue(7, l.dlId);
      if (!q.exec()) state.SkipWithError("update failed");
    }
    c.commit();
  }
  DropBill(id);
}

void LoadBill(benchmark::State& state) {
  TFareBill bill;
  const int id = StoredBill(bill);
  for (auto _ : state) {
    // Each iteration reloads the stored bill by Id and must find one line per room.
    if (!bill.Load(id) || bill.Details()->RecordCount() != Rooms) state.SkipWithError("load failed");
  }
  DropBill(id);
}

void PlainLoad(benchmark::State& state) {
  // The bill object only creates the stored bill; the timed loop reads it through LinesSql.
  TFareBill bill;
  const int id = StoredBill(bill);
  for (auto _ : state) {
    QSqlQuery q(TheDatabase().Connection());
    q.setForwardOnly(true);
    q.prepare(QString::fromLatin1(LinesSql));
    q.bindValue(":MastId", id);
    if (!q.exec()) state.SkipWithError("select failed");
    const int fields = q.record().count();
    double sink = 0;
    int n = 0;
    while (q.next()) {
      ++n;
      for (int f = 0; f < fields; ++f) sink += q.value(f).toString().size();
    }
    benchmark::DoNotOptimize(sink);
    if (n != Rooms) state.SkipWithError("wrong row count");
  }
  DropBill(id);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  // The temporary folder holds the SQLite file and is removed when main returns.
  QTemporaryDir dir;
  // SQLite always runs. PostgreSQL is added only when YLFMS_TEST_PG is set.
  QList<TEngineRun> runs{{"SQLite", "Provider=SQLite;Data Source=" + dir.filePath("bench.db") + ";"}};
  if (!qEnvironmentVariable("YLFMS_TEST_PG").isEmpty())
    runs.append({"PostgreSQL", qEnvironmentVariable("YLFMS_TEST_PG")});

  TDataLayer layer;
  CurrentOperator().LoginId = "sa";
  for (const TEngineRun& run : runs) {
    if (!TheDatabase().Connect(run.Connection)) return 1;
    // Each PostgreSQL run starts from an empty bench_bill schema, and the search path is set
    // before TSchema creates the tables in it.
    if (TheDatabase().Engine() == TSqlEngine::PostgreSQL) {
      TheDatabase().Execute("drop schema if exists bench_bill cascade");
      TheDatabase().Execute("create schema bench_bill");
      TheDatabase().Execute("set search_path to bench_bill");
    }
    TSchema::Create(TheDatabase());
    // The data is generated once per engine, before any benchmark runs. The benchmarks that add
    // bills drop them again.
    Generate();
  }

  using TBody = void (*)(benchmark::State&);
  const std::pair<const char*, TBody> bodies[] = {
      {"Generate20k/TFareBill", GenerateBill}, {"Generate20k/PlainQSqlQuery", GeneratePlain},
      {"SaveNew20k/TFareBill", SaveNewBill},   {"SaveNew20k/PlainPreparedInserts", PlainInserts},
      {"Resave20k/TFareBill", ResaveBill},     {"Resave20k/PlainUpdates", PlainUpdates},
      {"Load20k/TFareBill", LoadBill},         {"Load20k/PlainQSqlQuery", PlainLoad}};
  // After the setup loop the last engine is still connected, so each body first calls Connect,
  // which switches only when its engine differs.
  for (const TEngineRun& run : runs) {
    for (const auto& [name, body] : bodies) {
      const QString conn = run.Connection;
      benchmark::RegisterBenchmark((run.Name + "/" + name).toStdString().c_str(),
                                   [conn, body](benchmark::State& state) {
                                     Connect(conn);
                                     body(state);
                                   })
          ->Unit(benchmark::kMillisecond)
          ->Iterations(3);
    }
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
