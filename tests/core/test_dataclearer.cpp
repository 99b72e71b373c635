/*
 * Tests TDataClearer, which backs the data up and then empties the tables of a narrow or wide
 * scope. Clear answers the backup's path and must not delete anything if the backup fails.
 * ClearTables deletes inside one transaction and undoes every delete when any of them fails.
 * MaintFixture supplies FillEveryTable, Count, Fingerprint and Home; the Fingerprint taken before
 * each change is the measure of "unchanged".
 */
#include <gtest/gtest.h>

#include <QDir>

#include "data/eylerror.h"
#include "data/tschema.h"
#include "maint/tbackupsettings.h"
#include "maint/tdataclearer.h"
#include "maint/tdbbackup.h"
#include "maintfixture.h"

namespace {

class DataClearerTest : public MaintFixture {
 protected:
  // Maps each schema table to its row count; this is the baseline that the tables a scope keeps
  // must still match.
  QMap<QString, int> Counts() {
    QMap<QString, int> out;
    for (const QString& t : TSchema::TableNames()) out.insert(t, Count(t));
    return out;
  }
};
YL_ENGINE_SUITE(DataClearerTest);

// Order matters here, because Tables() is compared with these lists as they stand; community comes
// last in the wide scope.
const QStringList NarrowTables{"receiptdls", "receipt", "meterposhare", "meterpos", "faredls", "farebill"};
const QStringList WideTables{"metershares", "meters", "fareprices", "fareitems", "checkins",
                             "sales",       "rooms",  "houses",     "community"};

TEST_P(DataClearerTest, EachScopeEmptiesItsTablesAndKeepsTheRest) {
  struct TCase {
    TDataClearer::TScope Scope;
    QStringList Emptied;
  };
  const TCase cases[] = {{TDataClearer::Narrow, NarrowTables},
                         {TDataClearer::Wide, NarrowTables + WideTables}};
  FillEveryTable();
  const QMap<QString, int> full = Counts();
  const QString backups = QDir(Home()).filePath("backups");
  // The narrow scope runs first, and restoring its backup brings back the full data, so the wide
  // scope starts from the same counts.
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Scope == TDataClearer::Narrow ? "narrow" : "wide");
    const QString before = Fingerprint();
    const QString backup = TDataClearer::Clear(c.Scope);
    for (const QString& t : TSchema::TableNames()) {
      if (c.Emptied.contains(t))
        EXPECT_EQ(Count(t), 0) << t.toStdString();
      else
        EXPECT_EQ(Count(t), full.value(t)) << t.toStdString() << " must be kept";
    }
    EXPECT_TRUE(QFileInfo(backup).fileName().contains(QLatin1String("_clear"))) << backup.toStdString();
    // The backup written first holds the data as it was.
    TDbBackup::RestoreDatabase(backup);
    EXPECT_EQ(Fingerprint(), before);
  }
  EXPECT_EQ(TDataClearer::Tables(TDataClearer::Narrow), NarrowTables);
  EXPECT_EQ(TDataClearer::Tables(TDataClearer::Wide), NarrowTables + WideTables);
}

TEST_P(DataClearerTest, NothingIsClearedWhenTheBackupFails) {
  FillEveryTable();
  TBackupSettings s;
  s.Load();
  // The backup folder is pointed at a directory that does not exist, so the backup taken before
  // clearing fails.
  s.BackDir = TBackupSettings::NormalizedDir(QDir(Home()).filePath("没有这个目录"));
  s.Save();
  const QString before = Fingerprint();
  try {
    TDataClearer::Clear(TDataClearer::Wide);
    FAIL() << "cleared without a backup";
  } catch (const EYlError& e) {
    EXPECT_TRUE(e.Message().startsWith(QStringLiteral("清除前未能备份数据,没有清除任何数据.")))
        << e.Message().toStdString();
  }
  EXPECT_EQ(Fingerprint(), before);
}

TEST_P(DataClearerTest, FailingDeleteRollsBackEveryDelete) {
  FillEveryTable();
  // The last table of the wide scope refuses deletes.
  if (IsPg()) {
    Db().Execute(
        "create function refuse_delete() returns trigger language plpgsql as "
        "$$ begin raise exception 'refused'; end $$");
    Db().Execute(
        "create trigger keep_community before delete on community for each row execute function "
        "refuse_delete()");
  } else {
    Db().Execute(
        "create trigger keep_community before delete on community begin select raise(abort, 'refused'); end");
  }
  const QString before = Fingerprint();
  EXPECT_THROW(TDataClearer::ClearTables(TDataClearer::Wide), EYlError);
  // The failure must not leave a transaction open, and every earlier delete must be undone;
  // receiptdls, the first table cleared, still holds its row.
  EXPECT_FALSE(Db().InTransaction());
  EXPECT_EQ(Fingerprint(), before);
  EXPECT_EQ(Count("receiptdls"), 1) << "the deletes before the failing one were rolled back";
}

}  // namespace
