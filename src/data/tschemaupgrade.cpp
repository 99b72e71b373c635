#include "data/tschemaupgrade.h"

#include <functional>

#include "data/eylerror.h"
#include "data/schemaversion.h"
#include "data/tcatalog.h"
#include "data/tdatabase.h"
#include "data/terrorlog.h"
#include "data/trecordset.h"
#include "office/toperator.h"
#include "office/tpicklistset.h"

namespace {

struct TUpgradeStep {
  int Version;       // the version the database has after the step
  const char* What;  // for the error log
  std::function<void(TDatabase&)> Run;
};

// Gives every code that occurs more than once, except on its first document, the next free code
// of its prefix and month, so that a unique index can be put on the column. The changes go to the
// error log so that the office can find the renumbered documents.
void RenumberDuplicateCodes(TDatabase& db, const QString& table) {
  TRecordSet dups;
  if (dups.Open(QStringLiteral("select Id, Code from %1 where Code in "
                               "(select Code from %1 group by Code having count(*) > 1) order by Code, Id")
                    .arg(table)) < 0)
    throw EDatabaseError(QStringLiteral("无法读取重复的单据编号"));
  QString previous;
  for (dups.First(); !dups.Eof(); dups.Next()) {
    const int id = dups.Fields(0).AsInteger();
    const QString code = dups.Fields(1).AsString();
    if (code != previous) {
      previous = code;  // the first document keeps its code
      continue;
    }
    const QString stem = code.left(code.size() - 4);
    bool numeric = false;
    code.right(4).toInt(&numeric);
    QString fresh;
    if (numeric && code.size() > 4) {
      TRecordSet& rs = SharedRecordSet();
      rs.Open(QStringLiteral("select max(Code) from %1 where Code like :Pattern").arg(table),
              {MakeParam("Pattern", stem + u'%')});
      const int last = rs.IsEmpty() ? 0 : rs.Fields(0).AsString().right(4).toInt();
      if (last < 9999) fresh = stem + QStringLiteral("%1").arg(last + 1, 4, 10, QLatin1Char('0'));
    }
    if (fresh.isEmpty()) fresh = code + u'-' + QString::number(id);
    db.Execute(QStringLiteral("update %1 set Code=:Code where Id=:Id").arg(table),
               {MakeParam("Code", fresh), MakeParam("Id", id)});
    LogError(QStringLiteral("数据库升级: 单据编号重复"),
             QStringLiteral("%1 Id=%2: %3 -> %4").arg(table, QString::number(id), code, fresh));
  }
}

// Adds a column unless the table has it already (a database created by this program has).
void AddColumn(TDatabase& db, const char* table, const char* column, const char* kind) {
  const QString t = QString::fromLatin1(table);
  const QString c = QString::fromLatin1(column);
  if (TCatalog::HasColumn(t, c)) return;
  db.Execute(QStringLiteral("alter table %1 add %2 %3")
                 .arg(t, c, TCatalog::ColumnDdl(QString::fromLatin1(kind), db.Engine())));
}

// The steps, in order. Version 1 is the first release's schema.
const TUpgradeStep Steps[] = {
    {2, "unique document codes",
     [](TDatabase& db) {
       // Two workstations once could give two documents one code; the unique index makes the
       // database refuse the second, and the save retries with the next code.
       for (const char* t : {"farebill", "receipt"}) {
         const QString table = QString::fromLatin1(t);
         RenumberDuplicateCodes(db, table);
         db.Execute(QStringLiteral("drop index if exists ix_%1_code").arg(table));
         db.Execute(QStringLiteral("create unique index if not exists ux_%1_code on %1 (Code)").arg(table));
       }
     }},
    {3, "meter numbers in byte order, indexed for stepping through an item's meters",
     [](TDatabase& db) {
       // Reading entry steps from meter to meter in (number, key) order within a fee item. The
       // numbers compare byte by byte on both engines ("10" before "9", "A-2" before "A1"), and
       // each step is one read of this index.
       if (db.Engine() == TSqlEngine::PostgreSQL)
         db.Execute(QStringLiteral("alter table meters alter column Code type varchar(50) collate \"C\""));
       db.Execute(
           QStringLiteral("create index if not exists ix_meters_itemcode on meters (ItemId, Code, Id)"));
     }},
    {4, "reading time and paid-charge lookups",
     [](TDatabase& db) {
       // The reading queries select a month of readings; the paid checks look a charge up among
       // the receipt lines by a bound key, which the partial unique indexes (where > 0) cannot
       // serve.
       db.Execute(QStringLiteral("create index if not exists ix_meterpos_readtime on meterpos (ReadTime)"));
       for (const char* c : {"FaredlId", "PosId", "PoshareId"})
         db.Execute(QStringLiteral("create index if not exists ix_receiptdls_%1 on receiptdls (%2)")
                        .arg(QString::fromLatin1(c).toLower(), QString::fromLatin1(c)));
     }},
    {5, "payment method of receipts, the counter's rights and discount limits",
     [](TDatabase& db) {
       AddColumn(db, "receipt", "Paykind", "T50");
       AddColumn(db, "operator", "DiscountLimit", "N");
       // Until now every operator could collect, give any discount up to the amount due, audit
       // and delete receipts, edit fee items, enter readings and make bills: the operators there
       // are keep that until the super user changes their rights.
       TRecordSet ops;
       if (ops.Open(QStringLiteral("select LoginId, Rights from operator where LoginId<>'sa'")) < 0)
         throw EDatabaseError(QStringLiteral("无法读取操作员"));
       for (ops.First(); !ops.Eof(); ops.Next()) {
         QString rights = ops.Fields(1).AsString();
         for (int right : Rights::CounterRights()) {
           const QString mark = QStringLiteral(",%1,").arg(right);
           if (!rights.contains(mark)) rights += mark;
         }
         db.Execute(QStringLiteral(
                        "update operator set Rights=:Rights, DiscountLimit=:Limit where LoginId=:LoginId"),
                    {MakeParam("Rights", rights), MakeParam("Limit", 100.0),
                     MakeParam("LoginId", ops.Fields(0).AsString())});
       }
       if (TPickListSet::ReadItems(TPickListSet::PayMethod).isEmpty())
         TPickListSet::WriteItems(TPickListSet::PayMethod, TPickListSet::DefaultPayMethods());
     }},
    {6, "deleted receipts kept for the day-end report",
     [](TDatabase& db) {
       // A copy of each receipt as it was when it was deleted, written in the delete's transaction,
       // so that the day-end report lists what was collected and then taken back. Amounts are
       // whole cents; the key is the database's own (a deleted receipt's key may be given again).
       const bool pg = db.Engine() == TSqlEngine::PostgreSQL;
       const QString cents = pg ? QStringLiteral("bigint") : QStringLiteral("integer");
       auto kind = [&db](const char* k) { return TCatalog::ColumnDdl(QString::fromLatin1(k), db.Engine()); };
       // Our own column names and types only.
       db.Execute(
           QStringLiteral("create table if not exists receiptdel (Id %1, ReceiptId %2, Code %3, RoomId %2, "
                          "Bizdate %4, Farefund %5, Finefund %5, Disfund %5, Received %5, Paykind %6, "
                          "Billman %7, BillTime %4, Deleteman %7, DeleteTime %4)")
               .arg(kind("A"), kind("I"), kind("T30"), kind("D"), cents, kind("T50"), kind("T30")));
       db.Execute(
           QStringLiteral("create index if not exists ix_receiptdel_deletetime on receiptdel (DeleteTime)"));
     }},
};

void EnsureVersionTable(TDatabase& db) {
  if (TCatalog::ExistingTables(db).contains(QStringLiteral("schemaversion"))) return;
  db.Execute(QStringLiteral("create table schemaversion (Id integer primary key, Version integer)"));
  db.Execute(QStringLiteral("insert into schemaversion(Id, Version)values(1, 1)"));
}

void RunSteps(TDatabase& db, int from) {
  for (const TUpgradeStep& step : Steps) {
    if (step.Version <= from) continue;
    step.Run(db);
    db.Execute(QStringLiteral("update schemaversion set Version=:Version where Id=1"),
               {MakeParam("Version", step.Version)});
  }
  db.ClearStatementCache();
}

}  // namespace

