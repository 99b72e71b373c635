/*
 * Tests the database layer on each engine the suite runs against: values bound by name or by
 * position, blobs, nulls, NUL stripping, row counts, date literals, transactions, error reporting,
 * connection strings and bulk inserts. Each case writes through Db().Execute, ExecuteCount or
 * TBulkInsert and reads back through a TRecordSet, whose Open answers the row count or -1 on
 * failure. Failed writes throw EDatabaseError and show nothing, while failed opens and connects
 * show exactly one box, which Msgs() or a local TScriptedResponder records. The DatabaseConnect
 * tests use no engine fixture and call the static helpers and TheDatabase() directly.
 */
#include <gtest/gtest.h>
#include <QDateTime>
#include <QDir>

#include "data/eylerror.h"
#include "data/recordconventions.h"
#include "data/tbulkinsert.h"
#include "data/tcustomwhere.h"
#include "data/trecordset.h"
#include "enginefixture.h"

namespace {

// An empty subclass of TEngineTest gives these parameterized cases their own suite name for
// YL_ENGINE_SUITE to register.
class DatabaseTest : public TEngineTest {};
YL_ENGINE_SUITE(DatabaseTest);

// One bind case: a label for SCOPED_TRACE, the value to bind, and the field kind that both picks
// the column and reads the value back.
struct TBindCase {
  const char* Name;
  QVariant Value;
  TFieldKind ReadAs;
};

// Every kind of value goes in through a named parameter and comes back unchanged.
TEST_P(DatabaseTest, BindsEveryKindOfValue) {
  const QDateTime when(QDate(2013, 3, 5), QTime(14, 30, 15));
  // The text case mixes Chinese, a quote, a semicolon and a comment marker; it comes back
  // unchanged only if it was bound rather than spliced into the statement.
  const TBindCase cases[] = {
      {"integer", 42, TFieldKind::Integer},
      {"negative", -7, TFieldKind::Integer},
      {"float", 1234.5678, TFieldKind::Float},
      {"text", QStringLiteral("小区 O'Brien; drop table rooms --"), TFieldKind::WideText},
      {"empty text", QString(""), TFieldKind::WideText},
      {"date-time", when, TFieldKind::DateTime},
      {"true", true, TFieldKind::Boolean},
      {"false", false, TFieldKind::Boolean},
  };
  // The key is raised before use, so the cases take keys 1 to 8 and never collide with one
  // another.
  int key = 0;
  for (const TBindCase& c : cases) {
    ++key;
    SCOPED_TRACE(c.Name);
    // WideText and DateTime both fall through to Vstr, but the DateTime case branches off below
    // before the column is used.
    const char* column = c.ReadAs == TFieldKind::Integer   ? "Vint"
                         : c.ReadAs == TFieldKind::Float   ? "Vfloat"
                         : c.ReadAs == TFieldKind::Boolean ? "Vbool"
                                                           : "Vstr";
    // Date-times go to sales.ContDate instead and are read through a declared DateTime field; the
    // continue skips the keyvalue path.
    if (c.ReadAs == TFieldKind::DateTime) {
      Db().Execute(QStringLiteral("insert into sales(Id, ContDate)values(:Id, :ContDate)"),
                   {MakeParam("Id", key), MakeParam("ContDate", c.Value)});
      TRecordSet rs;
      rs.AddField(TFieldKind::DateTime, "ContDate", -1, true, "合同日期");
      ASSERT_EQ(rs.Open(QStringLiteral("select ContDate from sales where Id=:Id"), {MakeParam("Id", key)}),
                1);
      EXPECT_EQ(rs.FieldByName("ContDate").AsDateTime(), when);
      continue;
    }
    // Only the column name is spliced with arg, and it comes from the fixed set above; the value
    // itself stays the bound :V.
    Db().Execute(QStringLiteral("insert into keyvalue(KeyId, %1)values(:KeyId, :V)").arg(column),
                 {MakeParam("KeyId", key), MakeParam("V", c.Value)});
    TRecordSet rs;
    // Declaring the field with the case's kind makes the record set read the column as that kind
    // rather than as whatever the driver reports.
    rs.AddField(c.ReadAs, column, -1, true, QString());
    ASSERT_EQ(rs.Open(QStringLiteral("select %1 from keyvalue where KeyId=:KeyId").arg(column),
                      {MakeParam("KeyId", key)}),
              1);
    const TField f = rs.FieldByName(column);
    switch (c.ReadAs) {
      case TFieldKind::Integer:
        EXPECT_EQ(f.AsInteger(), c.Value.toInt());
        break;
      case TFieldKind::Float:
        EXPECT_DOUBLE_EQ(f.AsFloat(), c.Value.toDouble());
        break;
      case TFieldKind::Boolean:
        EXPECT_EQ(f.AsBoolean(), c.Value.toBool());
        break;
      // Covers both text cases; the IsNull check shows that a stored empty text is not read back
      // as null.
      default:
        EXPECT_EQ(f.AsString(), c.Value.toString());
        EXPECT_FALSE(f.IsNull());
    }
  }
}

// A NUL pasted into a text field is dropped on its way to the database, in writes and in
// conditions alike, instead of a refused statement on the server.
TEST_P(DatabaseTest, NulCharactersAreDroppedFromBoundText) {
  // One NUL sits in the middle and one at the end, so stripping both gives the expected "阳光小区";
  // Notes holds nothing but a NUL.
  const QString typed = QStringLiteral("阳光") + QChar(u'\0') + QStringLiteral("小区") + QChar(u'\0');
  Db().Execute(QStringLiteral("insert into community(Id, Name, Notes)values(1, :Name, :Notes)"),
               {MakeParam("Name", typed), MakeParam("Notes", QString(QChar(u'\0')))});
  TRecordSet rs;
  rs.AddField(TFieldKind::WideText, "Name", 30, true, QString());
  rs.AddField(TFieldKind::WideText, "Notes", 50, true, QString());
  // The condition binds the same NUL-bearing text, and it matches the stored row only if it is
  // stripped the same way as the insert.
  ASSERT_EQ(rs.Open(QStringLiteral("select Name, Notes from community where Name=:Name"),
                    {MakeParam("Name", typed)}),
            1);
  EXPECT_EQ(rs.FieldByName("Name").AsString(), QStringLiteral("阳光小区"));
  EXPECT_EQ(rs.FieldByName("Notes").AsString(), QString());
}

// Nulls go in as invalid QVariants, plus a default QDateTime for the date; the reads give 0, 0.0,
// empty text, false and an invalid date-time.
TEST_P(DatabaseTest, NullsStayNullAndReadAsZeroOrEmpty) {
  Db().Execute(
      QStringLiteral("insert into keyvalue(KeyId, Vstr, Vint, Vfloat, Vbool)values(:KeyId, :Vstr, :Vint, "
                     ":Vfloat, :Vbool)"),
      {MakeParam("KeyId", 1), MakeParam("Vstr", QVariant()), MakeParam("Vint", QVariant()),
       MakeParam("Vfloat", QVariant()), MakeParam("Vbool", QVariant())});
  Db().Execute(QStringLiteral("insert into sales(Id, ContDate)values(:Id, :ContDate)"),
               {MakeParam("Id", 1), MakeParam("ContDate", QDateTime())});
  TRecordSet rs;
  // A cross join of one keyvalue row and one sales row yields exactly 1 row only if all five
  // columns are null. No fields are declared, so they come from the result.
  ASSERT_EQ(
      rs.Open(QStringLiteral("select k.*, s.ContDate from keyvalue k, sales s where Vstr is null and Vint "
                             "is null and Vfloat is null and Vbool is null and ContDate is null")),
      1);
  EXPECT_TRUE(rs.FieldByName("Vint").IsNull());
  EXPECT_EQ(rs.FieldByName("Vint").AsInteger(), 0);
  EXPECT_EQ(rs.FieldByName("Vfloat").AsFloat(), 0.0);
  EXPECT_EQ(rs.FieldByName("Vstr").AsString(), QString());
  EXPECT_FALSE(rs.FieldByName("Vbool").AsBoolean());
  EXPECT_FALSE(rs.FieldByName("ContDate").AsDateTime().isValid());
}

// Runs of equal texts share one value in the local copy: each row still reads its own value, an
// empty text and a null stay apart, and editing one row leaves the rows around it as they were.
TEST_P(DatabaseTest, RepeatedTextsReadAndEditRowByRow) {
  // Seven values: "阳光" at 0, 1 and 6, empty text at 2 and 5, and null at 3 and 4. This gives runs
  // of equal text, and an empty text next to a null.
  const QVariant names[] = {
      QStringLiteral("阳光"), QStringLiteral("阳光"), QString(""), QVariant(), QVariant(), QString(""),
      QStringLiteral("阳光")};
  for (int i = 0; i < int(std::size(names)); ++i)
    Db().Execute(QStringLiteral("insert into community(Id, Name)values(:Id, :Name)"),
                 {MakeParam("Id", i + 1), MakeParam("Name", names[i].isNull() ? QVariant() : names[i])});
  TRecordSet rs;
  rs.AddField(TFieldKind::Integer, "Id", -1, true, QString());
  rs.AddField(TFieldKind::WideText, "Name", -1, true, QString());
  ASSERT_EQ(rs.Open(QStringLiteral("select Id, Name from community order by Id")), int(std::size(names)));
  for (int i = 0; i < int(std::size(names)); ++i) {
    SCOPED_TRACE(i);
    // SetRecNo counts from 0, so position i is the row with Id i+1.
    rs.SetRecNo(i);
    EXPECT_EQ(rs.FieldByName("Name").IsNull(), names[i].isNull());
    EXPECT_EQ(rs.FieldByName("Name").AsString(), names[i].toString());
  }
  // Row 1 shares its text with row 0. Editing it must leave row 0 and row 6 still reading "阳光".
  rs.SetRecNo(1);
  rs.Edit();
  rs.FieldByName("Name").SetValue(QStringLiteral("金桂"));
  rs.Post();
  rs.SetRecNo(0);
  EXPECT_EQ(rs.FieldByName("Name").AsString(), QStringLiteral("阳光"));
  rs.SetRecNo(1);
  EXPECT_EQ(rs.FieldByName("Name").AsString(), QStringLiteral("金桂"));
  rs.SetRecNo(6);
  EXPECT_EQ(rs.FieldByName("Name").AsString(), QStringLiteral("阳光"));
}

// Every byte value 0 to 255, followed by 100000 'x', makes 100256 bytes. The blob travels in the
// separate TxDBParameter list, not among the named parameters.
TEST_P(DatabaseTest, BlobParameterRoundTripsEveryByte) {
  QByteArray bytes;
  for (int i = 0; i < 256; ++i) bytes.append(char(i));
  bytes.append(QByteArray(100000, 'x'));
  Db().Execute(
      QStringLiteral("insert into report(Id, GrpId, Title, Fr3File)values(:Id, :GrpId, :Title, :Fr3File)"),
      {MakeParam("Id", 1), MakeParam("GrpId", 1016), MakeParam("Title", QStringLiteral("房间列表"))},
      {TxDBParameter{QStringLiteral("Fr3File"), bytes}});
  TRecordSet rs;
  ASSERT_EQ(rs.Open(QStringLiteral("select Fr3File from report where Id=1")), 1);
  EXPECT_EQ(rs.Fields(0).AsBytes(), bytes);

  // An empty stream is stored as an empty block, not lost.
  Db().Execute(QStringLiteral("update report set Fr3File=:Fr3File where Id=1"), {},
               {TxDBParameter{QStringLiteral("Fr3File"), QByteArray("")}});
  ASSERT_EQ(rs.Open(QStringLiteral("select Fr3File from report where Id=1")), 1);
  EXPECT_TRUE(rs.Fields(0).AsBytes().isEmpty());
}

// A failing write throws EDatabaseError whose message is the driver's text, then CRLF, then the
// statement.
TEST_P(DatabaseTest, WriteFailuresCarryMessageAndSql) {
  struct TCase {
    const char* Name;
    QString Sql;
    TDBParameters Params;
  };
  // Three causes: a bound name the statement lacks while :Id stays unbound, an unknown table, and
  // a duplicate key, which needs a farekinds row with Id 1 to exist already.
  const TCase cases[] = {
      {"missing parameter",
       QStringLiteral("update community set Name=:Name where Id=:Id"),
       {MakeParam("Name", "x"), MakeParam("Nope", 1)}},
      {"bad statement", QStringLiteral("update nosuchtable set Name=:Name"), {MakeParam("Name", "x")}},
      {"duplicate key",
       QStringLiteral("insert into farekinds(Id, Name)values(:Id, :Name)"),
       {MakeParam("Id", 1), MakeParam("Name", "x")}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    try {
      Db().ExecuteCount(c.Sql, c.Params);
      ADD_FAILURE() << "no error raised";
    } catch (const EDatabaseError& e) {
      const QString text = e.Message();
      EXPECT_TRUE(text.endsWith(QStringLiteral("\r\n") + c.Sql)) << text.toStdString();
      // More than the statement plus its CRLF means some driver text comes before them.
      EXPECT_GT(text.size(), c.Sql.size() + 2) << "the driver's message is missing";
    }
  }
  // Unlike a failed open, a write failure leaves showing a message to whoever catches the
  // exception.
  EXPECT_TRUE(Msgs().Shown().isEmpty()) << "a write failure shows nothing by itself";
  try {
    Db().ExecuteCount(QStringLiteral("update community set Name=:Name where Id=:Id"), {MakeParam("Nope", 1)});
  } catch (const EDatabaseError& e) {
    EXPECT_TRUE(e.Message().contains(QStringLiteral("Nope")));
  }
}

// Ids 1 to 3 are inserted. Id=99 touches 0 rows, Id>1 touches Ids 2 and 3 (2 rows), and deleting
// Id 3 touches 1 row.
TEST_P(DatabaseTest, ExecuteCountAnswersRowsAffected) {
  for (int id = 1; id <= 3; ++id)
    Db().Execute(QStringLiteral("insert into community(Id, Name)values(:Id, :Name)"),
                 {MakeParam("Id", id), MakeParam("Name", QStringLiteral("小区%1").arg(id))});
  EXPECT_EQ(Db().ExecuteCount(QStringLiteral("update community set Notes=:Notes where Id=:Id"),
                              {MakeParam("Notes", "n"), MakeParam("Id", 99)}),
            0);
  EXPECT_EQ(Db().ExecuteCount(QStringLiteral("update community set Notes=:Notes where Id>:Id"),
                              {MakeParam("Notes", "n"), MakeParam("Id", 1)}),
            2);
  EXPECT_EQ(Db().ExecuteCount(QStringLiteral("delete from community where Id=:Id"), {MakeParam("Id", 3)}), 1);
}

// A failed Open answers -1, shows one Information box, leaves the set inactive, and makes its
// fields throw when read.
TEST_P(DatabaseTest, FailedOpenShowsTheSqlBoxAndLeavesTheSetClosed) {
  struct TCase {
    const char* Name;
    QString Sql;
    TDBParameters Params;
    // When set, Addr is declared but not selected, so the open fails on the declaration, and the
    // message must name Addr.
    bool DeclareMissingColumn;
  };
  const TCase cases[] = {
      {"missing declared column", QStringLiteral("select Id, Name from community"), {}, true},
      {"missing parameter",
       QStringLiteral("select Id, Name from community where Id=:Id"),
       {MakeParam("Key", 1)},
       false},
      {"bad statement", QStringLiteral("select Id, Name from nowhere"), {}, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // The recorder is cleared for each case, so the size check counts only this case's box.
    Msgs().Clear();
    TRecordSet rs;
    rs.AddField(TFieldKind::Integer, "Id", -1, false, QString());
    rs.AddField(TFieldKind::WideText, "Name", 30, true, QStringLiteral("小区名称"));
    if (c.DeclareMissingColumn) rs.AddField(TFieldKind::WideText, "Addr", 50, true, QStringLiteral("地址"));
    EXPECT_EQ(rs.Open(c.Sql, c.Params), -1);
    ASSERT_EQ(Msgs().Shown().size(), 1);
    const QString text = Msgs().LastText();
    // The box is laid out as a heading, the statement, a blank line and a second heading; after
    // these come the driver's text and a final tab. Size above head+1 means some text precedes
    // that tab.
    const QString head =
        QStringLiteral("\r\nSQL语句错误,原文如下:\r\n") + c.Sql + QStringLiteral("\r\n\r\n错误提示:\r\n");
    EXPECT_TRUE(text.startsWith(head)) << text.toStdString();
    EXPECT_TRUE(text.endsWith(u'\t'));
    EXPECT_GT(text.size(), head.size() + 1) << "the driver's message is missing";
    EXPECT_EQ(Msgs().Shown().first().Icon, IMessageService::TIcon::Information);
    if (c.DeclareMissingColumn) {
      EXPECT_TRUE(text.contains(QStringLiteral("Addr")));
    }
    EXPECT_FALSE(rs.Active());
    EXPECT_THROW(rs.FieldByName("Name").AsString(), EYlError);
  }
}

// DateLiteral quotes the bare date on PostgreSQL and adds midnight on SQLite. Rows hold the 5th at
// 00:00 and the 6th at 00:00, so <= matches only Id 1, while >= and the March check match both.
TEST_P(DatabaseTest, DateLiteralComparesInclusivelyWithStoredDates) {
  const QDate day(2013, 3, 5);
  EXPECT_EQ(Db().DateLiteral(day),
            IsPg() ? QStringLiteral("'2013-03-05'") : QStringLiteral("'2013-03-05 00:00:00'"));
  Db().Execute(QStringLiteral("insert into sales(Id, ContDate)values(1, :D)"), {MakeParam("D", day)});
  Db().Execute(QStringLiteral("insert into sales(Id, ContDate)values(2, :D)"),
               {MakeParam("D", QDateTime(day.addDays(1), QTime(0, 0)))});
  TRecordSet rs;
  EXPECT_EQ(rs.Open(QStringLiteral("select Id from sales where ContDate<=") + Db().DateLiteral(day)), 1);
  EXPECT_EQ(rs.Open(QStringLiteral("select Id from sales where ContDate>=") + Db().DateLiteral(day)), 2);
  EXPECT_EQ(rs.Open(QStringLiteral("select Id from sales where year(ContDate)=2013 and month(ContDate)=3")),
            2);
}

// Allows up to two minutes of difference either way between the server's clock and the local
// clock.
TEST_P(DatabaseTest, ServerNowIsTheServersClock) {
  const QDateTime now = Db().ServerNow();
  ASSERT_TRUE(now.isValid());
  EXPECT_LT(qAbs(now.secsTo(QDateTime::currentDateTime())), 120);
}

// IsSqlServer follows IsPg: it is true for the PostgreSQL server and false for the local SQLite
// file.
TEST_P(DatabaseTest, ProviderAndDataSource) {
  EXPECT_EQ(Db().GetProvider(), IsPg() ? QStringLiteral("PostgreSQL") : QStringLiteral("SQLite"));
  EXPECT_EQ(Db().IsSqlServer(), IsPg());
  EXPECT_FALSE(Db().GetDataSource().isEmpty());
}

// The first TTransaction is left without Commit, so its insert is undone when it goes out of
// scope. Starting from an empty community, only Id 2 remains.
TEST_P(DatabaseTest, TransactionsCommitAndRollBack) {
  {
    TTransaction tx(Db());
    Db().Execute(QStringLiteral("insert into community(Id, Name)values(1, 'a')"));
  }  // left without commit
  {
    TTransaction tx(Db());
    Db().Execute(QStringLiteral("insert into community(Id, Name)values(2, 'b')"));
    tx.Commit();
  }
  TRecordSet rs;
  ASSERT_EQ(rs.Open(QStringLiteral("select Id from community")), 1);
  EXPECT_EQ(rs.Fields(0).AsInteger(), 2);
}

// Typed text reaches a filter only as a bound value: a quote, a pattern character or a lone
// surrogate before a quote is one character of the value and cannot end a literal.
TEST_P(DatabaseTest, QuotesInTextFiltersCannotChangeTheStatement) {
  // Stored names: one with a quote, one shaped like an always-true condition, a plain one, and one
  // holding % and _.
  const QString names[] = {QStringLiteral("O'Brien"), QStringLiteral("x' or '1'='1"), QStringLiteral("plain"),
                           QStringLiteral("50%_off")};
  int id = 0;
  for (const QString& n : names)
    Db().Execute(QStringLiteral("insert into community(Id, Name)values(:Id, :Name)"),
                 {MakeParam("Id", ++id), MakeParam("Name", n)});
  // 0xD800 alone is an unpaired high surrogate; placed before a quote, it must not swallow or
  // alter that quote.
  const QString loneSurrogate = QString(QChar(0xD800));
  struct TCase {
    QString Typed;
    bool Like;
    int Expected;
  };
  // Exact matches find only the one literally equal name. Contains "'" finds O'Brien and the
  // condition-shaped name (2), while "%" and "_" each find only "50%_off" (1 each), which shows
  // those characters are escaped.
  const TCase cases[] = {
      {QStringLiteral("x' or '1'='1"), false, 1},
      {QStringLiteral("O'Brien"), false, 1},
      {QStringLiteral("' or ''='"), false, 0},
      {loneSurrogate + QStringLiteral("' or 1=1 --"), false, 0},
      {QStringLiteral("'"), true, 2},
      {QStringLiteral("%"), true, 1},
      {QStringLiteral("_"), true, 1},
      {QStringLiteral("') or 1=1 --"), true, 0},
      {loneSurrogate + QStringLiteral("') or 1=1 --"), true, 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Typed.toStdString());
    // In SQL the escape clause reads escape '\'; ContainsPattern has to escape % and _ with that
    // same backslash for the single matches above.
    const QString cond =
        c.Like ? QStringLiteral(" and c.Name like :Name escape '\\'") : QStringLiteral(" and c.Name=:Name");
    const QString value = c.Like ? TCustomWhere::ContainsPattern(c.Typed) : c.Typed;
    TRecordSet rs;
    // ApplyWhere fills the %where marker from a condition that begins with " and".
    EXPECT_EQ(rs.Open(TCustomWhere::ApplyWhere(QStringLiteral("select c.Id from community c %where"), cond),
                      {MakeParam("Name", value)}),
              c.Expected);
    // An empty recorder shows that no statement failed, which includes the cases expecting 0 rows.
    EXPECT_TRUE(Msgs().Shown().isEmpty()) << Msgs().LastText().toStdString();
  }
}

// Each failing connect answers false, leaves nothing connected, and shows one box. The heading is
// 15 characters, so a size over 16 means at least two characters of reason follow it.
TEST(DatabaseConnect, FailureShowsTheConnectBox) {
  TScriptedResponder msgs;
  TDataLayer layer;
  struct TCase {
    const char* Name;
    QString Conn;
  };
  // The cases are a port with nothing listening, a provider that is not supported, an empty
  // string, and a file under a missing directory.
  const TCase cases[] = {
      {"unreachable server",
       QStringLiteral(
           "Provider=PostgreSQL;Data Source=127.0.0.1;Port=1;Initial Catalog=x;User ID=u;Password=p;")},
      {"unknown provider", QStringLiteral("Provider=Microsoft.ACE;Data Source=x;")},
      {"no provider", QString()},
      {"unopenable file", QStringLiteral("Provider=SQLite;Data Source=/nonexistent-dir/sub/ylfms.db;")},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    msgs.Clear();
    EXPECT_FALSE(TheDatabase().Connect(c.Conn));
    EXPECT_FALSE(TheDatabase().IsConnected());
    ASSERT_EQ(msgs.Shown().size(), 1);
    EXPECT_TRUE(msgs.LastText().startsWith(QStringLiteral("\r\n连接时失败,提示如下:\r\n")))
        << msgs.LastText().toStdString();
    EXPECT_GT(msgs.LastText().size(), 16);
  }
}

// ConnectionValue takes the text after "Key=" up to the next semicolon. A key with no semicolon
// after it gives empty text, and so does an absent key.
TEST(DatabaseConnect, ConnectionValueFollowsTheKeyUpToTheNextSemicolon) {
  const QString s = QStringLiteral("Provider=SQLite;Data Source=/home/u/ylfms.db;Port=5432");
  EXPECT_EQ(TDatabase::ConnectionValue(s, "Provider"), QStringLiteral("SQLite"));
  EXPECT_EQ(TDatabase::ConnectionValue(s, "Data Source"), QStringLiteral("/home/u/ylfms.db"));
  EXPECT_EQ(TDatabase::ConnectionValue(s, "Port"), QString()) << "a key in last position yields empty text";
  EXPECT_EQ(TDatabase::ConnectionValue(s, "Initial Catalog"), QString());
}

// What the main window's title names: the local file, or the server and the database.
TEST(DatabaseConnect, DescriptionNamesTheOpenDatabase) {
  // For SQLite the description is a label and the path with native separators; for PostgreSQL it
  // is host:port and the catalog, with the password left out. Empty input gives empty text.
  EXPECT_EQ(TDatabase::Describe("Provider=SQLite;Data Source=/home/u/ylfms.db;Persist Security Info=True"),
            QStringLiteral("本地数据库文件 ") + QDir::toNativeSeparators("/home/u/ylfms.db"));
  EXPECT_EQ(TDatabase::Describe("Provider=PostgreSQL;User ID=yl;Password=pw;Initial Catalog=estate;Data "
                                "Source=db.office;Port=5433;"),
            QStringLiteral("服务器 db.office:5433 数据库 estate"));
  EXPECT_FALSE(TDatabase::Describe("Provider=PostgreSQL;Password=pw;Data Source=h;").contains("pw"))
      << "the password is never shown";
  EXPECT_EQ(TDatabase::Describe(QString()), QString());
}

}  // namespace

namespace {

// Many rows at once: values go in by position, in the order of the markers, with the same
// conversions as named values (dates, nulls, text with quotes); batches and the rest are written
// whatever the count; a wrong count of values is refused before anything is written.
TEST_P(DatabaseTest, BulkInsertWritesEveryRowByPosition) {
  const QDateTime when(QDate(2013, 3, 5), QTime(14, 30, 15));
  // At 9 values per row, one statement carries 990 values. The counts cover a partial batch, one
  // full batch, a full batch plus one row, and two full batches plus 30 rows.
  const int counts[] = {1, 110, 111, 250};  // 110 rows of 9 values fill one statement exactly
  for (int count : counts) {
    SCOPED_TRACE(count);
    // Ids restart at 1 for each count, so the table is emptied first.
    Db().Execute("delete from meterpos");
    {
      TTransaction tx(Db());
      TBulkInsert rows("meterpos", {"Id", "MeterId", "PrePos", "ThePos", "UsePos", "Fund", "Readman",
                                    "ReadTime", "Payline"});
      // Row i holds MeterId i%7, PrePos i*0.5, ReadTime `when` plus i days and a quoted Readman,
      // with three nulls. For i=3 that is MeterId 3, PrePos 1.5 and ReadTime 2013-03-08 14:30:15.
      for (int i = 1; i <= count; ++i)
        rows.Add({i, i % 7, i * 0.5, QVariant(), 1.25, QVariant(), QStringLiteral("王'%1").arg(i),
                  when.addDays(i), QVariant()});
      rows.Flush();
      rows.Flush();  // nothing left: writes nothing
      EXPECT_EQ(rows.Written(), count);
      tx.Commit();
    }
    // Fund is not selected, so Fields(0..7) follow the select list, not the insert list.
    TRecordSet rs;
    ASSERT_EQ(
        rs.Open("select Id, MeterId, PrePos, ThePos, UsePos, Readman, ReadTime, Payline from meterpos order "
                "by Id"),
        count);
    // Mismatching rows are counted, so each count reports at most one failure instead of one per
    // row.
    int wrong = 0;
    for (rs.First(); !rs.Eof(); rs.Next()) {
      const int i = rs.Fields(0).AsInteger();
      if (rs.Fields(1).AsInteger() != i % 7 || rs.Fields(2).AsFloat() != i * 0.5 || !rs.Fields(3).IsNull() ||
          rs.Fields(4).AsFloat() != 1.25 || rs.Fields(5).AsString() != QStringLiteral("王'%1").arg(i) ||
          rs.Fields(6).AsDateTime() != when.addDays(i) || !rs.Fields(7).IsNull())
        ++wrong;
    }
    EXPECT_EQ(wrong, 0);
  }
  // Rows read back by a date bound compare as named values do.
  EXPECT_EQ(Db().ExecuteCount("update meterpos set Fund=1 where ReadTime<=:Day",
                              {MakeParam("Day", when.addDays(10))}),
            10);

  // With two columns and one value, Add throws before anything is queued, and ExecuteValues
  // refuses a short list in the same way. The count below shows that no half-filled Id 1 row was
  // written, since the surviving Id 1 has MeterId 1.
  TBulkInsert bad("meterpos", {"Id", "MeterId"});
  EXPECT_THROW(bad.Add({1}), EYlError);
  EXPECT_THROW(Db().ExecuteValues("insert into meterpos(Id, MeterId)values(:Id, :MeterId)", {1}),
               EDatabaseError);
  TRecordSet rs;
  rs.Open("select count(0) from meterpos where Id=1 and MeterId is null");
  EXPECT_EQ(rs.Fields(0).AsInteger(), 0);
}

}  // namespace
