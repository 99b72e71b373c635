/*
 * Tests the record conventions, run once per database engine through YL_ENGINE_SUITE, with IsPg
 * telling PostgreSQL apart. They cover single-table saves and deletes, master-and-lines documents
 * saved and deleted inside one transaction, monthly document codes and their sequence text, key
 * navigation, and a uniqueness rule on receipt lines. FareItemDocument names the SQL of a fare
 * item with its price lines, and Bind ties those statements to a TItem in memory through lambdas.
 * SaveDocument reads parameters through the binding and writes new keys back into the TItem.
 */
#include <gtest/gtest.h>

#include "data/eylerror.h"
#include "data/recordconventions.h"
#include "data/trecordset.h"
#include "enginefixture.h"

namespace {

class ConventionsTest : public TEngineTest {
 protected:
  // One price line; a key of 0 or below marks a line not yet stored, as the -3 line in a later
  // test shows.
  struct TLine {
    int Id;
    double PosA, PosB, Price;
  };
  struct TItem {
    int Id = 0;
    QString Name;
    QVector<TLine> Lines;
  };

  // The master statements take :Id and the line statements take :ItemId and :Id. These parameters
  // are not produced by Bind, so SaveDocument supplies them.
  static TDocumentStatements FareItemDocument() {
    TDocumentStatements d;
    d.MasterTable = "fareitems";
    d.MasterInsert = "insert into fareitems(Name, KindId, Id)values(:Name, :KindId, :Id)";
    d.MasterUpdate = "update fareitems set Name=:Name, KindId=:KindId where Id=:Id";
    d.DetailTable = "fareprices";
    d.DetailKey = "Id";
    d.LinkColumn = "ItemId";
    d.DetailInsert =
        "insert into fareprices(ItemId, PosA, PosB, Price, Id)values(:ItemId,:PosA,:PosB,:Price,:Id)";
    d.DetailUpdate =
        "update fareprices set ItemId=:ItemId, PosA=:PosA, PosB=:PosB, Price=:Price where Id=:Id";
    return d;
  }

  // Every lambda holds a reference to item, so item must outlive the binding. LineCount is fixed
  // when Bind runs, so lines added later are not saved. LineKey returns a reference, which lets
  // SaveDocument write a new key, or reset it to 0, in place. KindId is always 2, and the bool
  // passed to MasterParams is ignored.
  static TDocumentBinding Bind(TItem& item) {
    TDocumentBinding b;
    b.MasterKey = &item.Id;
    b.MasterParams = [&item](bool) {
      return TDBParameters{MakeParam("Name", item.Name), MakeParam("KindId", 2)};
    };
    b.LineCount = item.Lines.size();
    b.LineKey = [&item](int i) -> int& { return item.Lines[i].Id; };
    b.LineParams = [&item](int i) {
      const TLine& l = item.Lines.at(i);
      return TDBParameters{MakeParam("PosA", l.PosA), MakeParam("PosB", l.PosB), MakeParam("Price", l.Price)};
    };
    return b;
  }

  bool Save(TItem& item, QString* msg = nullptr) {
    TDocumentBinding b = Bind(item);
    return SaveDocument(FareItemDocument(), b, msg);
  }

  // "id:price" of the stored lines of an item, in key order.
  QStringList StoredLines(int itemId) {
    TRecordSet rs;
    rs.Open("select Id, Price from fareprices where ItemId=:ItemId order by Id",
            {MakeParam("ItemId", itemId)});
    QStringList out;
    for (rs.First(); !rs.Eof(); rs.Next())
      out << QStringLiteral("%1:%2").arg(rs.Fields(0).AsInteger()).arg(rs.Fields(1).AsFloat());
    return out;
  }

  // Uses the fixture's shared record set; the table name is concatenated into the SQL.
  int Count(const QString& table) {
    TRecordSet& rs = SharedRecordSet();
    rs.Open("select count(0) from " + table);
    return rs.Fields(0).AsInteger();
  }

