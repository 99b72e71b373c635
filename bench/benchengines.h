#pragma once

#include <QList>
#include <QString>

#include "data/tdatabase.h"
#include "data/tschema.h"

// The engines a benchmark program measures: a local file always, PostgreSQL when YLFMS_TEST_PG
// names a server.
struct TEngineRun {
  QString Name;
  QString Connection;
};

inline QList<TEngineRun> BenchEngines(const QString& localFile) {
  QList<TEngineRun> runs{{"SQLite", "Provider=SQLite;Data Source=" + localFile + ";"}};
  if (!qEnvironmentVariable("YLFMS_TEST_PG").isEmpty())
    runs.append({"PostgreSQL", qEnvironmentVariable("YLFMS_TEST_PG")});
  return runs;
}

// Connects each engine in turn, gives it a fresh schema and fills it; false when one cannot be
// reached.
template <class TFill>
bool PrepareEngines(const QList<TEngineRun>& runs, TFill fill) {
  for (const TEngineRun& run : runs) {
    if (!TheDatabase().Connect(run.Connection)) return false;
    if (TheDatabase().Engine() == TSqlEngine::PostgreSQL) {
      TheDatabase().Execute("drop schema public cascade");
      TheDatabase().Execute("create schema public");
    }
    TSchema::Create(TheDatabase());
    fill();
  }
  return true;
}
