/*
 * Tests how a TRecordDesc describes a record type and what it produces from that description:
 * ordered field definitions for a TTableSet, parameter lists for saves, and, when given only a
 * table name, generated statements. Each description is built once in a function-local static by
 * an immediately invoked lambda, so every call returns the same object. Plain TEST cases need no
 * database, while TEST_P cases run through RegisterFixture and check the stored rows with its
 * Value and Count helpers. The round-trip tests follow one path: a record becomes parameters, the
 * save runs a statement, Open reads the rows back, and AsData rebuilds the record.
 */
#include <gtest/gtest.h>

#include <QDate>

#include "data/eylerror.h"
#include "data/trecorddesc.h"
#include "data/ttableset.h"
#include "registerfixture.h"

namespace {

// A record of every kind the description converts, over table sales: key, nullable integer,
// text, nullable real, nullable date, memo, and a joined column read from the rooms.
struct RProbe {
  // Key column; 0 marks a record not yet stored, and a save that inserts fills it with the new key
  // (the round trip expects it above 0).
  int Id = 0;
  // Nullable columns are QVariant members: an invalid QVariant stands for SQL null, and 0 or 0.0
  // is a real value.
  QVariant RoomId;
  QString ContNo;
  QVariant ContFund;
  QVariant ContDate;
  QString Memos;
  // Read only from the RoomNo alias of the select in Open; no statement names it, so it is never
  // bound.
  QString RoomNo;  // joined