  // Inserts raw lines whose Price equals their key, so StoredLines shows each as "id:id".
  void StoreLines(int itemId, std::initializer_list<int> ids) {
    for (int id : ids)
      Db().Execute("insert into fareprices(Id, ItemId, Price)values(:Id, :ItemId, :Price)",
                   {MakeParam("Id", id), MakeParam("ItemId", itemId), MakeParam("Price", id)});
  }
};
YL_ENGINE_SUITE(ConventionsTest);

// Key 0 means insert with max+1, so an empty table gives 1 and then 2; a non-zero key means
// update. An update that finds no row returns false and leaves the key at 77. A second delete of
// the same key returns false.
TEST_P(ConventionsTest, SaveRecordInsertsWithMaxPlusOneThenUpdatesAndDeletes) {
  const TTableStatements community{
      "community", "Id", "insert into community(Name, Addr, Notes, Id)values(:Name, :Addr, :Notes, :Id)",
      "update community set Name=:Name, Addr=:Addr, [Notes]=:Notes where Id=:Id",
      "delete from community where Id=:Id"};
  auto params = [](const QString& name) {
    return TDBParameters{MakeParam("Name", name), MakeParam("Addr", QVariant()), MakeParam("Notes", "n")};
  };
  int first = 0, second = 0;
  ASSERT_TRUE(SaveTableRecord(community, params("阳光小区"), first));
  ASSERT_TRUE(SaveTableRecord(community, params("月亮小区"), second));
  EXPECT_EQ(first, 1) << "the first row of an empty table gets key 1";
  EXPECT_EQ(second, 2);

  ASSERT_TRUE(SaveTableRecord(community, params("星星小区"), first));
  EXPECT_EQ(first, 1);
  TRecordSet rs;
  rs.Open("select Name from community where Id=1");
  EXPECT_EQ(rs.Fields(0).AsString(), QStringLiteral("星星小区"));

  int gone = 77;  // an update of a row that is not there affects nothing and keeps the key
  EXPECT_FALSE(SaveTableRecord(community, params("x"), gone));
  EXPECT_EQ(gone, 77);

  EXPECT_TRUE(DeleteTableRecord(community, 2));
  EXPECT_FALSE(DeleteTableRecord(community, 2));
  EXPECT_EQ(Count("community"), 1);
}

TEST_P(ConventionsTest, SaveDocumentKeepsStoredLinesAddsNewAndDeletesTheRest) {
  Db().Execute("insert into fareitems(Id, Name, KindId)values(3, '水费', 2)");
  StoreLines(3, {4, 5, 6, 7, 9});
  StoreLines(8, {20});  // another item's line must survive

  TItem item{3, QStringLiteral("水费"), {{5, 0, 10, 1.5}, {7, 10, 20, 2.5}, {0, 20, 99, 3.5}}};
  QString msg = "stale";
  ASSERT_TRUE(Save(item, &msg)) << msg.toStdString();
  EXPECT_TRUE(msg.isEmpty());
  EXPECT_EQ(item.Lines.at(2).Id, 21) << "a new line gets max+1 of the whole detail table";
  EXPECT_EQ(StoredLines(3), QStringList({"5:1.5", "7:2.5", "21:3.5"}));
  EXPECT_EQ(StoredLines(8), QStringList({"20:20"}));
}

// fareitems holds key 4, so the new master becomes 5. fareprices is empty, so the lines get 1, 2
// and 3, and the -3 line counts as new.
TEST_P(ConventionsTest, SaveDocumentNewMasterAndNewLinesGetConsecutiveKeys) {
  Db().Execute("insert into fareitems(Id, Name)values(4, 'x')");
  TItem item{0, QStringLiteral("电费"), {{0, 0, 1, 1}, {0, 1, 2, 2}, {-3, 2, 3, 3}}};
  ASSERT_TRUE(Save(item));
  EXPECT_EQ(item.Id, 5);
  EXPECT_EQ(StoredLines(5), QStringList({"1:1", "2:2", "3:3"}));
}

TEST_P(ConventionsTest, SaveDocumentWithoutLinesDeletesEveryStoredLine) {
  Db().Execute("insert into fareitems(Id, Name)values(1, 'x')");
  StoreLines(1, {1, 2, 3});
  TItem item{1, QStringLiteral("x"), {}};
  ASSERT_TRUE(Save(item));
  EXPECT_TRUE(StoredLines(1).isEmpty());
}

TEST_P(ConventionsTest, FailingDetailLineRollsEverythingBack) {
  Db().Execute("insert into fareitems(Id, Name)values(1, '旧名称')");
  StoreLines(1, {1, 2});
  // Line 2 is kept; line 50 claims to be stored but is not, so its update affects nothing.
  TItem item{1, QStringLiteral("新名称"), {{2, 0, 1, 9}, {0, 1, 2, 8}, {50, 2, 3, 7}}};
  QString msg;
  EXPECT_FALSE(Save(item, &msg));
  EXPECT_EQ(msg, QStringLiteral("主表insert未返回正确标识,原因未知."));
  EXPECT_EQ(StoredLines(1), QStringList({"1:1", "2:2"}));
  TRecordSet rs;
  rs.Open("select Name from fareitems where Id=1");
  EXPECT_EQ(rs.Fields(0).AsString(), QStringLiteral("旧名称"));
  EXPECT_EQ(item.Lines.at(1).Id, 0) << "the key handed to the new line is taken back";
}

// Master 42 has no row, so its update affects nothing and no line is written.
TEST_P(ConventionsTest, MasterStepFailureTexts) {
  TItem missing{42, QStringLiteral("x"), {{0, 0, 1, 1}}};
  QString msg;
  EXPECT_FALSE(Save(missing, &msg));
  EXPECT_EQ(msg, QStringLiteral("主表update未返回正确标识,未知原因."));
  EXPECT_EQ(Count("fareprices"), 0);

  // A table's own rule replaces the update text (fee bills and receipts: ownership and audit).
  TDocumentBinding b = Bind(missing);
  // UpdateFailMessage, when set, supplies the failure text instead of the built-in one.
  b.UpdateFailMessage = [] { return QStringLiteral("单据已审核,不能修改"); };
  EXPECT_FALSE(SaveDocument(FareItemDocument(), b, &msg));
  EXPECT_EQ(msg, QStringLiteral("单据已审核,不能修改"));
}

// The Nope column makes the line insert raise. The exception passes out of SaveDocument after the
// rollback, which also resets the master key handed out to 0.
TEST_P(ConventionsTest, DatabaseErrorInsideSaveRollsBackAndRaises) {
  TItem item{0, QStringLiteral("新项目"), {{0, 0, 1, 1}}};
  TDocumentStatements doc = FareItemDocument();
  doc.DetailInsert =
      "insert into fareprices(ItemId, PosA, PosB, Price, Id, Nope)values(:ItemId,:PosA,:PosB,:Price,:Id,1)";
  TDocumentBinding b = Bind(item);
  EXPECT_THROW(SaveDocument(doc, b, nullptr), EDatabaseError);
  EXPECT_EQ(item.Id, 0) << "a rolled-back new document keeps no key";
  EXPECT_EQ(Count("fareitems"), 0);
  // The connection is usable afterwards and a plain save works.
  EXPECT_TRUE(Save(item));
  EXPECT_EQ(item.Id, 1);
}

// Item 1's lines and master go while item 2's line stays; deleting again returns false.
TEST_P(ConventionsTest, DeleteDocumentRemovesLinesThenMaster) {
  Db().Execute("insert into fareitems(Id, Name)values(1, 'x')");
  StoreLines(1, {1, 2});
  StoreLines(2, {3});
  EXPECT_TRUE(DeleteDocument(FareItemDocument(), 1));
  EXPECT_EQ(Count("fareprices"), 1);
  EXPECT_FALSE(DeleteDocument(FareItemDocument(), 1));
}

// The master's delete fails after the lines went (another program's lock, a killed connection):
// the whole document stays. A master that is already gone leaves its lines alone too.
TEST_P(ConventionsTest, DeleteDocumentIsAllOrNothing) {
  Db().Execute("insert into fareitems(Id, Name)values(1, 'x')");
  StoreLines(1, {1, 2});
  StoreLines(5, {3});  // lines whose master was lost earlier
  // The trigger raises on the master delete, which comes after the lines are gone. PostgreSQL
  // needs a trigger function, while SQLite uses raise(abort).
  if (IsPg()) {
    Db().Execute(
        "create function refuse_delete() returns trigger language plpgsql as "
        "$$ begin raise exception 'master delete refused'; end $$");
    Db().Execute(
        "create trigger tg_refuse before delete on fareitems for each row execute function refuse_delete()");
  } else {
    Db().Execute(
        "create trigger tg_refuse before delete on fareitems begin select raise(abort, 'master delete "
        "refused'); "
        "end");
  }
  EXPECT_THROW(DeleteDocument(FareItemDocument(), 1), EDatabaseError);
  EXPECT_FALSE(Db().InTransaction());
  EXPECT_EQ(StoredLines(1), QStringList({"1:1", "2:2"})) << "the lines came back with their master";
  EXPECT_EQ(Count("fareitems"), 1);

  // With no master row for key 5, the lines of item 5 are not deleted either.
  EXPECT_FALSE(DeleteDocument(FareItemDocument(), 5)) << "no master row: nothing deleted";
  EXPECT_EQ(StoredLines(5), QStringList({"3:3"}));

  Db().Execute(IsPg() ? "drop trigger tg_refuse on fareitems" : "drop trigger tg_refuse");
  EXPECT_TRUE(DeleteDocument(FareItemDocument(), 1));
  EXPECT_EQ(Count("fareitems"), 0);
  EXPECT_EQ(Count("fareprices"), 1);
}

// A code is the prefix, the server's yyMM and a sequence. For example, 9999099999 reads as 9999,
// count 0, number 99999, so the next is 9999, count 1, number 100000. The 19-digit code uses count
// 9 with 14 nines, which is the largest form, so NextCode throws.
TEST_P(ConventionsTest, NextCodeNumbersWithinTheServersMonth) {
  const QString month = Db().ServerNow().toString("yyMM");
  EXPECT_EQ(NextCode("receipt", "FK"), "FK" + month + "0001") << "first document of the month";

  struct TCase {
    const char* Stored;
    const char* Expected;
  };
  // Past 9999 the sequence goes on in the longer form: "9999", the count of digits beyond five,
  // the number.
  const TCase cases[] = {{"0001", "0002"},
                         {"0009", "0010"},
                         {"0099", "0100"},
                         {"9998", "9999"},
                         {"9999", "9999010000"},
                         {"9999010000", "9999010001"},
                         {"9999099999", "99991100000"},
                         {"99991100000", "99991100001"},
                         {"9999999999999999999", "X"}};
  int id = 0;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Stored);
    // Each case clears farebill, then stores the code under test plus two decoys: FY with month
    // 9912, and FK of the current month.
    Db().Execute("delete from farebill");
    Db().Execute("insert into farebill(Id, Code)values(:Id, :Code)",
                 {MakeParam("Id", ++id), MakeParam("Code", "FY" + month + c.Stored)});
    // Codes of other months and prefixes do not count.
    Db().Execute("insert into farebill(Id, Code)values(:Id, :Code)",
                 {MakeParam("Id", ++id), MakeParam("Code", QStringLiteral("FY99129999"))});
    Db().Execute("insert into farebill(Id, Code)values(:Id, :Code)",
                 {MakeParam("Id", ++id), MakeParam("Code", "FK" + month + "9999099999")});
    if (QByteArray(c.Expected) == "X") {
      EXPECT_THROW(NextCode("farebill", "FY"), EYlError) << "the longest form used up";
    } else {
      EXPECT_EQ(NextCode("farebill", "FY"), "FY" + month + c.Expected);
    }
  }
  // FY..0009 and FY..0010 stored together: text order still finds 0010; and beside 9999 the
  // longer codes of the month, whichever was stored first.
  const struct {
    QStringList Stored;
    const char* Expected;
  } together[] = {{{"0009", "0010"}, "0011"},
                  {{"9999010007", "9999", "9998"}, "9999010008"},
                  {{"99991100000", "9999099999", "9999"}, "99991100001"}};
  for (const auto& t : together) {
    SCOPED_TRACE(t.Expected);
    Db().Execute("delete from farebill");
    for (const QString& code : t.Stored)
      Db().Execute("insert into farebill(Id, Code)values(:Id, :Code)",
                   {MakeParam("Id", ++id), MakeParam("Code", "FY" + month + code)});
    EXPECT_EQ(NextCode("farebill", "FY"), "FY" + month + t.Expected);
  }
}

