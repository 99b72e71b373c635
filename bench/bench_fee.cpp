// Meters at the size of a large office, on SQLite and (when YLFMS_TEST_PG holds a connection
// string) on PostgreSQL, beside the same statements run as bare prepared QSqlQuery:
//  - stepping through every room meter of a fee item with FindNextByCode (the reading entry's
//    "next meter"), at 2,000 and 20,000 meters: per-step time should stay flat;
//  - saving a public meter with 2,000 share rooms, against bare prepared inserts;
//  - picking 2,000 (and 20,000) rooms into the share list.
//   build/bench/bench_fee [--benchmark_filter=...]
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include "benchengines.h"

#include "data/tdatabase.h"
#include "data/tschema.h"
#include "objs/tmeterset.h"
#include "objs/tsharelines.h"

namespace {

constexpr int MaxMeters = 20000;
constexpr int SmallItem = 1;  // 2,000 room meters
constexpr int LargeItem = 2;  // 20,000 room meters
constexpr int Shares = 2000;

// One community of 100 buildings with 200 rooms each; a room meter per room for the large item
// and one for each of the first 2,000 rooms for the small item. Meter numbers are text and not
// in key order ("W7", "W10", ...) and a few are duplicates, as typed in an office.
void Generate() {
  TDatabase& db = TheDatabase();
  TTransaction tx(db);
  db.Execute("insert into community(Id, Name)values(1, '翠湖花园')");
  for (int h = 1; h <= 100; ++h)
    db.Execute("insert into houses(Id, Name, CommunityId)values(:Id, :Name, 1)",
               {MakeParam("Id", h), MakeParam("Name", QStringLiteral("%1号楼").arg(h))});
  for (int r = 1; r <= MaxMeters; ++r)
    db.Execute(
        "insert into rooms(Id, Name, HouseId, UnitNo, BuildArea, UseArea)values(:Id, :Name, :HouseId, "
        ":UnitNo, :BuildArea, :UseArea)",
        {MakeParam("Id", r), MakeParam("Name", QString::number(101 + r % 200)),
         MakeParam("HouseId", (r - 1) / 200 + 1), MakeParam("UnitNo", QString::number(r % 3 + 1)),
         MakeParam("BuildArea", 80 + r % 40), MakeParam("UseArea", 60 + r % 30)});
  db.Execute("insert into fareitems(Id, Name, KindId, Price, Periods)values(1, '电费', 2, 0.6, 1)");
  db.Execute("insert into fareitems(Id, Name, KindId, Price, Periods)values(2, '水费', 2, 3.2, 1)");
  int id = 0;
  auto meter = [&](int item, int room, const QString& code) {
    db.Execute(
        "insert into meters(Id, Code, ItemId, RoomId, HouseId, CommunityId, UnitNo)values(:Id, :Code, "
        ":ItemId, :RoomId, :HouseId, 1, '1')",
        {MakeParam("Id", ++id), MakeParam("Code", code), MakeParam("ItemId", item), MakeParam("RoomId", room),
         MakeParam("HouseId", (room - 1) / 200 + 1)});
  };
  for (int r = 1; r <= MaxMeters; ++r) meter(LargeItem, r, QStringLiteral("W%1").arg((r * 7919) % MaxMeters));
  for (int r = 1; r <= Shares; ++r) meter(SmallItem, r, QStringLiteral("E%1").arg((r * 7919) % Shares));
  tx.Commit();
}

// The first meter number of an item.
QString FirstCode(int item, int* firstId) {
  QSqlQuery q(TheDatabase().Connection());
  q.prepare("select Code, Id from meters where ItemId=? and RoomId is not null order by Code, Id limit 1");
  q.addBindValue(item);
  q.exec();
  q.next();
  *firstId = q.value(1).toInt();
  return q.value(0).toString();
}

// Time per step, shown beside the time per round.
void StepCounter(benchmark::State& state, int steps) {
  state.counters["per_step"] =
      benchmark::Counter(steps, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// A full round: from the first meter to the last, one FindNextByCode per step.
void FindNextRound(benchmark::State& state) {
  const int item = static_cast<int>(state.range(0)) == Shares ? SmallItem : LargeItem;
  int steps = 0;
  for (auto _ : state) {
    int id = 0;
    RMeter m;
    m.Code = FirstCode(item, &id);
    m.Id = id;
    steps = 0;
    while (TMeterSet::FindNextByCode(m.Code, item, false, m, m.Id)) ++steps;
  }
  if (steps != state.range(0) - 1) state.SkipWithError("the round missed meters");
  StepCounter(state, steps);
}

// The same round as bare prepared queries: the step query, the meter row with its joins and its
// shares, per step.
void FindNextRoundPlain(benchmark::State& state) {
  const int item = static_cast<int>(state.range(0)) == Shares ? SmallItem : LargeItem;
  QSqlDatabase c = TheDatabase().Connection();
  QSqlQuery step(c), load(c), shares(c);
  step.setForwardOnly(true);
  load.setForwardOnly(true);
  shares.setForwardOnly(true);
  step.prepare(
      "select Code, Id from meters where ItemId=? and not (RoomId is null) and Code>=? and (Code>? or Id>=?) "
      "order by Code asc, Id asc limit 2");
  load.prepare(
      "select m.*, t.Name as ItemName, a.Name as ShareStyleName, r.Name as RoomName, h.Name as HouseName, "
      "o.Name "
      "as CommunityName from (((((meters m left join fareitems t on t.Id=m.ItemId) left join rooms r on "
      "r.Id=m.RoomId) left join houses h on h.Id=m.HouseId) left join community o on o.Id=m.CommunityId) "
      "left "
      "join sharestyle a on a.Id=m.ShareStyleId) where m.Id=?");
  shares.prepare(
      "select s.*, r.Name as RoomName, r.BuildArea, r.UseArea, r.UnitNo, h.Name as HouseName, m.Name as "
      "CommunityName from (((metershares s left join rooms r on r.Id=s.RoomId) left join houses h on "
      "h.Id=r.HouseId) left join community m on m.Id=h.CommunityId) where s.MeterId=? order by s.Id");
  int steps = 0;
  for (auto _ : state) {
    int id = 0;
    QString code = FirstCode(item, &id);
    steps = 0;
    for (;;) {
      step.bindValue(0, item);
      step.bindValue(1, code);
      step.bindValue(2, code);
      step.bindValue(3, id);
      step.exec();
      if (!step.next() || step.value(0).toString() != code || !step.next()) break;
      const int next = step.value(1).toInt();
      step.finish();
      load.bindValue(0, next);
      load.exec();
      load.next();
      code = load.value(QStringLiteral("Code")).toString();
      id = load.value(QStringLiteral("Id")).toInt();
      load.finish();
      shares.bindValue(0, next);
      shares.exec();
      while (shares.next()) {
      }
      shares.finish();
      ++steps;
    }
    step.finish();
  }
  if (steps != state.range(0) - 1) state.SkipWithError("the round missed meters");
  StepCounter(state, steps);
}

RMeter PublicMeter() {
  RMeter m;
  m.Code = QStringLiteral("G-2000");
  m.ItemId = LargeItem;
  m.HouseId = 1;
  m.CommunityId = 1;
  m.ShareStyleId = 2;
  for (int r = 1; r <= Shares; ++r) {
    RMeterShare s;
    s.RoomId = r;
    m.Shares.append(s);
  }
  return m;
}

void ClearPublicMeters() {
  TheDatabase().Execute("delete from metershares");
  TheDatabase().Execute("delete from meters where RoomId is null");
}

void SavePublicMeter(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    ClearPublicMeters();
    RMeter m = PublicMeter();
    state.ResumeTiming();
    if (!TMeterSet::SaveDocument(m)) state.SkipWithError("save failed");
  }
}

void SavePublicMeterPlain(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    ClearPublicMeters();
    state.ResumeTiming();
    QSqlDatabase c = TheDatabase().Connection();
    c.transaction();
    QSqlQuery m(c);
    m.prepare(
        "insert into meters(Id, Code, ItemId, HouseId, CommunityId, ShareStyleId)values(?, ?, ?, 1, 1, 2)");
    m.addBindValue(MaxMeters + Shares + 1);
    m.addBindValue("G-2000");
    m.addBindValue(LargeItem);
    m.exec();
    QSqlQuery q(c);
    q.prepare("insert into metershares(Id, MeterId, RoomId)values(?, ?, ?)");
    for (int r = 1; r <= Shares; ++r) {
      q.bindValue(0, r);
      q.bindValue(1, MaxMeters + Shares + 1);
      q.bindValue(2, r);
      if (!q.exec()) state.SkipWithError("insert failed");
    }
    c.commit();
  }
}

// Picking rooms into the share list of the meter dialog, each checked against the lines
// already there; the last quarter of the picks are repeats.
void PickRooms(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  QVector<RRoom> rooms(n);
  for (int i = 0; i < n; ++i) {
    rooms[i].Id = i < n * 3 / 4 ? i + 1 : i - n / 2;
    rooms[i].Name = QString::number(101 + i % 200);
    rooms[i].UnitNo = QStringLiteral("2单元");
    rooms[i].HouseName = QStringLiteral("1号楼");
    rooms[i].CommunityName = QStringLiteral("翠湖花园");
  }
  for (auto _ : state) {
    TShareLines lines;
    for (const RRoom& r : rooms) lines.AddUnlessListed(TShareLines::ShareOfRoom(r));
    benchmark::DoNotOptimize(lines.Count());
  }
  state.SetItemsProcessed(state.iterations() * n);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  QTemporaryDir dir;
  const QList<TEngineRun> runs = BenchEngines(dir.filePath("fee.db"));

  TDataLayer layer;
  if (!PrepareEngines(runs, [&] {
        Generate();
        if (TheDatabase().Engine() == TSqlEngine::PostgreSQL) TheDatabase().Execute("analyze");
      }))
    return 1;

  using TBody = void (*)(benchmark::State&);
  struct TBench {
    const char* Name;
    TBody Body;
    QList<int> Args;
    int Iterations;
  };
  const TBench benches[] = {
      {"FindNextByCodeRound/FindNextByCode", FindNextRound, {Shares, MaxMeters}, 3},
      {"FindNextByCodeRound/PlainQSqlQuery", FindNextRoundPlain, {Shares, MaxMeters}, 3},
      {"SavePublicMeter2000/SaveDocument", SavePublicMeter, {}, 5},
      {"SavePublicMeter2000/PlainPreparedInserts", SavePublicMeterPlain, {}, 5},
  };
  for (const TEngineRun& run : runs) {
    for (const TBench& b : benches) {
      const QString conn = run.Connection;
      const TBody body = b.Body;
      auto* reg = benchmark::RegisterBenchmark((run.Name + "/" + b.Name).toStdString().c_str(),
                                               [conn, body](benchmark::State& state) {
                                                 if (TheDatabase().ConnectionString() != conn)
                                                   TheDatabase().Connect(conn);
                                                 body(state);
                                               });
      for (int a : b.Args) reg->Arg(a);
      reg->Unit(benchmark::kMillisecond)->Iterations(b.Iterations);
    }
  }
  benchmark::RegisterBenchmark("PickRoomsIntoShareList", PickRooms)
      ->Arg(Shares)
      ->Arg(MaxMeters)
      ->Unit(benchmark::kMicrosecond);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