  // The defaulted comparison covers every member, so EXPECT_EQ on two records also tells a null
  // QVariant from a zero.
  bool operator==(const RProbe&) const = default;
};

// A refused value raises before any statement runs, as the floor number does.
QVariant RefuseMinus(const QVariant& v) {
  // Used as the Convert hook on ContNo; throwing here makes Params throw, so the save stops before
  // any statement runs and the key stays 0.
  if (v.toString().startsWith(u'-')) throw EYlError(QStringLiteral("refused"));
  return v;
}

// The set's description supplies the columns and save statements, and Open supplies the select
// that reads the rows.
class TProbeSet : public TTableSet<TProbeSet, RProbe> {
 public:
  static const TRecordDesc<RProbe>& Desc() {
    // A function-local static is initialised once, so Desc and the set's field list always refer
    // to the same description.
    static const TRecordDesc<RProbe> d = [] {
      // Arguments are the table, key column, insert, update and delete text; the insert names :Id
      // last because Params leaves the key out and the save binds it itself.
      TRecordDesc<RProbe> d({"sales", "Id",
                             "insert into sales(RoomId, ContNo, ContFund, ContDate, Memos, Id)"
                             "values(:RoomId, :ContNo, :ContFund, :ContDate, :Memos, :Id)",
                             "update sales set RoomId=:RoomId, ContNo=:ContNo, ContFund=:ContFund,"
                             " ContDate=:ContDate, Memos=:Memos where Id=:Id",
                             "delete from sales where Id=:Id"});
      // The key becomes field 0, an Integer that the grid does not show.
      d.Key(&RProbe::Id);
      // The select reads the stored RoomId again under the alias RoomId2, so the field takes that
      // name while BindAs keeps the parameter :RoomId for the statements.
      d.Int(&RProbe::RoomId, "RoomId2").Hidden().BindAs("RoomId");
      // Size 10 and the caption become the field's Size and Caption; RefuseMinus runs on the value
      // whenever parameters are built.
      d.Text(&RProbe::ContNo, "ContNo", 10, "合同编号").Convert(RefuseMinus);
      d.Real(&RProbe::ContFund, "ContFund", "合同金额");
      d.Date(&RProbe::ContDate, "ContDate", "合同日期");
      d.Memo(&RProbe::Memos, "Memos", "备注");
      // Joined keeps the column in the field list (field 6, shown) but out of every parameter
      // list.
      d.Text(&RProbe::RoomNo, "RoomNo", 20, "房号").Joined();
      return d;
    }();
    return d;
  }
  int Open() {
    // The left join keeps a sale whose RoomId matches no room; its RoomNo then reads as empty.
    return TRecordSet::Open(
        "select s.*, s.RoomId as RoomId2, r.Name as RoomNo from sales s left join rooms r on r.Id=s.RoomId"
        " order by s.Id");
  }
};

TEST(RecordDesc, ParamsBindStoredColumnsOnlyUnderTheirParameterNames) {
  // Members in declaration order: Id 7, RoomId 12, ContNo, ContFund null, ContDate, Memos, RoomNo.
  RProbe p{7, 12, "HT-1", QVariant(), QDate(2013, 3, 1).startOfDay(), "m", "joined"};
  const TDBParameters params = TProbeSet::Desc().Params(p);
  QStringList names;
  // Parameter names come out in declaration order, with the key and the joined column skipped.
  for (const TDBParameter& x : params) names << x.Name;
  EXPECT_EQ(names, QStringList({"RoomId", "ContNo", "ContFund", "ContDate", "Memos"}))
      << "no key (the save binds it), no joined column";
  EXPECT_EQ(params.at(0).Value, QVariant(12));
  EXPECT_FALSE(params.at(2).Value.isValid()) << "a null number binds SQL null";
  EXPECT_EQ(params.at(3).Value.toDateTime().date(), QDate(2013, 3, 1));

  // "-1" starts with a minus, so RefuseMinus throws while the parameters are built.
  p.ContNo = "-1";
  EXPECT_THROW(TProbeSet::Desc().Params(p), EYlError) << "the hook may refuse a value";
}

TEST(RecordDesc, DeclaresColumnsInOrderWithKindsSizesAndVisibility) {
  TProbeSet set;
  // Seven fields: every declared member counts, including the key and the joined column; Text maps
  // to WideText, Real to Float and Date to DateTime.
  ASSERT_EQ(set.FieldCount(), 7);
  const TFieldDef& key = set.FieldDef(0);
  EXPECT_EQ(key.Name, "Id");
  EXPECT_EQ(key.Kind, TFieldKind::Integer);
  EXPECT_FALSE(key.Visible);
  EXPECT_EQ(set.FieldDef(1).Name, "RoomId2");
  EXPECT_FALSE(set.FieldDef(1).Visible);
  EXPECT_EQ(set.FieldDef(2).Kind, TFieldKind::WideText);
  EXPECT_EQ(set.FieldDef(2).Size, 10);
  EXPECT_EQ(set.FieldDef(2).Caption, QStringLiteral("合同编号"));
  EXPECT_EQ(set.FieldDef(3).Kind, TFieldKind::Float);
  EXPECT_EQ(set.FieldDef(4).Kind, TFieldKind::DateTime);
  EXPECT_EQ(set.FieldDef(5).Kind, TFieldKind::Memo);
  EXPECT_TRUE(set.FieldDef(6).Visible);
}

// The fixture provides the database helpers used below (Value, Count, Msgs).
class RecordDescTest : public RegisterFixture {};
YL_ENGINE_SUITE(RecordDescTest);

// Each kind travels record -> statement -> database -> list row -> record unchanged; a null
// stays null at every step, and an empty text stays empty.
TEST_P(RecordDescTest, RoundTripOfEveryKindKeepsValuesAndNulls) {
  const QDateTime date = QDate(2012, 5, 20).startOfDay();
  struct TCase {
    const char* Name;
    RProbe Record;
  } const cases[] = {
      {"every value set", {0, 12, "HT-9", 1250000.5, date, QStringLiteral("多行\r\n备注"), "101"}},
      {"every nullable null", {0, QVariant(), "", QVariant(), QVariant(), "", ""}},
      {"zero is a value, not null", {0, 12, "0", 0.0, date, "", "101"}},
  };
  // Each case opens its own list, so the appended row is compared against a list that holds only
  // that case's change.
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TProbeSet list;
    ASSERT_GE(list.Open(), 0);
    RProbe r = c.Record;
    // The appended row must hold this value, while a fresh read takes RoomNo from the join; with
    // RoomId null the join finds no room and RoomNo reads back empty, as in the second case.
    r.RoomNo = "not written";
    ASSERT_TRUE(list.SaveToList(r));
    ASSERT_GT(r.Id, 0);
    // After SaveToList appends a new record, the current row is the appended one.
    EXPECT_EQ(list.AsData(), r) << "the appended row holds the record as saved";

    const QString where = QStringLiteral(" from sales where Id=%1").arg(r.Id);
    // Compares nullness only: a null member must give a null column, and a set member a non-null
    // one.
    EXPECT_EQ(Value("select RoomId" + where).isValid(), c.Record.RoomId.isValid());
    EXPECT_EQ(Value("select ContFund" + where).isValid(), c.Record.ContFund.isValid());
    EXPECT_EQ(Value("select ContDate" + where).isValid(), c.Record.ContDate.isValid());

    TProbeSet again;
    ASSERT_GE(again.Open(), 0);
    // A fresh list holds the row in its sorted place, so Locate finds it by key.
    ASSERT_TRUE(again.Locate("Id", r.Id));
    RProbe expected = c.Record;
    expected.Id = r.Id;
    EXPECT_EQ(again.AsData(), expected) << "read back, the joined column comes from the join";
  }
}

