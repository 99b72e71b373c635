/*
 * Builds the program's database from one table list, where each entry gives a table's name, its
 * columns as name:kind pairs and the reference columns to index. CreateStatements turns that list
 * into create-table and create-index statements for the given engine, with the column kinds
 * spelled out by TCatalog::ColumnDdl. Create runs those statements and has TSchemaUpgrade add the
 * version table and the later steps. It then inserts the fee kinds, share styles, backup row and
 * super user, all in one transaction. After that it clears the statement cache and switches the
 * file to the write-ahead log. TableNames and Exists read the same list or the catalog.
 */
#include "data/tschema.h"

#include "data/tcatalog.h"
#include "data/tdatabase.h"
#include "data/trecordset.h"
#include "data/tschemaupgrade.h"
#include "office/tdesktop.h"

namespace {

// Column kinds of the description below: see TCatalog::ColumnDdl.
struct TTableDef {
  const char* Name;
  // Split on blanks, then each pair on ':'; the part after the colon goes to TCatalog::ColumnDdl
  // unchanged.
  const char* Columns;     // "Name:kind Name:kind ..."
  // Blank-separated, and empty means no index. Each column gets an index named ix_<table>_<column
  // in lower case>.
  const char* References;  // reference columns that get an index
};

// The array order is the creation order and the order TableNames reports. Every table and column
// name here goes through Quoted, so on PostgreSQL it is written in lower case.
const TTableDef Tables[] = {
    {"community", "Id:K Name:T30 Addr:T50 Notes:T50", ""},
    {"houses", "Id:K Name:T50 Units:I Floors:I Constructype:T50 CommunityId:I Notes:T50", "CommunityId"},
    {"rooms",
     "Id:K Name:T20 HouseId:I UnitNo:T20 FloorNo:I Roomtype:T30 Orientation:T30 BuildArea:N UseArea:N "
     "Notes:T50",
     "HouseId"},
    {"sales",
     "Id:K RoomId:I ContNo:T50 ContFund:N ContDate:D Paykind:T50 IdCode:T50 OwnerName:T50 OwnerTel:T50 "
     "OwnerMobile:T50 Memos:L",
     "RoomId"},
    {"checkins",
     "Id:K RoomId:I Name:T50 Linktel:T50 Mobile:T50 Indate:D Inkind:T50 IdCode:T50 BankCode:T50 BankName:T50 "
     "Memos:L",
     "RoomId"},
    {"farekinds", "Id:K Name:T50 Notes:T50 MultiPrice:B", ""},
    {"fareitems", "Id:K Name:T50 KindId:I Price:N Periods:I FineRate:N Notes:T50", "KindId"},
    {"fareprices", "Id:K ItemId:I PosA:N PosB:N Price:N", "ItemId"},
    {"sharestyle", "Id:K Name:T50", ""},
    {"meters", "Id:K Code:T50 ItemId:I CommunityId:I HouseId:I UnitNo:T30 RoomId:I ShareStyleId:I",
     "ItemId CommunityId HouseId RoomId ShareStyleId"},
    {"metershares", "Id:K MeterId:I RoomId:I", "MeterId RoomId"},
    {"farebill",
     "Id:K Code:T50 Title:T50 FareId:I CommunityId:I HouseId:I Billman:T50 BillTime:D Checkman:T50 "
     "CheckTime:D "
     "Notes:T50",
     "FareId CommunityId HouseId Code"},
    {"faredls", "dlId:K MastId:I RoomId:I Price:N Fund:N Posdate1:D Posdate2:D Payline:D", "MastId RoomId"},
    {"meterpos", "Id:K MeterId:I PrePos:N ThePos:N UsePos:N Price:N Fund:N Readman:T30 ReadTime:D Payline:D",
     "MeterId"},
    {"meterposhare", "Id:K PosId:I RoomId:I QtyShare:N FundShare:N", "PosId RoomId"},
    {"receipt",
     "Id:K Code:T30 RoomId:I Bizdate:D Farefund:N Finefund:N Disfund:N Payfund:N Retfund:N Billman:T30 "
     "BillTime:D Checkman:T CheckTime:D Notes:T50 Paykind:T50",
     "RoomId Code"},
    {"receiptdls", "dlId:K MastId:I FaredlId:I PosId:I PoshareId:I Finefund:N", "MastId"},
    {"operator", "LoginId:S Password:T Name:T Contact:T Note:T Rights:L Menus:L DiscountLimit:N", ""},
    {"options", "Key:K Label:T List:L", ""},
    {"keyvalue", "KeyId:K Vstr:L Vint:I Vfloat:N Vbool:B", ""},
    {"company", "Id:K CompanyName:T Manager:T Tel:T Fax:T Address:T Zip:T Profile:L Updated:B", ""},
    {"syscols", "F02:K F06:L", ""},
    {"report", "Id:K GrpId:I Title:T Fr3File:X", "GrpId"},
    {"link", "Id:A GroupId:I Title:T lpFile:T lpParameters:T Note:T", "GroupId"},
    {"backup", "TypeId:I BackDir:T", ""},
};

// Double-quotes an identifier. On PostgreSQL the name is lower-cased first, so it matches unquoted
// references, which that engine folds to lower case. For example, CommunityId becomes
// "communityid" there, and "CommunityId" on other engines.
QString Quoted(const QString& name, TSqlEngine e) {
  return u'"' + (e == TSqlEngine::PostgreSQL ? name.toLower() : name) + u'"';
}

}  // namespace

