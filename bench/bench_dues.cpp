// Dues and receipts at the size of a large office, on SQLite and (when YLFMS_TEST_PG holds a
// connection string) on PostgreSQL, each beside the same work done with bare QSqlQuery:
//  - the unpaid dues of one room among 1,240,000 charges (1,000,000 bill lines, 120,000 room
//    readings, 120,000 shares of public readings; all but the last month's paid);
//  - all unpaid charges of the estate (20,000 rooms, 140,000 charges), with the memory the query
//    set holds and the peak of the process while it reads them;
//  - saving a receipt of 24 lines of all three kinds, against bare prepared inserts in one
//    transaction.
//   build/bench/bench_dues [--benchmark_filter=...] [--benchmark_repetitions=5]
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <QCoreApplication>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include "benchengines.h"

#include "bizs/tfarequery.h"
#include "bizs/treceiptbill.h"
#include "data/sqldialect.h"
#include "data/tclock.h"
#include "data/tdatabase.h"
#include "data/tschema.h"
#include "office/toperator.h"

namespace {

constexpr int Rooms = 20000;
constexpr int Houses = 100;  // of 200 rooms each
constexpr int Bills = 50;
constexpr int PaidBills = 45;  // the first 45 bills are paid by one receipt per room
constexpr int Months = 6;      // of readings, room and public; the first 5 paid
constexpr int PaidMonths = 5;
constexpr int RoomReadings = Rooms * Months;
constexpr int UnpaidPerRoom = (Bills - PaidBills) + (Months - PaidMonths) * 2;

void Raw(const QString& sql) {
  QSqlQuery q(TheDatabase().Connection());
  if (!q.exec(sql)) qFatal("%s", qPrintable(sql));
}

// 100 buildings of 200 rooms, a resident per room (a second one in every 20th room), 50 monthly
// bills of one line per room, the first 45 paid; a water meter per room and an electricity meter
// per building shared by its rooms, six months read, the first five paid. Each room's payments
// are lines of one receipt.
void Generate() {
  TDatabase& db = TheDatabase();
  const bool pg = db.Engine() == TSqlEngine::PostgreSQL;
  const QString series = pg ? QStringLiteral("from generate_series(1, %1) as n(i)")
                            : QStringLiteral(
                                  "from (with recursive s(i) as (select 1 union all select i+1 from s where "
                                  "i<%1) select i from s) as n");
  TTransaction tx(db);
  Raw("insert into community(Id, Name)values(1, '翠湖花园')");
  Raw(QStringLiteral("insert into houses(Id, Name, CommunityId) select i, 'H' || i, 1 ") + series.arg(100));
  Raw(QStringLiteral(
          "insert into rooms(Id, Name, HouseId, UnitNo, BuildArea) select i, '' || (100 + i %% 200), "
          "(i-1)/200+1, '1', 88 ")
          .replace("%%", "%") +
      series.arg(Rooms));
  Raw(QStringLiteral("insert into checkins(Id, RoomId, Name, Linktel) select i, i, 'R' || i, '139' || i ") +
      series.arg(Rooms));
  Raw(QStringLiteral("insert into checkins(Id, RoomId, Name, Linktel) select 100000+i, i*20, 'S' || i, '' ") +
      series.arg(Rooms / 20));
  Raw("insert into fareitems(Id, Name, KindId, Price, Periods, FineRate)values(1, '物业费', 3, 1.2, 1, "
      "0.003)");
  Raw(QStringLiteral(
          "insert into farebill(Id, Code, FareId, Billman, BillTime) select i, 'FY' || (100000+i), 1, "
          "'li', '2012-01-01 00:00:00' ") +
      series.arg(Bills));
  Raw(QStringLiteral(
          "insert into faredls(dlId, MastId, RoomId, Price, Fund, Posdate1, Posdate2, Payline) select i, "
          "(i-1)/%1+1, (i-1)%%%1+1, 1.2, 100 + i %% 7, '2012-01-01 00:00:00', '2012-01-31 00:00:00', "
          "'2012-03-01 00:00:00' ")
          .arg(Rooms)
          .replace("%%", "%") +
      series.arg(Rooms * Bills));
  Raw(QStringLiteral(
          "insert into receipt(Id, Code, RoomId, Bizdate, Billman) select i, 'FK' || (100000+i), i, "
          "'2012-06-01 00:00:00', 'zhang' ") +
      series.arg(Rooms));
  Raw(QStringLiteral("insert into receiptdls(dlId, MastId, FaredlId, PosId, PoshareId, Finefund) select i, "
                     "(i-1)%%%1+1, i, 0, 0, 1.5 ")
          .arg(Rooms)
          .replace("%%", "%") +
      series.arg(Rooms * PaidBills));

  Raw("insert into fareitems(Id, Name, KindId, Price, Periods, FineRate)values(2, '水费', 2, 3, 1, 0.001)");
  Raw("insert into fareitems(Id, Name, KindId, Price, Periods, FineRate)values(3, '电费', 2, 0.5, 1, 0)");
  Raw(QStringLiteral("insert into meters(Id, Code, ItemId, RoomId) select i, 'W' || i, 2, i ") +
      series.arg(Rooms));
  Raw(QStringLiteral(
          "insert into meters(Id, Code, ItemId, HouseId, ShareStyleId) select %1+i, 'G' || i, 3, i, 1 ")
          .arg(Rooms) +
      series.arg(Houses));
  // Room readings: Id = month * Rooms + room; public readings after them: month * Houses + house.
  Raw(QStringLiteral("insert into meterpos(Id, MeterId, PrePos, ThePos, UsePos, Price, Fund, Readman, "
                     "ReadTime, Payline) "
                     "select i, (i-1)%%%1+1, 0, 10 + i %% 5, 10 + i %% 5, 3, 30 + 3 * (i %% 5), 'wang', "
                     "'2012-06-25 00:00:00', '2012-07-25 00:00:00' ")
          .arg(Rooms)
          .replace("%%", "%") +
      series.arg(RoomReadings));
  Raw(QStringLiteral("insert into meterpos(Id, MeterId, PrePos, ThePos, UsePos, Price, Fund, Readman, "
                     "ReadTime, Payline) "
                     "select %1+i, %2+(i-1)%%%3+1, 0, 1000, 1000, 0.5, 500, 'wang', '2012-06-25 00:00:00', "
                     "'2012-07-25 00:00:00' ")
          .arg(RoomReadings)
          .arg(Rooms)
          .arg(Houses)
          .replace("%%", "%") +
      series.arg(Houses * Months));
  // Shares: Id = month * Rooms + room, of the month's reading of the room's building.
  Raw(QStringLiteral("insert into meterposhare(Id, PosId, RoomId, QtyShare, FundShare) select i, "
                     "%1 + ((i-1)/%2)*%3 + ((i-1)%%%2)/200 + 1, (i-1)%%%2+1, 5, 2.5 ")
          .arg(RoomReadings)
          .arg(Rooms)
          .arg(Houses)
          .replace("%%", "%") +
      series.arg(RoomReadings));
  const int paid = Rooms * PaidMonths;
  Raw(QStringLiteral(
          "insert into receiptdls(dlId, MastId, FaredlId, PosId, PoshareId, Finefund) select %1+i, "
          "(i-1)%%%2+1, 0, i, 0, 0.5 ")
          .arg(Rooms * PaidBills)
          .arg(Rooms)
          .replace("%%", "%") +
      series.arg(paid));
  Raw(QStringLiteral(
          "insert into receiptdls(dlId, MastId, FaredlId, PosId, PoshareId, Finefund) select %1+i, "
          "(i-1)%%%2+1, 0, 0, i, 0 ")
          .arg(Rooms * PaidBills + paid)
          .arg(Rooms)
          .replace("%%", "%") +
      series.arg(paid));
  tx.Commit();
}

// The statement of a query set's filter as the engine runs it, prepared once; Bind gives it the
// values of the filter as it stands.
struct TBare {
  QSqlQuery Query;
  QStringList Names;