TEST_P(RecordDescTest, AFailedHookOrStatementLeavesTheKeyAndTheListAlone) {
  TProbeSet list;
  ASSERT_GE(list.Open(), 0);
  const int rows = list.RecordCount();
  // ContNo "-5" is refused by the hook before anything is written.
  RProbe refused{0, 12, "-5", QVariant(), QVariant(), "", ""};
  EXPECT_THROW(list.SaveToList(refused), EYlError);
  EXPECT_EQ(refused.Id, 0);
  // A nonzero key makes the save an update; key 4711 matches no row, so SaveToList answers false
  // and keeps the key.
  RProbe vanished{4711, 12, "x", QVariant(), QVariant(), "", ""};
  EXPECT_FALSE(list.SaveToList(vanished));
  EXPECT_EQ(vanished.Id, 4711);
  EXPECT_EQ(list.RecordCount(), rows);
  // The sales table still holds its two rows: neither call wrote anything.
  EXPECT_EQ(Count("sales"), 2);
}

// Opening keeps declared texts within their size and reads flags as booleans on both engines;
// everything else stays as the driver gives it, nulls included.
TEST_P(RecordDescTest, OpeningCutsSizedTextsAndReadsFlags) {
  class TSized : public TRecordSet {
   public:
    TSized() {
      // Fields added by hand instead of through a description; -1 is the size given to columns
      // without a text length.
      AddField(TFieldKind::Integer, "Id", -1, false, QString());
      AddField(TFieldKind::WideText, "Name", 2, true, QString());
      AddField(TFieldKind::WideText, "Notes", 5, true, QString());
      AddField(TFieldKind::Boolean, "High", -1, true, QString());
    }
  } set;
  // The case expression yields 1 or 0, which the Boolean field reads as true or false; row 10
  // comes first because of the order by.
  ASSERT_GE(set.Open("select Id, Name, Notes, case when FloorNo>5 then 1 else 0 end as High from rooms"
                     " where Id in (10, 12) order by Id"),
            0)
      << Msgs().LastText().toStdString();
  ASSERT_EQ(set.RecordCount(), 2);
  // "9" already fits in two characters, so it is kept as it is.
  EXPECT_EQ(set.FieldByName("Name").AsString(), "9");
  // A null text stays null instead of becoming an empty string.
  EXPECT_TRUE(set.FieldByName("Notes").IsNull());
  EXPECT_EQ(set.Cell(0, 3), QVariant(true));
  set.Next();
  // Row 12 is current after Next.
  EXPECT_EQ(set.FieldByName("Name").AsString(), "10") << "\"101\" cut to the declared two characters";
  EXPECT_EQ(set.Cell(1, 3), QVariant(false));
}

// A master with lines, both described once, saved through the shared document save.
struct RPriceLine {
  int Id = 0;
  QVariant ItemId;
  // PosA and PosB may be null; Price is a plain double, so it always binds a number.
  QVariant PosA;
  QVariant PosB;
  double Price = 0;
};
struct RItem {
  int Id = 0;
  QString Name;
  // The lines are not part of the item's description; BindDocument receives them as a separate
  // vector with their own description.
  QVector<RPriceLine> Lines;
};

