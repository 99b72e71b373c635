/*
 * Seeds, counts and compares whole databases for the backup, restore and data-initialisation
 * tests. FillEveryTable runs a fixed list of inserts on the fixture's connection, one row for each
 * table it names. Fingerprint reads every table that TSchema lists and turns it into one string.
 * AddLargeRow adds a binary report template of one mebibyte. A test fills the data, takes a
 * fingerprint, runs a backup or restore, and compares fingerprints afterwards.
 */
#include "maintfixture.h"

#include "data/tdatabase.h"
#include "data/trecordset.h"
#include "data/tschema.h"

void MaintFixture::FillEveryTable() {
  const char* rows[] = {
      "insert into community(Id,Name)values(1,'翠湖花园')",
      "insert into houses(Id,Name,CommunityId)values(2,'A楼',1)",
      "insert into rooms(Id,Name,HouseId,BuildArea)values(3,'101',2,88.5)",
      "insert into sales(Id,RoomId,OwnerName)values(4,3,'张三')",
      "insert into checkins(Id,RoomId,Name)values(5,3,'李四')",
      "insert into fareitems(Id,Name,KindId,Price)values(6,'物业费',3,1.2)",
      "insert into fareprices(Id,ItemId,PosA,PosB,Price)values(7,6,0,100,1.5)",
      "insert into meters(Id,Code,ItemId,RoomId)values(8,'W-01',6,3)",
      "insert into metershares(Id,MeterId,RoomId)values(9,8,3)",
      "insert into farebill(Id,Code,Title,FareId)values(10,'SF26120001','十二月物业费',6)",
      "insert into faredls(dlId,MastId,RoomId,Fund)values(11,10,3,106.2)",
      "insert into meterpos(Id,MeterId,PrePos,ThePos,Fund)values(12,8,10,20,15)",
      "insert into meterposhare(Id,PosId,RoomId,FundShare)values(13,12,3,7.5)",
      "insert into receipt(Id,Code,RoomId,Payfund)values(14,'FK26120001',3,106.2)",
      "insert into receiptdls(dlId,MastId,FaredlId)values(15,14,11)",
      "insert into operator(LoginId,Name,Rights)values('li','李会计',',10002,')",
      "insert into options([Key],Label,List)values(16,'房型','两室一厅')",
      "insert into keyvalue(KeyId,Vstr)values(17,'设定')",
      "insert into company(Id,CompanyName)values(1,'阳光物业')",
      "insert into syscols(F02,F06)values(18,'布局')",
      "insert into report(Id,GrpId,Title)values(19,1004,'收据')",
      "insert into "
      "link(GroupId,Title,lpFile,lpParameters)values(0,'官网','IEXPLORE.EXE','https://example.com')",
  };
  // The literals are decoded from UTF-8 because they hold Chinese text.
  for (const char* sql : rows) Db().Execute(QString::fromUtf8(sql));
}

int MaintFixture::Count(const QString& table) {
  TRecordSet rs;
  rs.Open(QStringLiteral("select count(*) from %1").arg(table));
  // count(*) returns exactly one row, so the first field is read without checking for an empty
  // result.
  return rs.Fields(0).AsInteger();
}

QString MaintFixture::Fingerprint() {
  QStringList out;
  // Tables come in TSchema's order, so the text for equal data is always built in the same
  // sequence.
  for (const QString& table : TSchema::TableNames()) {
    TRecordSet rs;
    rs.Open(QStringLiteral("select * from %1").arg(table));
    QStringList rows;
    for (rs.First(); !rs.Eof(); rs.Next()) {
      QStringList cells;
      for (int c = 0; c < rs.FieldCount(); ++c) cells.append(rs.Fields(c).AsString());
      rows.append(cells.join(u'|'));
    }
    // Sorting makes each table's text independent of the order in which the engine returns rows.
    rows.sort();
    out.append(table + u':' + rows.join(u';'));
  }
  return out.join(u'\n');
}

void MaintFixture::AddLargeRow() {
  QByteArray big(1 << 20, '\0');
  // Byte i gets (i*7919)%251, so the bytes change from one to the next instead of forming one long
  // run; for example, byte 1 is 138.
  for (int i = 0; i < big.size(); ++i) big[i] = static_cast<char>((i * 7919) % 251);
  // The blob goes in its own TxDBParameter list, separate from the ordinary named values made with
  // MakeParam.
  Db().Execute(QStringLiteral("insert into report(Id,GrpId,Title,Fr3File)values(:Id,:GrpId,:Title,:Fr3File)"),
               {MakeParam("Id", 90), MakeParam("GrpId", 1), MakeParam("Title", QStringLiteral("大模板"))},
               {TxDBParameter{QStringLiteral("Fr3File"), big}});
}
