// Meter readings at the size of a large office, on SQLite and (when YLFMS_TEST_PG holds a
// connection string) on PostgreSQL, each beside the same work as bare QSqlQuery:
//  - ten years of monthly readings of 20,000 room meters (2.4 million rows): the reading query
//    opens one month (20,000 rows) against a bare forward-only query of the same statement;
//  - the paid check of one reading among 1,000,000 receipt lines, against a bare prepared query;
//  - saving a public reading with 1,000 shares, against bare prepared inserts in a transaction;
//  - filling the share grid from a meter with 1,000 and 20,000 share rooms (no per-room scan);
//  - sharing a reading among 1,000 and 20,000 rooms so that the parts add up (largest remainder),
//    beside rounding each part alone.
//   build/bench/bench_read [--benchmark_filter=...]
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include "benchengines.h"

#include "bizs/tmeterposhareset.h"
#include "bizs/tmeterposset.h"
#include "data/sqldialect.h"
#include "data/tdatabase.h"
#include "data/tmoney.h"
#include "data/tschema.h"
#include "office/toperator.h"

namespace {

constexpr int Meters = 20000;
constexpr int Months = 120;
constexpr int ReceiptLines = 1000000;
constexpr int PublicShares = 1000;

void Raw(const QString& sql) {
  QSqlQuery q(TheDatabase().Connection());
  if (!q.exec(sql)) qFatal("%s", qPrintable(sql));
}

// 100 buildings of 200 rooms, a water meter per room, readings on the 5th of every month from
// January 2004 (key = month * 20,000 + meter), receipt lines paying the first million readings,
// and a public meter shared by the first 1,000 rooms.
void Generate() {
  TDatabase& db = TheDatabase();
  const bool pg = db.Engine() == TSqlEngine::PostgreSQL;
  TTransaction tx(db);
  Raw("insert into community(Id, Name)values(1, '翠湖花园')");
  Raw("insert into fareitems(Id, Name, KindId, Price, Periods)values(1, '水费', 2, 3.2, 1)");
  // The numbers 1 to count as a table of one column n.
  auto numbers = [pg](int count, const char* alias) {
    return pg ? QStringLiteral("generate_series(1, %1) as %2(n)").arg(count).arg(alias)
              : QStringLiteral(
                    "(with recursive c(n) as (select 1 union all select n+1 from c where n<%1) "
                    "select n from c) %2")
                    .arg(count)
                    .arg(alias);
  };
  Raw(QStringLiteral("insert into houses(Id, Name, CommunityId) select n, n || '号楼', 1 from ") +
      numbers(100, "s"));
  Raw(QStringLiteral(
          "insert into rooms(Id, Name, HouseId, UnitNo, BuildArea, UseArea) select n, "
          "cast(101 + n % 200 as varchar(10)), (n - 1) / 200 + 1, '1', 80 + n % 40, 60 + n % 30 from ") +
      numbers(Meters, "s"));
  Raw(QStringLiteral(
          "insert into meters(Id, Code, ItemId, RoomId, HouseId, CommunityId) select n, 'S' || n, 1, "
          "n, (n - 1) / 200 + 1, 1 from ") +
      numbers(Meters, "s"));
  Raw(QStringLiteral(
          "insert into meters(Id, Code, ItemId, HouseId, CommunityId, ShareStyleId)values(%1, 'G1', 1, "
          "1, 1, 2)")
          .arg(Meters + 1));
  Raw(QStringLiteral("insert into metershares(Id, MeterId, RoomId) select n, %1, n from ").arg(Meters + 1) +
      numbers(PublicShares, "s"));
  const QString readTime =
      pg ? QStringLiteral("timestamp '2004-01-05' + (k.n - 1) * interval '1 month'")
         : QStringLiteral("strftime('%Y-%m-%d 00:00:00', '2004-01-05', '+' || (k.n - 1) || ' months')");
  Raw(QStringLiteral(
          "insert into meterpos(Id, MeterId, PrePos, ThePos, UsePos, Price, Fund, Readman, ReadTime) "
          "select (k.n - 1) * %1 + s.n, s.n, (k.n - 1) * 12.5, k.n * 12.5, 12.5, 3.2, 40, '王建国', %2 "
          "from %3, %4")
          .arg(Meters)
          .arg(readTime, numbers(Months, "k"), numbers(Meters, "s")));
  Raw(QStringLiteral("insert into receiptdls(dlId, MastId, PosId) select n, (n - 1) / 10 + 1, n from ") +
      numbers(ReceiptLines, "s"));
  tx.Commit();
  if (pg) Raw("analyze");
}

QDateTime Day(int y, int m, int d) {
  return QDateTime(QDate(y, m, d), QTime(0, 0));
}

// The reading query of one month (June 2010): 20,000 rows into the list's local copy.
void OpenMonth(benchmark::State& state) {
  TMeterposSet set;
  for (auto _ : state) {
    set.Where()->Reset();
    set.Where()->SetValue("ReadDate1", Day(2010, 6, 1));
    set.Where()->SetValue("ReadDate2", Day(2010, 6, 30));
    if (set.Open() != Meters) state.SkipWithError("wrong row count");
  }
}

// The same statement and values, forward-only, every column of every row read.
void OpenMonthPlain(benchmark::State& state) {
  TMeterposSet set;
  set.Where()->SetValue("ReadDate1", Day(2010, 6, 1));
  set.Where()->SetValue("ReadDate2", Day(2010, 6, 30));
  const TTranslatedSql t = TSqlDialect::Translate(set.SqlForWhere(), TheDatabase().Engine());
  QSqlQuery q(TheDatabase().Connection());
  q.setForwardOnly(true);
  q.prepare(t.Sql);
  for (auto _ : state) {
    q.bindValue(0, QStringLiteral("2010-06-01 00:00:00"));
    q.bindValue(1, QStringLiteral("2010-06-30 00:00:00"));
    q.exec();
    QVector<QVector<QVariant>> rows;
    const int n = q.record().count();
    while (q.next()) {
      QVector<QVariant> row(n);
      for (int c = 0; c < n; ++c) row[c] = q.value(c);
      rows.append(std::move(row));
    }
    q.finish();
    if (rows.size() != Meters) state.SkipWithError("wrong row count");
  }
}

// The paid check of readings spread over the receipt lines (paid and unpaid alike).
void IsUnpaidOne(benchmark::State& state) {
  int id = 1;
  for (auto _ : state) {
    benchmark::DoNotOptimize(TMeterposSet::IsUnpaid(id));
    id = (id * 7919) % (Meters * Months) + 1;
  }
}

void IsUnpaidPlain(benchmark::State& state) {
  QSqlQuery q(TheDatabase().Connection());
  q.setForwardOnly(true);
  q.prepare("select dlId from receiptdls where PosId=?");
  int id = 1;
  for (auto _ : state) {
    q.bindValue(0, id);
    q.exec();
    benchmark::DoNotOptimize(!q.next() || q.value(0).isNull());
    q.finish();
    id = (id * 7919) % (Meters * Months) + 1;
  }
}

RMeterposhares ThousandShares() {
  RMeterposhares shares;
  for (int r = 1; r <= PublicShares; ++r) {
    RMeterposhare s;
    s.RoomId = r;
    s.BuildArea = 80 + r % 40;
    shares.append(s);
  }
  AllocateShares(2, 1234.5, 3950.4, shares);
  return shares;
}

// A new public reading with 1,000 shares through SaveDocument (one transaction, max+1 keys).
void SavePublic(benchmark::State& state) {
  CurrentOperator().Rights = QStringLiteral(",%1,").arg(Rights::EnterReadings);  // the meter reader's right
  const RMeterposhares shares = ThousandShares();
  for (auto _ : state) {
    RMeterpos r;
    r.MeterId = Meters + 1;
    r.PrePos = 0.0;
    r.ThePos = 1234.5;
    r.UsePos = 1234.5;
    r.Price = 3.2;
    r.Fund = 3950.4;
    r.Readman = QStringLiteral("王建国");
    r.ReadTime = Day(2014, 1, 5);
    r.Shares = shares;
    if (!TMeterposSet::SaveDocument(r)) {
      state.SkipWithError("save failed");
      break;
    }
  }
}

// The same rows as bare prepared inserts in one transaction, keys counted on the client.
void SavePublicPlain(benchmark::State& state) {
  const RMeterposhares shares = ThousandShares();
  QSqlDatabase c = TheDatabase().Connection();
  QSqlQuery maxPos(c), maxShare(c), pos(c), share(c);
  maxPos.prepare("select max(Id) from meterpos");
  maxShare.prepare("select max(Id) from meterposhare");
  pos.prepare(
      "insert into meterpos(MeterId, PrePos, ThePos, UsePos, Price, Fund, Readman, ReadTime, Payline, Id)"
      "values(?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
  share.prepare("insert into meterposhare(PosId, RoomId, QtyShare, FundShare, Id)values(?, ?, ?, ?, ?)");
  for (auto _ : state) {
    c.transaction();
    maxPos.exec();
    maxPos.next();
    const int id = maxPos.value(0).toInt() + 1;
    maxPos.finish();
    for (const QVariant& v :
         {QVariant(Meters + 1), QVariant(0.0), QVariant(1234.5), QVariant(1234.5), QVariant(3.2),
          QVariant(3950.4), QVariant(QStringLiteral("王建国")),
          QVariant(QStringLiteral("2014-01-05 00:00:00")), QVariant(QString()), QVariant(id)})
      pos.addBindValue(v);
    pos.exec();
    maxShare.exec();
    maxShare.next();
    int key = maxShare.value(0).toInt();
    maxShare.finish();
    for (const RMeterposhare& s : shares) {
      share.addBindValue(id);
      share.addBindValue(s.RoomId);
      share.addBindValue(s.QtyShare);
      share.addBindValue(s.FundShare);
      share.addBindValue(++key);
      share.exec();
    }
    c.commit();
  }
}

// The share grid from a meter with n share rooms, into a grid already holding them.
void FillFromMeter(benchmark::State& state) {
  RMeter meter;
  meter.Id = 1;
  for (int r = 1; r <= state.range(0); ++r) {
    RMeterShare s;
    s.RoomId = r;
    s.RoomName = QString::number(100 + r);
    s.BuildArea = 80;
    meter.Shares.append(s);
  }
  TMeterposhareSet set;
  for (auto _ : state) {
    set.SetRecords({});
    set.FillFromMeter(meter);
    set.FillFromMeter(meter);
  }
  state.SetComplexityN(state.range(0));
}

// Rooms of varied areas for the allocation.
RMeterposhares AreaShares(int n) {
  RMeterposhares shares;
  shares.reserve(n);
  for (int r = 1; r <= n; ++r) {
    RMeterposhare s;
    s.RoomId = r;
    s.BuildArea = 60 + (r * 37 % 9000) / 100.0;
    shares.append(s);
  }
  return shares;
}

// A reading shared by building area with AllocateShares: the parts add up to the cent.
void Allocate(benchmark::State& state) {
  RMeterposhares shares = AreaShares(int(state.range(0)));
  for (auto _ : state) {
    AllocateShares(2, 98765.4, 316049.28, shares);
    benchmark::DoNotOptimize(shares.data());
  }
  state.SetComplexityN(state.range(0));
}

// The same parts each rounded alone (they need not add up): what the exact split costs beside it.
void AllocateRoundEach(benchmark::State& state) {
  RMeterposhares shares = AreaShares(int(state.range(0)));
  for (auto _ : state) {
    double total = 0;
    for (const RMeterposhare& s : shares) total += s.BuildArea.toDouble();
    const double q = 98765.4 / total, f = 316049.28 / total;
    for (RMeterposhare& s : shares) {
      s.QtyShare = RoundMoney(s.BuildArea.toDouble() * q);
      s.FundShare = RoundMoney(s.BuildArea.toDouble() * f);
    }
    benchmark::DoNotOptimize(shares.data());
  }
  state.SetComplexityN(state.range(0));
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  QTemporaryDir dir;
  const QList<TEngineRun> runs = BenchEngines(dir.filePath("read.db"));

  TDataLayer layer;
  if (!PrepareEngines(runs, [&] { Generate(); })) return 1;

  using TBody = void (*)(benchmark::State&);
  struct TBench {
    const char* Name;
    TBody Body;
    int Iterations;
  };
  const TBench benches[] = {
      {"OpenOneMonth/TMeterposSet", OpenMonth, 10},
      {"OpenOneMonth/PlainQSqlQuery", OpenMonthPlain, 10},
      {"IsUnpaid/IsUnpaid", IsUnpaidOne, 2000},
      {"IsUnpaid/PlainQSqlQuery", IsUnpaidPlain, 2000},
      {"SavePublic1000/SaveDocument", SavePublic, 5},
      {"SavePublic1000/PlainPreparedInserts", SavePublicPlain, 5},
  };
  for (const TEngineRun& run : runs) {
    for (const TBench& b : benches) {
      const QString conn = run.Connection;
      const TBody body = b.Body;
      benchmark::RegisterBenchmark((run.Name + "/" + b.Name).toStdString().c_str(),
                                   [conn, body](benchmark::State& state) {
                                     if (TheDatabase().ConnectionString() != conn)
                                       TheDatabase().Connect(conn);
                                     body(state);
                                   })
          ->Unit(benchmark::kMicrosecond)
          ->Iterations(b.Iterations);
    }
  }
  benchmark::RegisterBenchmark("FillFromMeter", FillFromMeter)
      ->Arg(PublicShares)
      ->Arg(Meters)
      ->Unit(benchmark::kMicrosecond)
      ->Complexity();
  benchmark::RegisterBenchmark("Allocate/AllocateShares", Allocate)
      ->Arg(PublicShares)
      ->Arg(Meters)
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("Allocate/RoundEachPartAlone", AllocateRoundEach)
      ->Arg(PublicShares)
      ->Arg(Meters)
      ->Unit(benchmark::kMicrosecond);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
