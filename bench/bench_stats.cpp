// The statistics tables over a large estate, on SQLite and (when YLFMS_TEST_PG holds a connection
// string) on PostgreSQL: the fee summary per room and per building and the collection analysis
// per room and per fee item, each beside the same statements read with bare QSqlQuery
// (forward-only, rows matched through a hash, sums in an array).
//
// The estate is the program's scale generator at YLFMS_BENCH_SCALE (default 50: about 20,000
// rooms and 1,000,000 charges, about half of them paid), billed for the twelve months before
// 2024-06; the business clock stands in May 2024, so a twelfth of the charges is "this month".
// The generated database is kept between runs: the SQLite file in YLFMS_BENCH_CACHE (default the
// temporary folder), on PostgreSQL a schema of its own.
//   build/bench/bench_stats [--benchmark_filter=...]
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <vector>

#include "data/sqldialect.h"
#include "data/tclock.h"
#include "data/tdatabase.h"
#include "data/tmoney.h"
#include "data/trecordset.h"
#include "data/tschema.h"
#include "maint/tdemoscale.h"
#include "statsestate.h"
#include "tots/thousesum.h"
#include "tots/titemrecset.h"
#include "tots/troomrecset.h"
#include "tots/troomsum.h"

namespace {

// A statement of the tables as the engine runs it, prepared on a bare forward-only query.
QSqlQuery Bare(const TStatSet::TStatement& st) {
  const TTranslatedSql t = TSqlDialect::Translate(st.Sql, TheDatabase().Engine());
  QSqlQuery q(TheDatabase().Connection());
  q.setForwardOnly(true);
  if (!q.prepare(t.Sql)) qFatal("%s", qPrintable(q.lastError().text()));
  for (int i = 0; i < t.ParamNames.size(); ++i)
    for (const TDBParameter& p : st.Params)
      if (p.Name.compare(t.ParamNames.at(i), Qt::CaseInsensitive) == 0)
        q.bindValue(i, p.Value.typeId() == QMetaType::QDateTime
                           ? QVariant(p.Value.toDateTime().toString("yyyy-MM-dd HH:mm:ss"))
                           : p.Value);
  if (!q.exec()) qFatal("%s", qPrintable(q.lastError().text()));
  return q;
}

// The rows of a table with their texts, keys through a hash.
struct TBareRows {
  QHash<int, int> RowOf;
  QVector<QVector<QVariant>> Rows;
};

TBareRows BareRows(const TStatSet::TStatement& st) {
  TBareRows out;
  QSqlQuery q = Bare(st);
  const int n = q.record().count();
  while (q.next()) {
    QVector<QVariant> row(n);
    for (int c = 0; c < n; ++c) row[c] = q.value(c);
    const int key = row.at(0).toInt();
    if (!out.RowOf.contains(key)) out.RowOf.insert(key, int(out.Rows.size()));
    out.Rows.append(std::move(row));
  }
  return out;
}

// The fee summary with bare queries: a column per fee item (more as charges bring them), sums of
// doubles per column and row, the total row last. Answers the grand total.
double BareFeeSummary(TStatSet& set) {
  TBareRows rows = BareRows(set.RowStatement());
  const int total = int(rows.Rows.size());
  QHash<int, int> columnOf;
  std::vector<std::vector<double>> sums;
  {
    QSqlQuery items = Bare({"select Id, Name from fareitems order by Id", {}});
    while (items.next()) {
      columnOf.insert(items.value(0).toInt(), int(sums.size()));
      sums.emplace_back(total + 1, 0.0);
    }
  }
  for (const TStatSet::TStatement& st : set.ChargeStatements()) {
    QSqlQuery q = Bare(st);
    while (q.next()) {
      const auto r = rows.RowOf.constFind(q.value(0).toInt());
      if (r == rows.RowOf.cend() || r.key() <= 0) continue;
      const int item = q.value(1).toInt();
      auto c = columnOf.constFind(item);
      if (c == columnOf.cend()) {
        c = columnOf.insert(item, int(sums.size()));
        sums.emplace_back(total + 1, 0.0);
      }
      const double fund = q.value(2).toDouble();
      sums[c.value()][r.value()] += fund;
      sums[c.value()][total] += fund;
    }
  }
  double all = 0;
  for (const auto& column : sums) all += column[total];
  return all;
}

// The collection analysis with bare queries: four sums per row (received and outstanding, this
// month and before). Answers the grand total.
double BareCollection(TStatSet& set) {
  TBareRows rows = BareRows(set.RowStatement());
  const int total = int(rows.Rows.size());
  std::vector<double> sums(size_t(total + 1) * 4, 0.0);
  for (const TStatSet::TStatement& st : set.ChargeStatements()) {
    QSqlQuery q = Bare(st);
    while (q.next()) {
      const auto r = rows.RowOf.constFind(q.value(0).toInt());
      if (r == rows.RowOf.cend() || r.key() <= 0) continue;
      const int part = (q.value(2).toInt() != 0 ? 0 : 2) + (q.value(1).isNull() ? 1 : 0);
      const double fund = q.value(3).toDouble();
      sums[size_t(r.value()) * 4 + part] += fund;
      sums[size_t(total) * 4 + part] += fund;
    }
  }
  return sums[size_t(total) * 4] + sums[size_t(total) * 4 + 1] + sums[size_t(total) * 4 + 2] +
         sums[size_t(total) * 4 + 3];
}

// The fee summary per room as grouped queries (sums per room and fee item in the database), read
// with bare queries: for reference beside the per-charge reading.
double BareGroupedFeeSummary(TStatSet& set) {
  TBareRows rows = BareRows(set.RowStatement());
  const int total = int(rows.Rows.size());
  QHash<int, int> columnOf;
  std::vector<std::vector<double>> sums;
  const char* grouped[] = {
      "select b.FareId, d.RoomId, sum(d.Fund) from faredls d left join farebill b on b.Id=d.MastId group by "
      "b.FareId, d.RoomId",
      "select t.ItemId, t.RoomId, sum(p.Fund) from meterpos p left join meters t on t.Id=p.MeterId where "
      "(t.RoomId>0) group by t.ItemId, t.RoomId",
      "select t.ItemId, s.RoomId, sum(s.FundShare) from meterposhare s left join meterpos p on p.Id=s.PosId "
      "left join meters t on t.Id=p.MeterId group by t.ItemId, s.RoomId"};
  for (const char* sql : grouped) {
    QSqlQuery q = Bare({sql, {}});
    while (q.next()) {
      const auto r = rows.RowOf.constFind(q.value(1).toInt());
      if (r == rows.RowOf.cend() || r.key() <= 0) continue;
      const int item = q.value(0).toInt();
      auto c = columnOf.constFind(item);
      if (c == columnOf.cend()) {
        c = columnOf.insert(item, int(sums.size()));
        sums.emplace_back(total + 1, 0.0);
      }
      sums[c.value()][r.value()] += q.value(2).toDouble();
      sums[c.value()][total] += q.value(2).toDouble();
    }
  }
  double all = 0;
  for (const auto& column : sums) all += column[total];
  return all;
}

// The grand total of a computed table: TotalFund or Shlfundt of the total row (key 0).
double TableTotal(TStatSet& set) {
  const int key = 0;
  const int column = set.FieldIndex(set.FieldIndex("TotalFund") >= 0 ? "TotalFund" : "Shlfundt");
  for (int r = 0; r < set.StorageRowCount(); ++r)
    if (set.StorageCell(r, key).toInt() == 0) return set.StorageCell(r, column).toDouble();
  return -1;
}

template <class TSet>
void Table(benchmark::State& state) {
  TFixedClock clock(ComputedAt);
  TSet set;
  for (auto _ : state)
    if (!set.Compute()) state.SkipWithError(qPrintable(set.ErrorText()));
  state.counters["rows"] = set.StorageRowCount();
  state.counters["total"] = TableTotal(set);
}

template <class TSet, double (*Body)(TStatSet&)>
void BareTable(benchmark::State& state) {
  TFixedClock clock(ComputedAt);
  TSet set;
  double total = 0;
  for (auto _ : state) total = Body(set);
  // The same money as the table counts, to the cent.
  set.Compute();
  if (MoneyCents(total) != MoneyCents(TableTotal(set))) state.SkipWithError("the totals differ");
  state.counters["total"] = total;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  TDataLayer layer;
  const QList<TEngineRun> runs = StatsEstateRuns();

  RegisterOnEstates(runs,
                    {
                        {"FeeSummaryPerRoom/TRoomSum", Table<TRoomSum>},
                        {"FeeSummaryPerRoom/BareQSqlQuery", BareTable<TRoomSum, BareFeeSummary>},
                        {"FeeSummaryPerRoom/BareGroupedQueries", BareTable<TRoomSum, BareGroupedFeeSummary>},
                        {"FeeSummaryPerBuilding/THouseSum", Table<THouseSum>},
                        {"FeeSummaryPerBuilding/BareQSqlQuery", BareTable<THouseSum, BareFeeSummary>},
                        {"CollectionPerRoom/TRoomrecSet", Table<TRoomrecSet>},
                        {"CollectionPerRoom/BareQSqlQuery", BareTable<TRoomrecSet, BareCollection>},
                        {"CollectionPerItem/TItemrecSet", Table<TItemrecSet>},
                        {"CollectionPerItem/BareQSqlQuery", BareTable<TItemrecSet, BareCollection>},
                    });
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
