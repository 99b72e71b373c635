// The command line against the core work it runs, on the --scale 50 estate (19,800 rooms, about a
// million charges; see statsestate.h): "ylfms bill" for the whole estate beside TFareBill generating
// and saving the same bill in this process, and "ylfms check" beside TIntegrityCheck. The program
// runs as a process of its own, so its figures hold the start, the connection and the login.
//   YLFMS_BENCH_CACHE=... [YLFMS_TEST_PG=...] build/bench/bench_cli
#include <benchmark/benchmark.h>
#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/resource.h>

#include "bizs/tfarebill.h"
#include "data/tconfiger.h"
#include "maint/tintegritycheck.h"
#include "objs/tfareitemset.h"
#include "office/toperator.h"
#include "statsestate.h"

namespace {

const QString Password = QStringLiteral("bench-pw");
// The month after the estate's last billed month.
const QDate BilledMonth(2024, 6, 1);

QTemporaryDir& Home() {
  static QTemporaryDir home;
  return home;
}

// The home folder's settings point at the estate the benchmark has open; sa gets a password.
void PointHomeAtEstate() {
  TConfiger config(Home().filePath(QStringLiteral("cfg.ini")));
  config.SetConnection(TheDatabase().ConnectionString());
  config.Save();
  TheDatabase().Execute(QStringLiteral("update operator set [Password]=:P where LoginId='sa'"),
                        {MakeParam("P", TOperator::HashPassword(Password))});
  CurrentOperator().Load(QStringLiteral("sa"));
}

// Processor time (user and system) of the finished child processes so far, in seconds: on a busy
// machine the elapsed time mostly waits, while this is the work the program did.
double ChildCpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_CHILDREN, &u);
  return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

int RunProgram(const QStringList& arguments) {
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("YLFMS_HOME"), Home().path());
  env.insert(QStringLiteral("YLFMS_PASSWORD"), Password);
  if (TheDatabase().Engine() == TSqlEngine::PostgreSQL)
    env.insert(QStringLiteral("PGOPTIONS"), QStringLiteral("-c search_path=ylbench_stats_%1").arg(Scale()));
  p.setProcessEnvironment(env);
  p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  p.start(QStringLiteral(YLFMS_BINARY), arguments);
  p.waitForFinished(-1);
  p.readAllStandardOutput();
  return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

int ItemId() {
  TRecordSet rs;
  rs.Open(QStringLiteral("select Id from fareitems where Name=:Name"),
          {MakeParam("Name", QStringLiteral("物业管理费"))});
  return rs.IsEmpty() ? 0 : rs.Cell(0, 0).toInt();
}

// Removes the month's bill again, so that every repetition bills the same month.
void DropMonthBill() {
  TRecordSet rs;
  rs.Open(
      QStringLiteral("select b.Id from farebill b inner join faredls d on d.MastId=b.Id where b.FareId=:F "
                     "and d.Posdate1=:First group by b.Id"),
      {MakeParam("F", ItemId()), MakeParam("First", QDateTime(BilledMonth, QTime(0, 0)))});
  for (int r = 0; r < rs.RecordCount(); ++r) {
    TTransaction tx(TheDatabase());
    TheDatabase().Execute(QStringLiteral("delete from faredls where MastId=:Id"),
                          {MakeParam("Id", rs.Cell(r, 0))});
    TheDatabase().Execute(QStringLiteral("delete from farebill where Id=:Id"),
                          {MakeParam("Id", rs.Cell(r, 0))});
    tx.Commit();
  }
}

void CoreBill(benchmark::State& state) {
  RFareItem item;
  TFareItemSet::LoadDocument(ItemId(), item);
  for (auto _ : state) {
    state.PauseTiming();
    DropMonthBill();
    state.ResumeTiming();
    RFare h;
    h.FareId = item.Id;
    h.Periods = item.Periods;
    h.Billman = QStringLiteral("sa");
    h.Period = QDateTime(BilledMonth, QTime(0, 0));
    TFareBill bill;
    QString msg;
    if (!bill.Generate(h, &msg) || !bill.Save(&msg)) state.SkipWithError(msg.toStdString().c_str());
    state.counters["lines"] = double(bill.Details()->RecordCount());
  }
  DropMonthBill();
}

void ProgramBill(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    DropMonthBill();
    state.ResumeTiming();
    const double cpu = ChildCpuSeconds();
    if (RunProgram({"bill", "--item", "物业管理费", "--period", BilledMonth.toString("yyyy-MM"), "--operator",
                    "sa"}) != 0)
      state.SkipWithError("ylfms bill failed");
    state.counters["program_cpu_s"] = ChildCpuSeconds() - cpu;
  }
  DropMonthBill();
}

void CoreCheck(benchmark::State& state) {
  for (auto _ : state) {
    const auto findings = TIntegrityCheck(TheDatabase()).Run();
    if (!findings.isEmpty()) state.SkipWithError(findings.first().Text.toStdString().c_str());
  }
}

void ProgramCheck(benchmark::State& state) {
  for (auto _ : state) {
    const double cpu = ChildCpuSeconds();
    if (RunProgram({"check", "--operator", "sa"}) != 0)
      state.SkipWithError("ylfms check found faults or failed");
    state.counters["program_cpu_s"] = ChildCpuSeconds() - cpu;
  }
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  TDataLayer layer;
  ::benchmark::Initialize(&argc, argv);
  const QList<TEngineRun> runs = StatsEstateRuns();
  // Each body first points the program's home folder at the estate open in this process.
  auto pointed = [](void (*body)(benchmark::State&)) {
    return TEstateBody([body](benchmark::State& s) {
      PointHomeAtEstate();
      body(s);
    });
  };
  RegisterOnEstates(runs, {{"Bill/TFareBill", pointed(CoreBill)},
                           {"Bill/ylfms", pointed(ProgramBill)},
                           {"Check/TIntegrityCheck", pointed(CoreCheck)},
                           {"Check/ylfms", pointed(ProgramCheck)}});
  ::benchmark::RunSpecifiedBenchmarks();
  ::benchmark::Shutdown();
  return 0;
}
