/*
 * Runs each parameterised test against either a SQLite file in a temporary directory or a
 * PostgreSQL server named by an environment variable. SetUp connects, gives PostgreSQL runs a
 * schema per process, creates the tables and clears the messages. The data layer and the scripted
 * responder live for one test and are released in TearDown.
 */
#include "enginefixture.h"

#include <QCoreApplication>

#include "data/eylerror.h"
#include "data/tschema.h"

QString TEngineTest::TestConnectionString(TSqlEngine engine, const QString& sqliteFile) {
  if (engine == TSqlEngine::SQLite) return QStringLiteral("Provider=SQLite;Data Source=%1;").arg(sqliteFile);
  // An unset variable gives an empty string, and SetUp turns that into a skip.
  return qEnvironmentVariable("YLFMS_TEST_PG");
}

void TEngineTest::SetUp() {
  const QString conn = TestConnectionString(GetParam(), m_dir.filePath(QStringLiteral("test.db")));
  if (conn.isEmpty()) GTEST_SKIP() << "YLFMS_TEST_PG is not set: no PostgreSQL server for this run";
  // The responder exists before Connect, so a failed connection can report its message.
  m_messages = std::make_unique<TScriptedResponder>();
  m_layer = std::make_unique<TDataLayer>();
  ASSERT_TRUE(Db().Connect(conn)) << m_messages->LastText().toStdString();
  if (IsPg()) {
    // ctest runs test processes side by side: each gets a schema of its own on the shared server.
    const QString schema = QStringLiteral("ylt_%1").arg(QCoreApplication::applicationPid());
    m_schema = schema;
    // A process id can repeat from an earlier run, so any leftover schema is dropped first.
    Db().Execute(QStringLiteral("drop schema if exists %1 cascade").arg(schema));
    Db().Execute(QStringLiteral("create schema %1").arg(schema));
    Db().Execute(QStringLiteral("set search_path to %1").arg(schema));
  }
  try {
    TSchema::Create(Db());
  } catch (const EYlError& e) {
    FAIL() << e.Message().toStdString();
  }
  // Messages from setup are cleared, so tests only see their own.
  m_messages->Clear();
}

bool TEngineTest::ConnectPeer(TDatabase& peer) {
  if (!peer.Connect(Db().ConnectionString())) return false;
  // The search path belongs to each connection, so the peer must set it again to see this test's
  // tables.
  if (IsPg()) peer.Execute(QStringLiteral("set search_path to %1").arg(m_schema));
  return true;
}

void TEngineTest::TearDown() {
  // Objects are released in reverse order of creation.
  m_layer.reset();
  m_messages.reset();
}

std::string EngineName(const ::testing::TestParamInfo<TSqlEngine>& info) {
  // Any value other than SQLite is named PostgreSQL.
  return info.param == TSqlEngine::SQLite ? "SQLite" : "PostgreSQL";
}
