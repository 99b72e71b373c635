// The estate register at the size of a large office: about 20,000 rooms with owners and
// residents (the demo estate at scale 50), on SQLite and (when YLFMS_TEST_PG holds a connection
// string) on PostgreSQL: the room list and the tree alone, and the screens around them.
//   QT_QPA_PLATFORM=offscreen build/bench/bench_register [--benchmark_filter=...]
// Goal: the rooms view opens in under 1 s on SQLite.
#include <benchmark/benchmark.h>
#include <QApplication>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include "data/messageservice.h"
#include "data/tdatabase.h"
#include "data/tschema.h"
#include "forms/troomeditfrm.h"
#include "forms/troominfofrm.h"
#include "maint/tdemoestate.h"
#include "objs/registertree.h"
#include "objs/troomset.h"
#include "uis/troomlist.h"

namespace {

struct TEngineRun {
  QString Name;
  QString Connection;
};

// The same statement as the room list with an empty filter, through a plain QSqlQuery that
// keeps every value (the local copy the list holds).
void PlainOpenAllRooms(benchmark::State& state) {
  QString sql = QString::fromLatin1(TRoomSet::SqlTemplate);
  sql.replace(QStringLiteral("%where"), QString());
  for (auto _ : state) {
    QSqlQuery q(TheDatabase().Connection());
    q.setForwardOnly(true);
    q.exec(sql);
    const int fields = q.record().count();
    QList<QVariantList> rows;
    while (q.next()) {
      QVariantList row;
      row.reserve(fields);
      for (int f = 0; f < fields; ++f) row.append(q.value(f));
      rows.append(row);
    }
    if (rows.size() < 19000) state.SkipWithError("too few rooms");
  }
}

// The update the room save runs, prepared once, through a plain QSqlQuery.
void PlainSaveOneRoom(benchmark::State& state) {
  TRoomSet rooms;
  rooms.Open();
  rooms.SetRecNo(rooms.RecordCount() / 2);
  const RRoom r = rooms.AsData();
  QSqlQuery q(TheDatabase().Connection());
  q.prepare(QStringLiteral("update rooms set Name=:Name, HouseId=:HouseId, UnitNo=:UnitNo, FloorNo=:FloorNo, "
                           "Roomtype=:Roomtype, Orientation=:Orientation, BuildArea=:BuildArea, "
                           "UseArea=:UseArea, Notes=:Notes where Id=:Id"));
  int i = 0;
  for (auto _ : state) {
    q.bindValue(QStringLiteral(":Name"), r.Name);
    q.bindValue(QStringLiteral(":HouseId"), r.HouseId);
    q.bindValue(QStringLiteral(":UnitNo"), r.UnitNo);
    q.bindValue(QStringLiteral(":FloorNo"), r.FloorNo);
    q.bindValue(QStringLiteral(":Roomtype"), r.Roomtype);
    q.bindValue(QStringLiteral(":Orientation"), r.Orientation);
    q.bindValue(QStringLiteral(":BuildArea"), r.BuildArea);
    q.bindValue(QStringLiteral(":UseArea"), r.UseArea);
    q.bindValue(QStringLiteral(":Notes"), QStringLiteral("改%1").arg(++i));
    q.bindValue(QStringLiteral(":Id"), r.Id);
    if (!q.exec() || q.numRowsAffected() != 1) state.SkipWithError("update failed");
  }
}

// Opening the rooms view for all rooms: the room list with an empty filter.
void OpenAllRooms(benchmark::State& state) {
  for (auto _ : state) {
    TRoomSet rooms;
    const int n = rooms.Open();
    if (n < 19000) state.SkipWithError("too few rooms");
    state.counters["rooms"] = n;
  }
}

void BuildTree(benchmark::State& state) {
  for (auto _ : state) {
    const TRegisterNode root = LoadRegisterTree();
    benchmark::DoNotOptimize(root.Children.size());
  }
}

// Saving one room the way the room dialog does: the list's save handler, which writes the row
// and patches the 20,000-row local copy.
void SaveOneRoom(benchmark::State& state) {
  TRoomSet rooms;
  rooms.Open();
  rooms.SetRecNo(rooms.RecordCount() / 2);
  RRoom r = rooms.AsData();
  int i = 0;
  for (auto _ : state) {
    r.Notes = QStringLiteral("改%1").arg(++i);
    if (!rooms.SaveToList(r)) state.SkipWithError("save failed");
  }
}

// Opening the rooms view: the window, its tree and the grid over all rooms, shown and painted.
void OpenRoomsView(benchmark::State& state) {
  for (auto _ : state) {
    TRoomInfoFrm* frm = TRoomInfoFrm::OpenRooms();
    QApplication::processEvents();
    if (frm->RoomList->RecordCount() < 19000) state.SkipWithError("too few rooms");
    state.PauseTiming();
    delete frm;
    QApplication::processEvents();
    state.ResumeTiming();
  }
}

// Saving one room through the room dialog: load, OK, the list's save handler patches the
// 20,000-row list that the grid shows.
void SaveRoomThroughDialog(benchmark::State& state) {
  TRoomInfoFrm* frm = TRoomInfoFrm::OpenRooms();
  TRoomList* rooms = frm->RoomList;
  rooms->SetRecNo(rooms->RecordCount() / 2);
  int i = 0;
  for (auto _ : state) {
    TRoomEditFrm dialog(frm);
    dialog.SetSaveHandler([rooms](RRoom& r) { return rooms->SaveToList(r); });
    RRoom r = rooms->AsData();
    r.Notes = QStringLiteral("改%1").arg(++i);
    dialog.Load(r);
    dialog.accept();
    if (dialog.result() != QDialog::Accepted) state.SkipWithError("save failed");
  }
  delete frm;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  TScriptedResponder messages;
  benchmark::Initialize(&argc, argv);
  QTemporaryDir dir;
  QList<TEngineRun> runs{{"SQLite", "Provider=SQLite;Data Source=" + dir.filePath("register.db") + ";"}};
  if (!qEnvironmentVariable("YLFMS_TEST_PG").isEmpty())
    runs.append({"PostgreSQL", qEnvironmentVariable("YLFMS_TEST_PG")});

  TDataLayer layer;
  for (const TEngineRun& run : runs) {
    if (!TheDatabase().Connect(run.Connection)) return 1;
    if (TheDatabase().Engine() == TSqlEngine::PostgreSQL) {
      TheDatabase().Execute("drop schema if exists ylbench_register cascade");
      TheDatabase().Execute("create schema ylbench_register");
      TheDatabase().Execute("set search_path to ylbench_register");
    }
    TSchema::Create(TheDatabase());
    QString message;
    if (!TDemoEstate::Fill(message, 50)) {
      qWarning("%s", qPrintable(message));
      return 1;
    }
  }

  using TBody = void (*)(benchmark::State&);
  const std::pair<const char*, TBody> bodies[] = {
      {"Register20k/OpenAllRooms", OpenAllRooms},
      {"Register20k/PlainOpenAllRooms", PlainOpenAllRooms},
      {"Register20k/BuildTree", BuildTree},
      {"Register20k/SaveOneRoom", SaveOneRoom},
      {"Register20k/PlainSaveOneRoom", PlainSaveOneRoom},
      {"Register20k/OpenRoomsView", OpenRoomsView},
      {"Register20k/SaveRoomThroughDialog", SaveRoomThroughDialog}};
  for (const TEngineRun& run : runs) {
    for (const auto& [name, body] : bodies) {
      const QString conn = run.Connection;
      const bool pg = run.Name == "PostgreSQL";
      benchmark::RegisterBenchmark((run.Name + "/" + name).toStdString().c_str(),
                                   [conn, body, pg](benchmark::State& state) {
                                     if (TheDatabase().ConnectionString() != conn) {
                                       TheDatabase().Connect(conn);
                                       if (pg) TheDatabase().Execute("set search_path to ylbench_register");
                                     }
                                     body(state);
                                   })
          ->Unit(benchmark::kMillisecond);
    }
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
