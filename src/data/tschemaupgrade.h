#pragma once

#include <QString>

class TDatabase;

// The version of the database's schema, kept in the table "schemaversion", and the numbered
// steps that bring an older database up to the program's version at connect. Version 1 is the
// first release's schema (TSchema::CreateStatements); a database without the version table is a
// version 1 database. A new database is created at version 1 and then taken through every step,
// so a fresh database and an upgraded one always end the same.
//
// To change the schema, append a step to the list in tschemaupgrade.cpp; never edit a step that
// has shipped.
class TSchemaUpgrade {
 public:
  // The version this program writes: the number of its last step.
  static int ProgramVersion();
  // The version of the connected database (1 when it has no version table).
  static int DatabaseVersion(TDatabase& db);
  // Runs the missing steps in one transaction. Answers false with a plain message when the
  // database is newer than the program (it is left untouched) or a step fails (all rolled back;
  // the driver's text goes to the error log).
  static bool Upgrade(TDatabase& db, QString* message);
  // Creates the version table at version 1 and runs every step; inside the caller's transaction.
  static void InstallOnNewDatabase(TDatabase& db);
};
