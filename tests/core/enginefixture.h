#pragma once

#include <gtest/gtest.h>
#include <QTemporaryDir>
#include <memory>

#include "data/messageservice.h"
#include "data/sqldialect.h"
#include "data/tdatabase.h"

// One test body, two engines: each test of a suite derived from this runs on a fresh SQLite file
// and on a fresh PostgreSQL schema (when YLFMS_TEST_PG holds a connection string; scripts/test
// starts a throw-away server and sets it).
class TEngineTest : public ::testing::TestWithParam<TSqlEngine> {
 protected:
  void SetUp() override;
  void TearDown() override;

  TDatabase& Db() { return TheDatabase(); }
  TScriptedResponder& Msgs() { return *m_messages; }
  bool IsPg() const { return GetParam() == TSqlEngine::PostgreSQL; }

  // Connects a second connection to the same database (the same PostgreSQL schema), as another
  // workstation would.
  bool ConnectPeer(TDatabase& peer);
  // The PostgreSQL schema of this test process (empty on SQLite).
  QString SchemaName() const { return m_schema; }

  // Connection string of the engine under test, without touching the database.
  static QString TestConnectionString(TSqlEngine engine, const QString& sqliteFile);

 private:
  QTemporaryDir m_dir;
  QString m_schema;
  std::unique_ptr<TDataLayer> m_layer;
  std::unique_ptr<TScriptedResponder> m_messages;
};

std::string EngineName(const ::testing::TestParamInfo<TSqlEngine>& info);

#define YL_ENGINE_SUITE(Suite)                                                                            \
  INSTANTIATE_TEST_SUITE_P(Engines, Suite, ::testing::Values(TSqlEngine::SQLite, TSqlEngine::PostgreSQL), \
                           EngineName)
