#pragma once

#include <QString>
#include <QStringList>

#include "data/sqldialect.h"
#include "data/tcatalog.h"

class TDatabase;

// The database the program works on: every table, key, reference index and fixed row. The
// tables are described once and written out as DDL for the engine at hand, so both engines get
// the same tables, columns and kinds.
class TSchema {
 public:
  // The statements that create the tables of the first release, in order; TSchemaUpgrade's steps
  // bring them to the program's version.
  static QStringList CreateStatements(TSqlEngine engine);
  // The tables of the connected database (TCatalog::ExistingTables).
  static QStringList ExistingTables(TDatabase& db) { return TCatalog::ExistingTables(db); }
  // True when the connected database already holds the program's tables.
  static bool Exists(TDatabase& db);
  // Creates every table, index and fixed row at the program's schema version in one transaction.
  static void Create(TDatabase& db);
  // Whether the connected database's table has that column (TCatalog::HasColumn).
  static bool HasColumn(const QString& table, const QString& column) {
    return TCatalog::HasColumn(table, column);
  }
  // The tables, in creation order (lower-case names as PostgreSQL reports them).
  static QStringList TableNames();
};