TEST_P(ConventionsTest, NextCodeRefusesABrokenSequence) {
  const QString month = Db().ServerNow().toString("yyMM");
  // Not digits; a longer form whose length does not match its count digit; a leading zero.
  for (const char* stored : {"00X1", "999901000", "99990100000", "9999000001"}) {
    SCOPED_TRACE(stored);
    Db().Execute("delete from receipt");
    Db().Execute("insert into receipt(Id, Code)values(1, :Code)", {MakeParam("Code", "FK" + month + stored)});
    EXPECT_THROW(NextCode("receipt", "FK"), EYlError);
  }
}

// The sequence text keeps numeric order as plain text, reads back to its number, and the
// database sorts a month's codes in that order on either engine.
TEST_P(ConventionsTest, SequenceTextsSortInNumericOrder) {
  const qint64 numbers[] = {1,
                            9,
                            10,
                            999,
                            1000,
                            9998,
                            9999,
                            10000,
                            10001,
                            19999,
                            99999,
                            100000,
                            123456,
                            999999,
                            1000000,
                            4294967296LL,
                            9999999999999LL,
                            10000000000000LL,
                            99999999999999LL};
  QStringList texts;
  for (qint64 n : numbers) {
    // Each text must read back to its number and sort as text after the one before; 14 digits is
    // the largest number accepted.
    const QString text = DocumentSequenceText(n);
    SCOPED_TRACE(text.toStdString());
    ASSERT_FALSE(text.isEmpty()) << n;
    EXPECT_EQ(DocumentSequenceNumber(text), n);
    if (n <= 9999) {
      EXPECT_EQ(text.size(), 4) << "the four-digit codes stay as they are";
    }
    if (!texts.isEmpty()) {
      EXPECT_LT(texts.last(), text) << "text order is numeric order";
    }
    texts.append(text);
  }
  EXPECT_TRUE(DocumentSequenceText(0).isEmpty());
  EXPECT_TRUE(DocumentSequenceText(100000000000000LL).isEmpty()) << "beyond the longest form";
  // 123 and 12345 are the wrong length for any form, 99990999999 has six digits after count 0, and
  // 9999000001 has a leading zero; each reads as 0.
  for (const char* broken : {"", "123", "12345", "abcd", "99990999999", "9999000001"})
    EXPECT_EQ(DocumentSequenceNumber(QString::fromLatin1(broken)), 0) << broken;

  // Stored in a scrambled order, read back sorted by code in the database.
  int id = 0;
  for (int i = 0; i < texts.size(); ++i) {
    // 7 and 19, the count of texts, share no factor, so (i * 7) % 19 visits every index exactly
    // once, in a scrambled order.
    const QString text = texts.at((i * 7) % texts.size());
    Db().Execute("insert into receipt(Id, Code)values(:Id, :Code)",
                 {MakeParam("Id", ++id), MakeParam("Code", "FK1303" + text)});
  }
  TRecordSet rs;
  ASSERT_EQ(rs.Open("select Code from receipt order by Code"), texts.size());
  QStringList sorted;
  // mid(6) strips the "FK1303" prefix before comparing with the generated texts.
  for (rs.First(); !rs.Eof(); rs.Next()) sorted.append(rs.Fields(0).AsString().mid(6));
  EXPECT_EQ(sorted, texts);
}