const TRecordDesc<RItem>& ItemDesc() {
  static const TRecordDesc<RItem> d = [] {
    // Built without a table or statements; the TDocumentStatements below supply the statement
    // text.
    TRecordDesc<RItem> d;
    d.Key(&RItem::Id);
    d.Text(&RItem::Name, "Name", 50);
    return d;
  }();
  return d;
}

const TRecordDesc<RPriceLine>& PriceDesc() {
  static const TRecordDesc<RPriceLine> d = [] {
    TRecordDesc<RPriceLine> d;
    d.Key(&RPriceLine::Id);
    d.Int(&RPriceLine::ItemId, "ItemId");
    d.Real(&RPriceLine::PosA, "PosA");
    d.Real(&RPriceLine::PosB, "PosB");
    d.Real(&RPriceLine::Price, "Price");
    return d;
  }();
  return d;
}

// The master insert names KindId, which ItemDesc does not describe, so the callback passed to
// BindDocument supplies it.
TEST_P(RecordDescTest, DocumentBindingSavesMasterAndLinesFromTheirDescriptions) {
  TDocumentStatements doc;
  doc.MasterTable = "fareitems";
  doc.MasterInsert = "insert into fareitems(Name, KindId, Id)values(:Name, :KindId, :Id)";
  doc.MasterUpdate = "update fareitems set Name=:Name where Id=:Id";
  doc.DetailTable = "fareprices";
  doc.LinkColumn = "ItemId";
  doc.DetailInsert =
      "insert into fareprices(ItemId, PosA, PosB, Price, Id)values(:ItemId,:PosA,:PosB,:Price,:Id)";
  doc.DetailUpdate =
      "update fareprices set ItemId=:ItemId, PosA=:PosA, PosB=:PosB, Price=:Price where Id=:Id";

  RItem item;
  item.Name = QStringLiteral("水费");
  // Both lines have a null ItemId; the save fills it in from the master key through LinkColumn.
  item.Lines = {{0, QVariant(), 0.0, 10.0, 2.5}, {0, QVariant(), 10.0, QVariant(), 3.5}};
  TDocumentBinding b =
      BindDocument(doc, ItemDesc(), item, PriceDesc(), item.Lines, [](TDBParameters& p, bool isNew) {
        if (isNew) p.append(MakeParam("KindId", 2));
      });
  QString message;
  ASSERT_TRUE(SaveDocument(doc, b, &message)) << message.toStdString();
  // The test expects the save to write new keys back into the item and into each line in list
  // order: the master gets 1 and the lines get 1 and 2.
  EXPECT_EQ(item.Id, 1);
  EXPECT_EQ(item.Lines.at(0).Id, 1);
  EXPECT_EQ(item.Lines.at(1).Id, 2);
  EXPECT_EQ(Value("select KindId from fareitems where Id=1"), QVariant(2));
  EXPECT_EQ(Value("select ItemId from fareprices where Id=2"), QVariant(1)) << "the link is the master key";
  // The second line's PosB was an invalid QVariant.
  EXPECT_FALSE(Value("select PosB from fareprices where Id=2").isValid()) << "null stays null";
  EXPECT_EQ(Value("select Price from fareprices where Id=2").toDouble(), 3.5);
}

// A record over table community whose address is written by the first save only and whose
// later writes are guarded by a condition on the stored address.
struct RGuarded {
  int Id = 0;
  QString Name;
  QString Addr;
  QString Notes;
};

const TRecordDesc<RGuarded>& GuardedDesc() {
  static const TRecordDesc<RGuarded> d = [] {
    // Given only the table name, the description generates its own insert, update and delete text.
    TRecordDesc<RGuarded> d("community");
    d.Key(&RGuarded::Id);
    d.Text(&RGuarded::Name, "Name", 30);
    // Insert marks a column that only the insert writes; the update and its parameters leave it
    // out.
    d.Text(&RGuarded::Addr, "Addr", 50).Insert();
    d.Text(&RGuarded::Notes, "Notes", 50);
    // The guard is added in parentheses to the update and delete conditions; :Owner is no record
    // member, so callers pass it as an extra parameter.
    d.Guard("Addr=:Owner");
    return d;
  }();
  return d;
}