static_assert(sizeof(Steps) / sizeof(Steps[0]) + 1 == SchemaVersion,
              "SchemaVersion (data/schemaversion.h) is the version of the last step");

int TSchemaUpgrade::ProgramVersion() {
  return SchemaVersion;
}

int TSchemaUpgrade::DatabaseVersion(TDatabase& db) {
  if (!TCatalog::ExistingTables(db).contains(QStringLiteral("schemaversion"))) return 1;
  TRecordSet rs;
  if (rs.Open(QStringLiteral("select Version from schemaversion where Id=1")) < 0 || rs.IsEmpty()) return 1;
  return rs.Fields(0).AsInteger();
}

bool TSchemaUpgrade::Upgrade(TDatabase& db, QString* message) {
  const int version = DatabaseVersion(db);
  if (version > ProgramVersion()) {
    *message = QStringLiteral(
                   "这个数据库由较新版本的程序建立(数据库版本 %1, 本程序支持到版本 %2).\r\n"
                   "请使用新版本的程序打开它.")
                   .arg(version)
                   .arg(ProgramVersion());
    return false;
  }
  if (version == ProgramVersion() && TCatalog::ExistingTables(db).contains(QStringLiteral("schemaversion")))
    return true;
  try {
    TTransaction tx(db);
    EnsureVersionTable(db);
    RunSteps(db, version);
    tx.Commit();
  } catch (const EYlError& e) {
    db.ClearStatementCache();
    LogError(QStringLiteral("数据库升级失败"), e.Message());
    *message = QStringLiteral("数据库升级到版本 %1 时失败,数据库没有改动.\r\n详细原因已记入错误日志 %2.")
                   .arg(ProgramVersion())
                   .arg(ErrorLogPath());
    return false;
  }
  return true;
}

void TSchemaUpgrade::InstallOnNewDatabase(TDatabase& db) {
  EnsureVersionTable(db);
  RunSteps(db, 1);
}