// The names come out exactly as written in Tables, and those are all lower case.
QStringList TSchema::TableNames() {
  QStringList out;
  for (const TTableDef& t : Tables) out.append(QString::fromLatin1(t.Name));
  return out;
}

QStringList TSchema::CreateStatements(TSqlEngine e) {
  QStringList out;
  for (const TTableDef& t : Tables) {
    const QString table = QString::fromLatin1(t.Name);
    QStringList cols;
    // SkipEmptyParts drops doubled blanks. For example, "Id:K Name:T30" yields Id/K and Name/T30,
    // so on PostgreSQL the column list starts with "id" followed by ColumnDdl("K").
    for (const QString& c : QString::fromLatin1(t.Columns).split(u' ', Qt::SkipEmptyParts)) {
      const QStringList nk = c.split(u':');
      cols.append(Quoted(nk.at(0), e) + u' ' + TCatalog::ColumnDdl(nk.at(1), e));
    }
    // Index names are left unquoted and are built entirely in lower case. For example, houses with
    // CommunityId gives create index ix_houses_communityid on "houses" ("CommunityId") on engines
    // other than PostgreSQL.
    out.append(QStringLiteral("create table %1 (%2)").arg(Quoted(table, e), cols.join(QStringLiteral(", "))));
    for (const QString& ref : QString::fromLatin1(t.References).split(u' ', Qt::SkipEmptyParts)) {
      out.append(
          QStringLiteral("create index %1 on %2 (%3)")
              .arg(QStringLiteral("ix_%1_%2").arg(table, ref.toLower()), Quoted(table, e), Quoted(ref, e)));
    }
  }
  // One charge can be paid by one receipt line only, also when two workstations collect at once.
  for (const char* col : {"FaredlId", "PosId", "PoshareId"}) {
    // The where clause makes each index partial, so rows whose column is 0 or less are left out
    // and may repeat. For example, two lines with PosId 0 are accepted, but a second line with
    // PosId 7 is refused.
    const QString c = QString::fromLatin1(col);
    out.append(QStringLiteral("create unique index ux_receiptdls_%1 on %2 (%3) where %3 > 0")
                   .arg(c.toLower(), Quoted(QStringLiteral("receiptdls"), e), Quoted(c, e)));
  }
  return out;
}

// The operator table stands for the whole schema: a database that holds it counts as already
// created.
bool TSchema::Exists(TDatabase& db) {
  return ExistingTables(db).contains(QStringLiteral("operator"));
}

void TSchema::Create(TDatabase& db) {
  // Every statement up to Commit runs in this transaction; if any Execute throws, Commit is never
  // reached.
  TTransaction tx(db);
  for (const QString& sql : CreateStatements(db.Engine())) db.Execute(sql);
  // This must come after the create statements, because the upgrade steps alter and index those
  // tables inside this same transaction.
  TSchemaUpgrade::InstallOnNewDatabase(db);

  const char* insertKind =
      "insert into farekinds(Id, Name, Notes, MultiPrice)values(:Id, :Name, :Notes, :MultiPrice)";
  struct TKind {
    int Id;
    const char* Name;
    const char* Notes;
    bool Multi;
  };
  // The ids are written explicitly, so each kind gets the same key in every new database. Only
  // kind 2 allows several prices (MultiPrice true).
  const TKind kinds[] = {
      {1, "固定收费", "每户每期按单价收取固定金额", false},
      {2, "计量收费", "按表计用量乘以单价收费,可设区间价格", true},
      {3, "按建筑面积收费", "单价乘以房间的建筑面积", false},
      {4, "按使用面积收费", "单价乘以房间的使用面积", false},
      {5, "逐户定价收费", "每户的单价在收费单中逐户输入", false},
  };
  for (const TKind& k : kinds)
    db.Execute(QString::fromLatin1(insertKind),
               {MakeParam("Id", k.Id), MakeParam("Name", QString::fromUtf8(k.Name)),
                MakeParam("Notes", QString::fromUtf8(k.Notes)), MakeParam("MultiPrice", k.Multi)});

  // The ids are 1 to 3 in array order, and the loop bound of 3 has to match the array's length.
  const char* styles[] = {"平均分摊", "按建筑面积分摊", "按使用面积分摊"};
  for (int i = 0; i < 3; ++i)
    db.Execute(QStringLiteral("insert into sharestyle(Id, Name)values(:Id, :Name)"),
               {MakeParam("Id", i + 1), MakeParam("Name", QString::fromUtf8(styles[i]))});

  // A single backup row with TypeId 0 and an empty directory.
  db.Execute(QStringLiteral("insert into [backup](TypeId, BackDir)values(:TypeId, :BackDir)"),
             {MakeParam("TypeId", 0), MakeParam("BackDir", QString())});

  // The super user starts without a password (the first login asks for one) and with a tidy
  // desktop.
  db.Execute(QStringLiteral("insert into operator(LoginId, [Password], Name, Rights, Menus)"
                            "values(:LoginId, :Password, :Name, :Rights, :Menus)"),
             {MakeParam("LoginId", QStringLiteral("sa")), MakeParam("Password", QVariant()),
              MakeParam("Name", QStringLiteral("系统管理员")), MakeParam("Rights", QString()),
              MakeParam("Menus", TDesktop::DefaultText())});
  tx.Commit();
  // Runs after the commit, clearing cached statements once the schema change is done, as RunSteps
  // does after its own steps.
  db.ClearStatementCache();
  // A file opened without tables was left in its journal mode until now.
  db.UseWriteAheadLog();
}
