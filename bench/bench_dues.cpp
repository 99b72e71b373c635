// Dues and receipts at the size of a large office, on SQLite and (when YLFMS_TEST_PG holds a
// connection string) on PostgreSQL, each beside the same work done with bare QSqlQuery:
//  - the unpaid dues of one room among 1,000,000 bill lines (900,000 of them paid);
//  - all unpaid charges of the estate (20,000 rooms, 100,000 charges), with the peak memory of
//    the process while the query set holds them;
//  - saving a receipt of 24 lines, against bare prepared inserts in one transaction.
//   build/bench/bench_dues [--benchmark_filter=...]
#include <benchmark/benchmark.h>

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
#include "data/toperator.h"
#include "data/tschema.h"

namespace {

constexpr int Rooms = 20000;
constexpr int Bills = 50;
constexpr int PaidBills = 45;  // the first 45 bills are paid by one receipt per room

void Raw(const QString& sql) {
  QSqlQuery q(TheDatabase().Connection());
  if (!q.exec(sql)) qFatal("%s", qPrintable(sql));
}

// 100 buildings of 200 rooms, a resident per room (a second one in every 20th room), 50 monthly
// bills of one line per room, the first 45 paid.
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
  tx.Commit();
}

// The statement of a query set's filter, as the engine runs it, with its values in order.
QSqlQuery PrepareBare(TFareQuery& q) {
  TDBParameters params;
  const TTranslatedSql t = TSqlDialect::Translate(q.Statement(&params), TheDatabase().Engine());
  QSqlQuery bare(TheDatabase().Connection());
  bare.setForwardOnly(true);
  bare.prepare(t.Sql);
  for (int i = 0; i < t.ParamNames.size(); ++i)
    for (const TDBParameter& p : params)
      if (p.Name.compare(t.ParamNames.at(i), Qt::CaseInsensitive) == 0) bare.bindValue(i, p.Value);
  return bare;
}

void ReadAll(QSqlQuery& bare, benchmark::State& state) {
  if (!bare.exec()) state.SkipWithError(qPrintable(bare.lastError().text()));
  int rows = 0;
  const int n = bare.record().count();
  while (bare.next()) {
    for (int c = 0; c < n; ++c) benchmark::DoNotOptimize(bare.value(c));
    ++rows;
  }
  bare.finish();
  benchmark::DoNotOptimize(rows);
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
    if (q.Open() != Bills - PaidBills) state.SkipWithError("wrong row count");
  }
}

void RoomDuesBare(benchmark::State& state) {
  TFareQuery q;
  int i = 0;
  for (auto _ : state) {
    q.Where()->Reset();
    q.Where()->SetValue("RoomId", RoomOf(++i));
    q.Where()->SetValue("IsPaid", false);
    QSqlQuery bare = PrepareBare(q);
    ReadAll(bare, state);
  }
}

qint64 PeakKb() {
  QFile f("/proc/self/status");
  if (!f.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : f.readAll().split('\n'))
    if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').first().toLongLong();
  return -1;
}

void ResetPeak() {
  QFile f("/proc/self/clear_refs");
  if (f.open(QIODevice::WriteOnly)) f.write("5");
}

void AllUnpaid(benchmark::State& state) {
  qint64 peak = 0;
  for (auto _ : state) {
    TFareQuery q;
    q.Where()->SetValue("IsPaid", false);
    ResetPeak();
    if (q.Open() != Rooms * (Bills - PaidBills)) state.SkipWithError("wrong row count");
    peak = std::max(peak, PeakKb());
  }
  state.counters["peak_MB"] = double(peak) / 1024.0;
}

void AllUnpaidBare(benchmark::State& state) {
  qint64 peak = 0;
  for (auto _ : state) {
    TFareQuery q;
    q.Where()->SetValue("IsPaid", false);
    QSqlQuery bare = PrepareBare(q);
    ResetPeak();
    ReadAll(bare, state);
    peak = std::max(peak, PeakKb());
  }
  state.counters["peak_MB"] = double(peak) / 1024.0;
}

// 24 unpaid lines of five rooms (bills 46 to 50), different ones in each round.
RReceiptdls Lines24(int round) {
  RReceiptdls lines;
  for (int k = 0; k < 24; ++k) {
    const int room = (round * 5 + k / 5) % Rooms + 1;
    const int bill = PaidBills + 1 + k % 5;
    const int dl = (bill - 1) * Rooms + room;
    RReceiptdl l;
    l.FaredlId = dl;
    l.PosId = 0;
    l.PoshareId = 0;
    l.Farefund = double(100 + dl % 7);
    l.Finefund = 1.5;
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
  int round = 0;
  for (auto _ : state) {
    RReceipt r;
    r.RoomId = 1;
    r.Bizdate = QDateTime(QDate(2013, 3, 20), QTime(0, 0));
    r.Payfund = 5000.0;
    r.Lines = Lines24(round++);
    QString msg;
    if (!TReceiptBill::Save(r, &msg)) state.SkipWithError(qPrintable(msg));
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
      d.addBindValue(0);
      d.addBindValue(0);
      d.addBindValue(l.Finefund);
      d.addBindValue(++dl);
      if (!d.exec()) state.SkipWithError(qPrintable(d.lastError().text()));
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
        Raw(TheDatabase().Engine() == TSqlEngine::PostgreSQL ? "analyze" : "analyze");
      }))
    return 1;

  using TBody = void (*)(benchmark::State&);
  const struct {
    const char* Name;
    TBody Body;
    int Iterations;
  } benches[] = {
      {"RoomDues/TFareQuery", RoomDues, 200},
      {"RoomDues/PlainQSqlQuery", RoomDuesBare, 200},
      {"AllUnpaid100000/TFareQuery", AllUnpaid, 3},
      {"AllUnpaid100000/PlainQSqlQueryForwardOnly", AllUnpaidBare, 3},
      {"SaveReceipt24/TReceiptBill", SaveReceipt, 50},
      {"SaveReceipt24/PlainPreparedInserts", SaveReceiptBare, 50},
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
