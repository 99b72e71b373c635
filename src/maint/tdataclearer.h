#pragma once

#include <QString>
#include <QStringList>

#include "maint/tdbbackup.h"

// Data initialisation: empties the user data of one scope in one transaction. The narrow scope
// holds the charges and what pays them (bills, readings, shares, receipts); the wide scope also
// empties the register, the fee items and the meters. Operators, settings, report templates,
// pick lists, grid layouts, links, the backup plan, the company and the fixed rows are never
// touched.
class TDataClearer {
 public:
  enum TScope { Narrow, Wide };

  // The tables a scope empties, in the order they are emptied (details before their masters).
  static QStringList Tables(TScope scope);
  // Backs the data up to a new file first and clears nothing when that fails; then empties the
  // scope in one transaction (on PostgreSQL with the tables locked against other workstations).
  // Answers the backup file. Raises EYlError; any failure rolls every delete back.
  static QString Clear(TScope scope, const TDbBackup::TProgress& progress = {});
  // Only the transaction, without the backup before it.
  static void ClearTables(TScope scope);
};