  explicit TBare(TFareQuery& q) : Query(TheDatabase().Connection()) {
    TDBParameters params;
    const TTranslatedSql t = TSqlDialect::Translate(q.Statement(&params), TheDatabase().Engine());
    Names = t.ParamNames;
    Query.setForwardOnly(true);
    Query.prepare(t.Sql);
  }
  void Bind(TFareQuery& q) {
    TDBParameters params;
    q.Statement(&params);
    for (int i = 0; i < Names.size(); ++i)
      for (const TDBParameter& p : params)
        if (p.Name.compare(Names.at(i), Qt::CaseInsensitive) == 0) Query.bindValue(i, p.Value);
  }
};

int ReadAll(QSqlQuery& bare, benchmark::State& state) {
  if (!bare.exec()) state.SkipWithError(qPrintable(bare.lastError().text()));
  int rows = 0;
  const int n = bare.record().count();
  while (bare.next()) {
    for (int c = 0; c < n; ++c) benchmark::DoNotOptimize(bare.value(c));
    ++rows;
  }
  bare.finish();
  return rows;
}

int RoomOf(int i) {
  return (i * 7919) % Rooms + 1;
}

void RoomDues(benchmark::State& state) {
  TFareQuery q;
  int i = 0;
  for (auto _ : state) {
    q.Where()->Reset();
    q.Where()->SetValue("RoomId", RoomOf(++i));
    q.Where()->SetValue("IsPaid", false);
    if (q.Open() != UnpaidPerRoom) state.SkipWithError("wrong row count");
  }
}

void RoomDuesBare(benchmark::State& state) {
  TFareQuery q;
  q.Where()->SetValue("RoomId", 1);
  q.Where()->SetValue("IsPaid", false);
  TBare bare(q);
  int i = 0;
  for (auto _ : state) {
    q.Where()->SetValue("RoomId", RoomOf(++i));
    bare.Bind(q);
    if (ReadAll(bare.Query, state) != UnpaidPerRoom) state.SkipWithError("wrong row count");
  }
}

qint64 StatusKb(const char* key) {
  QFile f("/proc/self/status");
  if (!f.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : f.readAll().split('\n'))
    if (line.startsWith(key)) return line.mid(int(qstrlen(key))).trimmed().split(' ').first().toLongLong();
  return -1;
}

// The process's peak memory starts again from what it holds now.
void ResetPeak() {
  QFile f("/proc/self/clear_refs");
  if (f.open(QIODevice::WriteOnly)) f.write("5");
}

// Bytes the allocator has handed out and not had back.
double HeapMb() {
  const struct mallinfo2 m = mallinfo2();
  return double(m.uordblks + m.hblkhd) / (1024.0 * 1024.0);
}

// held_MB: what the open query set holds; peak_MB: the process's peak while it was read, of which
// rise_MB above what the process held before.
void AllUnpaid(benchmark::State& state) {
  double held = 0, peak = 0, rise = 0;
  for (auto _ : state) {
    // The allocator's count walks the heap: it is taken outside the timed part.
    state.PauseTiming();
    const double before = HeapMb();
    ResetPeak();
    const qint64 rss = StatusKb("VmRSS:");
    state.ResumeTiming();
    TFareQuery q;
    q.Where()->SetValue("IsPaid", false);
    if (q.Open() != Rooms * UnpaidPerRoom) state.SkipWithError("wrong row count");
    state.PauseTiming();
    held = std::max(held, HeapMb() - before);
    peak = std::max(peak, StatusKb("VmHWM:") / 1024.0);
    rise = std::max(rise, (StatusKb("VmHWM:") - rss) / 1024.0);
    state.ResumeTiming();
  }
  state.counters["held_MB"] = held;
  state.counters["peak_MB"] = peak;
  state.counters["rise_MB"] = rise;
}

void AllUnpaidBare(benchmark::State& state) {
  double peak = 0, rise = 0;
  TFareQuery q;
  q.Where()->SetValue("IsPaid", false);
  TBare bare(q);
  for (auto _ : state) {
    ResetPeak();
    const qint64 rss = StatusKb("VmRSS:");
    bare.Bind(q);
    if (ReadAll(bare.Query, state) != Rooms * UnpaidPerRoom) state.SkipWithError("wrong row count");
    peak = std::max(peak, StatusKb("VmHWM:") / 1024.0);
    rise = std::max(rise, (StatusKb("VmHWM:") - rss) / 1024.0);
  }
  state.counters["peak_MB"] = peak;
  state.counters["rise_MB"] = rise;
}

// 24 unpaid charges of four rooms, different ones in each round: the last five bill lines of each
// room, the last readings of two of them and the last shares of the other two.
RReceiptdls Lines24(int round) {
  RReceiptdls lines;
  for (int j = 0; j < 4; ++j) {
    const int room = (round * 4 + j) % Rooms + 1;
    for (int bill = PaidBills + 1; bill <= Bills; ++bill) {
      const int dl = (bill - 1) * Rooms + room;
      RReceiptdl l;
      l.FaredlId = dl;
      l.PosId = 0;
      l.PoshareId = 0;
      l.Farefund = double(100 + dl % 7);
      l.Finefund = 1.5;
      lines.append(l);
    }
    const int last = (Months - 1) * Rooms + room;  // the room's unpaid reading and share
    RReceiptdl l;
    l.FaredlId = 0;
    l.PosId = j < 2 ? last : 0;
    l.PoshareId = j < 2 ? 0 : last;
    l.Farefund = j < 2 ? double(30 + 3 * (last % 5)) : 2.5;
    l.Finefund = 0.0;
    lines.append(l);
  }
  return lines;
}

void Undo(int id) {
  TTransaction tx(TheDatabase());
  TheDatabase().Execute("delete from receiptdls where MastId=:Id", {MakeParam("Id", id)});
  TheDatabase().Execute("delete from receipt where Id=:Id", {MakeParam("Id", id)});
  tx.Commit();
}

void SaveReceipt(benchmark::State& state) {
  CurrentOperator().LoginId = "zhang";
  CurrentOperator().Rights = QStringLiteral(",%1,").arg(Rights::Collect);  // the cashier's right to collect
  int round = 0;
  for (auto _ : state) {
    RReceipt r;
    r.RoomId = 1;
    r.Bizdate = QDateTime(QDate(2013, 3, 20), QTime(0, 0));
    r.Payfund = 5000.0;
    r.Lines = Lines24(round++);
    QString msg;
    if (!TReceiptBill::Save(r, &msg)) {
      state.SkipWithError(qPrintable(msg));
      break;
    }
    state.PauseTiming();
    Undo(r.Id);
    state.ResumeTiming();
  }
}

void SaveReceiptBare(benchmark::State& state) {
  QSqlDatabase c = TheDatabase().Connection();
  int round = 0;
  for (auto _ : state) {
    const RReceiptdls lines = Lines24(round++);
    const int id = 900000 + round;
    c.transaction();
    QSqlQuery m(c);
    m.prepare(
        "insert into receipt(Code, RoomId, Bizdate, Farefund, Finefund, Disfund, Payfund, Retfund, Billman, "
        "BillTime, Notes, Id)values(?,?,?,?,?,?,?,?,?,?,?,?)");
    for (const QVariant& v :
         {QVariant("FK" + QString::number(id)), QVariant(1), QVariant(QDateTime::currentDateTime()),
          QVariant(2400.0), QVariant(36.0), QVariant(), QVariant(5000.0), QVariant(), QVariant("zhang"),
          QVariant(QDateTime::currentDateTime()), QVariant(""), QVariant(id)})
      m.addBindValue(v);
    m.exec();
    QSqlQuery d(c);
    d.prepare(
        "insert into receiptdls(MastId, FaredlId, PosId, PoshareId, Finefund, dlId)values(?,?,?,?,?,?)");
    int dl = 5000000 + round * 24;
    for (const RReceiptdl& l : lines) {
      d.addBindValue(id);
      d.addBindValue(l.FaredlId);
      d.addBindValue(l.PosId);
      d.addBindValue(l.PoshareId);
      d.addBindValue(l.Finefund);
      d.addBindValue(++dl);
      if (!d.exec()) {
        state.SkipWithError(qPrintable(d.lastError().text()));
        break;
      }
    }
    if (state.error_occurred()) {
      c.rollback();
      break;
    }
    c.commit();
    state.PauseTiming();
    Undo(id);
    state.ResumeTiming();
  }
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  QTemporaryDir dir;
  const QList<TEngineRun> runs = BenchEngines(dir.filePath("dues.db"));

  TDataLayer layer;
  SetBusinessNow(QDateTime(QDate(2013, 3, 20), QTime(9, 0)));
  if (!PrepareEngines(runs, [&] {
        Generate();
        Raw("analyze");
      }))
    return 1;

  using TBody = void (*)(benchmark::State&);
  const struct {
    const char* Name;
    TBody Body;
    int Iterations;
  } benches[] = {
      {"RoomDues/TFareQuery", RoomDues, 500},
      {"RoomDues/PlainQSqlQueryPrepared", RoomDuesBare, 500},
      {"AllUnpaid140000/TFareQuery", AllUnpaid, 3},
      {"AllUnpaid140000/PlainQSqlQueryForwardOnly", AllUnpaidBare, 3},
      {"SaveReceipt24/TReceiptBill", SaveReceipt, 200},
      {"SaveReceipt24/PlainPreparedInserts", SaveReceiptBare, 200},
  };
  for (const TEngineRun& run : runs) {
    for (const auto& b : benches) {
      const QString conn = run.Connection;
      const TBody body = b.Body;
      benchmark::RegisterBenchmark((run.Name + "/" + b.Name).toStdString().c_str(),
                                   [conn, body](benchmark::State& state) {
                                     if (TheDatabase().ConnectionString() != conn)
                                       TheDatabase().Connect(conn);
                                     body(state);
                                   })
          ->Unit(benchmark::kMillisecond)
          ->Iterations(b.Iterations);
    }
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
