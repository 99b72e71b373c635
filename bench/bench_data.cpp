// Data-access speed against plain QSqlQuery on generated data, on SQLite and (when YLFMS_TEST_PG
// holds a connection string) on PostgreSQL.
//   build/bench/bench_data [--benchmark_filter=...]
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include "benchengines.h"

#include "data/recordconventions.h"
#include "data/tdatabase.h"
#include "data/trecordset.h"
#include "data/tschema.h"
#include "objs/troomset.h"

namespace {

// The rooms generated, and the row count every read benchmark must see.
constexpr int Rooms = 100000;
// The number of lines in each saved document.
constexpr int Lines = 10000;

// Every room with its house and community names. Each room's house exists, so this returns exactly
// Rooms rows.
const char* JoinSql =
    "select r.*, h.Name as HouseName, c.Name as CommunityName from ((rooms r left join houses h on "
    "h.Id=r.HouseId) "
    "left join community c on c.Id=h.CommunityId) order by r.Id";

// 10 communities, 500 houses and 100,000 rooms. Each row is written by its own Execute, all in one
// transaction.
void Generate() {
  TDatabase& db = TheDatabase();
  TTransaction tx(db);
  for (int c = 1; c <= 10; ++c)
    db.Execute(
        "insert into community(Id, Name, Addr)values(:Id, :Name, :Addr)",
        {MakeParam("Id", c), MakeParam("Name", QStringLiteral("小区%1").arg(c)), MakeParam("Addr", "路")});
  // Each community gets 50 houses: house h is in community (h-1)/50+1, so house 51 is in community
  // 2.
  for (int h = 1; h <= 500; ++h)
    db.Execute(
        "insert into houses(Id, Name, CommunityId, Units, Floors)values(:Id, :Name, :CommunityId, 2, 18)",
        {MakeParam("Id", h), MakeParam("Name", QStringLiteral("%1号楼").arg(h)),
         MakeParam("CommunityId", (h - 1) / 50 + 1)});
  // Each house gets 200 rooms: room r is in house (r-1)/200+1, so room 201 is in house 2. Build
  // area is 80 + (r%50)*0.5, which ranges from 80 to 104.5.
  for (int r = 1; r <= Rooms; ++r)
    db.Execute(
        "insert into rooms(Id, Name, HouseId, UnitNo, FloorNo, Roomtype, Orientation, BuildArea, UseArea, "
        "[Notes])values(:Id, :Name, :HouseId, :UnitNo, :FloorNo, :Roomtype, :Orientation, :BuildArea, "
        ":UseArea, :Notes)",
        {MakeParam("Id", r), MakeParam("Name", QString::number(100 + r % 2000)),
         MakeParam("HouseId", (r - 1) / 200 + 1), MakeParam("UnitNo", QString::number(r % 2 + 1)),
         MakeParam("FloorNo", r % 18 + 1), MakeParam("Roomtype", "三室两厅"),
         MakeParam("Orientation", "南北"), MakeParam("BuildArea", 80 + r % 50 * 0.5),
         MakeParam("UseArea", 60 + r % 40 * 0.5), MakeParam("Notes", QVariant())});
  // Fee item 1 is the one both save benchmarks put in FareId.
  db.Execute("insert into fareitems(Id, Name, KindId, Price, Periods)values(1, '物业费', 3, 1.2, 1)");
  tx.Commit();
}

void OpenJoinRecordSet(benchmark::State& state) {
  for (auto _ : state) {
    TRecordSet rs;
    // Open returns the number of rows read, which is checked against Rooms after every field has
    // been read back as text through the cursor.
    const int n = rs.Open(JoinSql);
    double sink = 0;
    const int fields = rs.FieldCount();
    for (rs.First(); !rs.Eof(); rs.Next())
      for (int f = 0; f < fields; ++f) sink += rs.Fields(f).AsString().size();
    benchmark::DoNotOptimize(sink);
    if (n != Rooms) state.SkipWithError("wrong row count");
  }
}

// A statement read through a plain QSqlQuery: every field of every row as text.
void ReadPlain(benchmark::State& state, const QString& sql) {
  for (auto _ : state) {
    QSqlQuery q(TheDatabase().Connection());
    q.setForwardOnly(true);
    q.exec(sql);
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
}

// Opening alone, without reading the values back: what the local copy itself costs.
void OpenJoinOnly(benchmark::State& state) {
  for (auto _ : state) {
    TRecordSet rs;
    if (rs.Open(JoinSql) != Rooms) state.SkipWithError("wrong row count");
  }
}

void OpenJoinPlain(benchmark::State& state) {
  ReadPlain(state, QString::fromLatin1(JoinSql));
}

// The register's room list over the same rooms: declared columns (sized texts, nullable
// numbers), every field read back as the grid reads it.
void OpenRoomSet(benchmark::State& state) {
  for (auto _ : state) {
    TRoomSet rooms;
    const int n = rooms.Open();
    double sink = 0;
    const int fields = rooms.FieldCount();
    for (rooms.First(); !rooms.Eof(); rooms.Next())
      for (int f = 0; f < fields; ++f) sink += rooms.Fields(f).AsString().size();
    benchmark::DoNotOptimize(sink);
    if (n != Rooms) state.SkipWithError("wrong row count");
  }
}

// The room list's statement through a plain QSqlQuery, reading the same fields.
void OpenRoomsPlain(benchmark::State& state) {
  // The room set's own statement, translated into the connected engine's dialect, so the plain
  // query runs the same text.
  ReadPlain(state, TSqlDialect::Translate(TRoomSet().SqlForWhere(), TheDatabase().Engine()).Sql);
}

// Empties both bill tables, lines first, so the fixed keys of the next save cannot clash.
void ClearBills() {
  TheDatabase().Execute("delete from faredls");
  TheDatabase().Execute("delete from farebill");
}

// dlId starts at 0. LineKey hands the save a reference to it, through which the save can write the
// line's key.
struct TBillLine {
  int dlId = 0;
  int RoomId;
  double Price, Fund;
};

void SaveDocumentLines(benchmark::State& state) {
  // The key parameters :Id, :MastId and :dlId in these statements are not among the parameters the
  // binding below supplies.
  TDocumentStatements doc;
  doc.MasterTable = "farebill";
  doc.MasterInsert =
      "insert into farebill(Code, Title, FareId, Billman, BillTime, Id)values(:Code, :Title, :FareId, "
      ":Billman, :BillTime, :Id)";
  doc.MasterUpdate = "update farebill set Title=:Title where Id=:Id";
  doc.DetailTable = "faredls";
  doc.DetailKey = "dlId";
  doc.LinkColumn = "MastId";
  doc.DetailInsert =
      "insert into faredls(RoomId, Price, Fund, Posdate1, Posdate2, Payline, MastId, dlId)values("
      ":RoomId, :Price, :Fund, :Posdate1, :Posdate2, :Payline, :MastId, :dlId)";
  doc.DetailUpdate = "update faredls set RoomId=:RoomId where dlId=:dlId";
  const QDateTime d1(QDate(2013, 3, 1), QTime()), d2(QDate(2013, 3, 31), QTime());
  for (auto _ : state) {
    state.PauseTiming();
    // The untimed setup empties the tables and rebuilds the lines, so every key starts again from
    // 0.
    ClearBills();
    int id = 0;
    QVector<TBillLine> lines(Lines);
    for (int i = 0; i < Lines; ++i) lines[i] = {0, i + 1, 1.2, 1.2 * (80 + i % 50)};
    state.ResumeTiming();
    TDocumentBinding b;
    b.MasterKey = &id;
    // NextCode is called inside this callback, so making the code counts in the timed save.
    b.MasterParams = [](bool) {
      return TDBParameters{MakeParam("Code", NextCode("farebill", "FY")), MakeParam("Title", "三月物业费"),
                           MakeParam("FareId", 1), MakeParam("Billman", "sa"),
                           MakeParam("BillTime", QDateTime::currentDateTime())};
    };
    b.LineCount = Lines;
    // The reference points into lines, which stays alive for the whole save.
    b.LineKey = [&lines](int i) -> int& { return lines[i].dlId; };
    b.LineParams = [&](int i) {
      const TBillLine& l = lines.at(i);
      return TDBParameters{MakeParam("RoomId", l.RoomId), MakeParam("Price", l.Price),
                           MakeParam("Fund", l.Fund),     MakeParam("Posdate1", d1),
                           MakeParam("Posdate2", d2),     MakeParam("Payline", d2)};
    };
    if (!SaveDocument(doc, b)) state.SkipWithError("save failed");
  }
}

// One bill with fixed Id 1 and a fixed code, then 10,000 prepared single-row line inserts, all in
// one transaction. The untimed clear lets the fixed keys be reused in every iteration.
void PlainPreparedInserts(benchmark::State& state) {
  const QDateTime d1(QDate(2013, 3, 1), QTime()), d2(QDate(2013, 3, 31), QTime());
  const bool lite = TheDatabase().Engine() == TSqlEngine::SQLite;
  // Dates are bound as text on SQLite and as QDateTime elsewhere.
  auto date = [lite](const QDateTime& d) {
    return lite ? QVariant(d.toString("yyyy-MM-dd HH:mm:ss")) : QVariant(d);
  };
  for (auto _ : state) {
    state.PauseTiming();
    ClearBills();
    state.ResumeTiming();
    QSqlDatabase c = TheDatabase().Connection();
    c.transaction();
    QSqlQuery m(c);
    m.prepare("insert into farebill(Id, Code, Title, FareId, Billman, BillTime)values(?, ?, ?, ?, ?, ?)");
    m.addBindValue(1);
    m.addBindValue("FY13030001");
    m.addBindValue("三月物业费");
    m.addBindValue(1);
    m.addBindValue("sa");
    m.addBindValue(date(QDateTime::currentDateTime()));
    m.exec();
    QSqlQuery q(c);
    q.prepare(
        "insert into faredls(dlId, MastId, RoomId, Price, Fund, Posdate1, Posdate2, Payline)values(?, ?, ?, "
        "?, ?, ?, ?, ?)");
    for (int i = 0; i < Lines; ++i) {
      q.bindValue(0, i + 1);
      q.bindValue(1, 1);
      q.bindValue(2, i + 1);
      q.bindValue(3, 1.2);
      q.bindValue(4, 1.2 * (80 + i % 50));
      q.bindValue(5, date(d1));
      q.bindValue(6, date(d2));
      q.bindValue(7, date(d2));
      if (!q.exec()) state.SkipWithError("insert failed");
    }
    c.commit();
  }
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  QTemporaryDir dir;
  const QList<TEngineRun> runs = BenchEngines(dir.filePath("bench.db"));

  TDataLayer layer;
  // Generate is passed in to fill each engine's data, and a false return ends the program with 1.
  if (!PrepareEngines(runs, [&] { Generate(); })) return 1;

  // Every benchmark first makes its engine's database the connected one.
  using TBody = void (*)(benchmark::State&);
  const std::pair<const char*, TBody> bodies[] = {
      {"OpenJoin100k/TRecordSet", OpenJoinRecordSet},
      {"OpenJoin100k/TRecordSetOpenOnly", OpenJoinOnly},
      {"OpenJoin100k/PlainQSqlQuery", OpenJoinPlain},
      {"OpenRoomList100k/TRoomSet", OpenRoomSet},
      {"OpenRoomList100k/PlainQSqlQuery", OpenRoomsPlain},
      {"SaveDocument10k/SaveDocument", SaveDocumentLines},
      {"SaveDocument10k/PlainPreparedInserts", PlainPreparedInserts}};
  for (const TEngineRun& run : runs) {
    for (const auto& [name, body] : bodies) {
      const QString conn = run.Connection;
      benchmark::RegisterBenchmark((run.Name + "/" + name).toStdString().c_str(),
                                   [conn, body](benchmark::State& state) {
                                     // This reconnects only when another engine's database is
                                     // open, then runs the body. Each benchmark runs a fixed five
                                     // iterations, reported in milliseconds.
                                     if (TheDatabase().ConnectionString() != conn)
                                       TheDatabase().Connect(conn);
                                     body(state);
                                   })
          ->Unit(benchmark::kMillisecond)
          ->Iterations(5);
    }
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