// PriorId gives the next lower stored key or 0 and NextId the next higher or 0. LatestId gives the
// largest key, or 0 for an empty table.
TEST_P(ConventionsTest, PriorNextAndLatestId) {
  for (int id : {3, 5, 9}) Db().Execute("insert into receipt(Id)values(:Id)", {MakeParam("Id", id)});
  EXPECT_EQ(PriorId("receipt", 3), 0);
  EXPECT_EQ(PriorId("receipt", 9), 5);
  EXPECT_EQ(NextId("receipt", 3), 5);
  EXPECT_EQ(NextId("receipt", 9), 0);
  EXPECT_EQ(LatestId("receipt"), 9);
  EXPECT_EQ(LatestId("farebill"), 0);
}

// A bill line (FaredlId), a reading (PosId) or a share (PoshareId) already referenced by one
// receipt line is refused for a second line. Zero values do not collide.
TEST_P(ConventionsTest, AChargeCanBePaidOnlyOnce) {
  const char* insert =
      "insert into receiptdls(dlId, MastId, FaredlId, PosId, PoshareId)values(:dlId, :MastId, :FaredlId, "
      ":PosId, "
      ":PoshareId)";
  auto line = [](int dl, int mast, int faredl, int pos, int share) {
    return TDBParameters{MakeParam("dlId", dl), MakeParam("MastId", mast), MakeParam("FaredlId", faredl),
                         MakeParam("PosId", pos), MakeParam("PoshareId", share)};
  };
  Db().Execute(insert, line(1, 1, 10, 0, 0));
  Db().Execute(insert, line(2, 1, 0, 20, 0));
  Db().Execute(insert, line(3, 1, 0, 0, 30));
  // Zero references never collide: many lines carry 0 in the columns they do not use.
  Db().Execute(insert, line(4, 1, 11, 0, 0));
  struct TCase {
    const char* Name;
    TDBParameters Params;
  };
  const TCase cases[] = {{"bill line", line(5, 2, 10, 0, 0)},
                         {"reading", line(6, 2, 0, 20, 0)},
                         {"share", line(7, 2, 0, 0, 30)}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_THROW(Db().Execute(insert, c.Params), EDatabaseError);
  }
  EXPECT_EQ(Count("receiptdls"), 4);
}

}  // namespace
