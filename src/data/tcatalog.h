#pragma once

#include <QString>
#include <QStringList>

#include "data/sqldialect.h"

class TDatabase;

// What the connected database holds, and how a column kind of a table description is written
// for an engine. The schema (TSchema) and its upgrade steps (TSchemaUpgrade) both read it.
class TCatalog {
 public:
  // The tables of the connected database (lower-case; the current schema on PostgreSQL).
  static QStringList ExistingTables(TDatabase& db);
  // True when the table of the connected database has that column (names without case).
  static bool HasColumn(const QString& table, const QString& column);
  // The column type of a kind letter ("N", "T50") for the engine:
  //   K integer key, A key assigned by the database, S text key, I integer, T<n> text of n
  //   characters, T text without width, L long text, N number, D date-time, B boolean, X blob.
  static QString ColumnDdl(const QString& kind, TSqlEngine engine);
};
