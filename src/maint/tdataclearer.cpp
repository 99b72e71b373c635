/*
 * Empties whole tables of a scope in a fixed order within one transaction. Clear first makes a
 * safety copy through TDbBackup, so no delete runs unless that backup was written.
 */
#include "maint/tdataclearer.h"

#include "data/eylerror.h"
#include "data/tdatabase.h"

QStringList TDataClearer::Tables(TScope scope) {
  QStringList tables{QStringLiteral("receiptdls"), QStringLiteral("receipt"), QStringLiteral("meterposhare"),
                     QStringLiteral("meterpos"),   QStringLiteral("faredls"), QStringLiteral("farebill")};
  // Wide appends its tables after the narrow ones, so the narrow scope's tables are always emptied
  // first.
  if (scope == Wide)
    tables << QStringLiteral("metershares") << QStringLiteral("meters") << QStringLiteral("fareprices")
           << QStringLiteral("fareitems") << QStringLiteral("checkins") << QStringLiteral("sales")
           << QStringLiteral("rooms") << QStringLiteral("houses") << QStringLiteral("community");
  return tables;
}

void TDataClearer::ClearTables(TScope scope) {
  TDatabase& db = TheDatabase();
  const QStringList tables = Tables(scope);
  TTransaction tx(db);
  // Other workstations must neither read half-emptied tables nor write into them meanwhile.
  if (db.Engine() == TSqlEngine::PostgreSQL)
    db.Execute(
        QStringLiteral("lock table %1 in access exclusive mode").arg(tables.join(QStringLiteral(", "))));
  // Whole tables are emptied, not rows; the names are our own table names.
  for (const QString& table : tables) db.Execute(QStringLiteral("delete from %1").arg(table));
  // Reached only when every delete succeeded; a throw from any statement skips the commit.
  tx.Commit();
}

QString TDataClearer::Clear(TScope scope, const TDbBackup::TProgress& progress) {
  QString backup;
  try {
    // A failed backup is raised again with a prefix saying nothing was cleared, and ClearTables is
    // never reached.
    backup = TDbBackup::SafetyCopy(QStringLiteral("clear"), progress);
  } catch (const EYlError& e) {
    throw EYlError(QStringLiteral("清除前未能备份数据,没有清除任何数据.\r\n") + e.Message());
  }
  ClearTables(scope);
  return backup;
}