TEST(RecordDesc, GeneratedStatementsBindEveryStoredColumnOnce) {
  const TTableStatements& s = GuardedDesc().Statements();
  // Equal addresses show that the statements are generated once and cached in the description.
  EXPECT_EQ(&s, &GuardedDesc().Statements()) << "made once";
  // Generated text puts column names in brackets; every stored column appears in the insert, the
  // key included.
  for (const char* column : {"[Name]", "[Addr]", "[Notes]", "[Id]"})
    EXPECT_TRUE(s.InsertSql.contains(QString::fromLatin1(column))) << column;
  EXPECT_FALSE(s.UpdateSql.contains("[Addr]=")) << "the first save alone writes the address";
  EXPECT_TRUE(s.UpdateSql.endsWith("where [Id]=:Id and (Addr=:Owner)")) << s.UpdateSql.toStdString();
  EXPECT_TRUE(s.DeleteSql.endsWith("where [Id]=:Id and (Addr=:Owner)")) << s.DeleteSql.toStdString();

  RGuarded r{0, "n", "a", "x"};
  QStringList insert, update;
  // Params builds the insert's parameters and UpdateParams the update's; neither contains Id, and
  // only the insert list has Addr.
  for (const TDBParameter& p : GuardedDesc().Params(r)) insert << p.Name;
  for (const TDBParameter& p : GuardedDesc().UpdateParams(r)) update << p.Name;
  EXPECT_EQ(insert, QStringList({"Name", "Addr", "Notes"}));
  EXPECT_EQ(update, QStringList({"Name", "Notes"}));
}

// The guard decides: an update or delete whose condition fails touches nothing and reports false;
// the insert-only column keeps its first value through later saves.
TEST_P(RecordDescTest, GuardedWritesOnTheGeneratedStatements) {
  const TRecordDesc<RGuarded>& d = GuardedDesc();
  RGuarded r{0, QStringLiteral("金桂苑"), QStringLiteral("甲"), QStringLiteral("备注")};
  // The first save is an insert, which carries no guard, so no Owner is needed.
  ASSERT_TRUE(d.Save(r));
  ASSERT_GT(r.Id, 0);
  const QString where = QStringLiteral(" from community where Id=%1").arg(r.Id);
  EXPECT_EQ(Value("select Addr" + where).toString(), QStringLiteral("甲"));

  r.Name = QStringLiteral("新名");
  // Only the in-memory record changes; the stored address stays the inserted value.
  r.Addr = QStringLiteral("乙");
  // Owner differs from the stored Addr, so the guarded update matches no row and the save answers
  // false.
  EXPECT_FALSE(d.Save(r, {MakeParam("Owner", QStringLiteral("乙"))})) << "the guard fails";
  EXPECT_EQ(Value("select Name" + where).toString(), QStringLiteral("金桂苑"));
  EXPECT_TRUE(d.Save(r, {MakeParam("Owner", QStringLiteral("甲"))}));
  EXPECT_EQ(Value("select Name" + where).toString(), QStringLiteral("新名"));
  // The update omits the insert-only column, so the stored Addr keeps its first value even though
  // r.Addr changed.
  EXPECT_EQ(Value("select Addr" + where).toString(), QStringLiteral("甲")) << "not written by an update";

  // Delete takes the key and the guard's extra parameter; a failing guard deletes nothing.
  EXPECT_FALSE(d.Delete(r.Id, {MakeParam("Owner", QStringLiteral("乙"))}));
  EXPECT_TRUE(Value("select Id" + where).isValid());
  EXPECT_TRUE(d.Delete(r.Id, {MakeParam("Owner", QStringLiteral("甲"))}));
  EXPECT_FALSE(Value("select Id" + where).isValid());
}

}  // namespace
