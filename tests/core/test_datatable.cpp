/*
 * Tests the in-memory data table behind the program's lists: field lookup, text sizing, sorting,
 * date and number display, typed parsing, grid edits, footer sums, filtering, edit states and the
 * filter object that builds a where clause. TRooms builds a four-row table that most tests share.
 * Their expected orders depend on its rows: two rooms tie at area 88.5, one date is null and one
 * name holds a quote. TRoomWhere declares three filters and adds SQL terms for two of them. The
 * last test compares the quick float text with the 'g' form over many generated values.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "data/eylerror.h"
#include "data/tcustomwhere.h"
#include "data/tfootersum.h"
#include "data/tylclientdataset.h"

namespace {

// A filter object as the register's room list declares it.
class TRoomWhere : public TCustomWhere {
 public:
  // Every AddFilter comes before Start(); the CustomWhere test expects one record in Insert state
  // after construction.
  TRoomWhere() {
    AddFilter(TFieldKind::Integer, "HouseId");
    AddFilter(TFieldKind::WideText, "Name", 20);
    AddFilter(TFieldKind::Boolean, "Empty");
    Start();
  }
  // Each non-null filter adds a term that starts with " and ", which ApplyWhere turns into " where
  // ". Only HouseId and Name add terms, so an empty result means no condition.
  QString Condition() {
    QString s;
    if (!IsNull("HouseId")) s += QStringLiteral(" and r.HouseId=%1").arg(FieldByName("HouseId").AsInteger());
    if (!IsNull("Name")) s += QStringLiteral(" and r.Name='%1'").arg(FieldByName("Name").AsString());
    return s;
  }
};

class TRooms : public TYlClientDataSet {
 public:
  TRooms() {
    AddField(TFieldKind::Integer, "Id", false, QString());
    // The declared size 10 is raised to 20, the client minimum the sizing test checks. The caption
    // becomes the column header.
    AddFieldDef(TFieldKind::WideText, "Name", 10, true, QStringLiteral("门牌编号"));
    AddField(TFieldKind::Float, "BuildArea", true, QStringLiteral("建筑面积"));
    AddField(TFieldKind::DateTime, "Indate", true, QStringLiteral("入住日期"));
    CreateDataSet();
    const struct {
      int Id;
      const char* Name;
      double Area;
      const char* Date;
    } rows[] = {{1, "101", 88.5, "2013-03-05 00:00:00"},
                {2, "102", 90, nullptr},
                {3, "201", 70.25, "2012-01-01 08:30:00"},
                {4, "O'B", 88.5, "2013-01-01"}};
    for (const auto& r : rows) {
      Append();
      FieldByName("Id").SetValue(r.Id);
      FieldByName("Name").SetValue(QString::fromUtf8(r.Name));
      FieldByName("BuildArea").SetValue(r.Area);
      // A null date is stored as an invalid QVariant. That leaves room 2 null, which the
      // null-first sort and the IsNull read rely on.
      FieldByName("Indate").SetValue(r.Date ? QVariant(QString::fromLatin1(r.Date)) : QVariant());
      Post();
    }
  }
  // Reads in the current sort and filter order and leaves the cursor at Eof, so callers must
  // Locate before reading a field again.
  QList<int> Ids() {
    QList<int> out;
    for (First(); !Eof(); Next()) out << FieldByName("Id").AsInteger();
    return out;
  }
};

TEST(DataTable, FieldLookupIsCaseInsensitiveAndUnknownNamesFail) {
  TRooms t;
  // Fields are indexed in declaration order: Id 0, Name 1, BuildArea 2.
  EXPECT_EQ(t.FieldByName("buildarea").Index(), 2);
  EXPECT_EQ(t.FieldByName("BUILDAREA").Index(), 2);
  EXPECT_THROW(t.FieldByName("NoSuch"), EYlError);
  EXPECT_EQ(t.headerData(1, Qt::Horizontal).toString(), QStringLiteral("门牌编号"));
}

TEST(DataTable, TextIsCutToTheDeclaredSizeAndClientTextsHoldTwentyToOneHundredForty) {
  TYlClientDataSet t;
  t.AddFieldDef(TFieldKind::WideText, "Short", 5, true, QString());
  t.AddFieldDef(TFieldKind::WideText, "Long", 500, true, QString());
  t.CreateDataSet();
  // The declared size is clamped to 20..140: 5 becomes 20 and 500 becomes 140.
  EXPECT_EQ(t.FieldDef(0).Size, 20);
  EXPECT_EQ(t.FieldDef(1).Size, 140);
  t.Append();
  t.FieldByName("Short").SetValue(QString(30, u'字'));
  EXPECT_EQ(t.FieldByName("Short").AsString().size(), 20);
}

struct TSortCase {
  const char* Name;
  QVector<TDataTable::TSortKey> Keys;
  QList<int> Expected;
};

TEST(DataTable, SortsTheLocalCopy) {
  // Each key is {column, descending}. Areas 88.5, 90, 70.25 and 88.5 sort ascending to ids 3, 1,
  // 4, 2, and the tie keeps storage order. Descending with name second gives 90 (2), then "101"
  // (1) before "O'B" (4), then 3. The null date of room 2 sorts first.
  const TSortCase cases[] = {
      {"area ascending, stable for ties", {{2, false}}, {3, 1, 4, 2}},
      {"area descending then name", {{2, true}, {1, false}}, {2, 1, 4, 3}},
      {"dates with a null first", {{3, false}}, {2, 3, 4, 1}},
      {"no sort: storage order", {}, {1, 2, 3, 4}},
  };
  TRooms t;
  for (const TSortCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // The same table is reused. Each SetSort replaces the previous keys, and empty keys restore
    // storage order.
    t.SetSort(c.Keys);
    EXPECT_EQ(t.Ids(), c.Expected);
  }
}

// A table filled the way a loader fills it, with the values exactly as the driver gave them.
class TLoadedTable : public TDataTable {
 public:
  using TDataTable::SetRows;
};

// Chinese names sort by pinyin; dates sort by time whether held as text (as SQLite gives them) or
// as date-times (as PostgreSQL and edits give them).
TEST(DataTable, SortsChineseByPinyinAndMixedDateValuesByTime) {
  // Field defs are added directly and rows are set without CreateDataSet, so the Indate cells keep
  // the mixed types the driver gave.
  TLoadedTable t;
  for (const auto& [name, kind] :
       {std::pair{"Id", TFieldKind::Integer}, std::pair{"Name", TFieldKind::WideText},
        std::pair{"Indate", TFieldKind::DateTime}}) {
    TFieldDef def;
    def.Name = QString::fromLatin1(name);
    def.Kind = kind;
    t.AddFieldDef(def);
  }
  QVector<QVector<QVariant>> rows{{1, QStringLiteral("张三"), QStringLiteral("2013-03-05 10:00:00")},
                                  {2, QStringLiteral("李四"), QDateTime(QDate(2013, 3, 5), QTime(9, 0))},
                                  {3, QStringLiteral("王五"), QStringLiteral("2012-12-31")},
                                  {4, QStringLiteral("阿六"), QVariant()},
                                  {5, QStringLiteral("Zhao"), QStringLiteral("2013-03-05T08:00:00")}};
  t.SetRows(std::move(rows));
  auto ids = [&t] {
    QList<int> out;
    for (t.First(); !t.Eof(); t.Next()) out << t.FieldByName("Id").AsInteger();
    return out;
  };
  // By pinyin the names read a (阿), li (李), wang (王), zhang (张), and the Latin "Zhao" follows
  // them.
  t.SetSortText("Name");
  EXPECT_EQ(ids(), QList<int>({4, 2, 3, 1, 5})) << "a, li, wang, zhang; Latin letters after Chinese";
  // Both text and date-time values compare as times: 10:00 (1), 09:00 (2) and 08:00 (5) on the
  // same day, then 2012-12-31 (3), then the null (4).
  t.SetSortText("Indate DESC");
  EXPECT_EQ(ids(), QList<int>({1, 2, 5, 3, 4})) << "nulls sort first, so last when descending";
}

// Dates kept as the database's text show as the short date when at midnight, else in full; any
// other text is read as a date first.
TEST(DataTable, DateTextsDisplayLikeDates) {
  // An impossible date such as February 30 displays as empty text, the same as text that is no
  // date at all.
  const std::pair<const char*, const char*> cases[] = {
      {"2013-03-05 00:00:00", "2013-03-05"}, {"2013-03-05 10:20:30", "2013-03-05 10:20:30"},
      {"2013-03-05", "2013-03-05"},          {"2013-03-05T08:00:00", "2013-03-05 08:00:00"},
      {"2013-02-30 00:00:00", ""},           {"not a date", ""}};
  for (const auto& [stored, shown] : cases) {
    SCOPED_TRACE(stored);
    EXPECT_EQ(TDataTable::DisplayText(QString::fromLatin1(stored), TFieldKind::DateTime),
              QString::fromLatin1(shown));
  }
}

struct TParseTextCase {
  TFieldKind Kind;
  const char* Text;
  bool Ok;
  QVariant Value;
};

TEST(DataTable, TypedTextIsReadByTheColumnKind) {
  // Integer refuses "4.2". Float trims spaces, and an empty Float is accepted as null.
  const TParseTextCase cases[] = {
      {TFieldKind::Integer, "42", true, qlonglong(42)},
      {TFieldKind::Integer, "4.2", false, {}},
      {TFieldKind::Float, " 12.5 ", true, 12.5},
      {TFieldKind::Float, "12x", false, {}},
      {TFieldKind::Float, "", true, QVariant()},
      {TFieldKind::DateTime, "2013-03-05", true, QDateTime(QDate(2013, 3, 5), QTime(0, 0))},
      {TFieldKind::DateTime, "2013-13-01", false, {}},
      {TFieldKind::Boolean, "True", true, true},
      {TFieldKind::WideText, "", true, QString()},
  };
  for (const TParseTextCase& c : cases) {
    SCOPED_TRACE(c.Text);
    QVariant v;
    EXPECT_EQ(TDataTable::ParseText(c.Kind, QString::fromLatin1(c.Text), &v), c.Ok);
    // The value is only compared when parsing succeeds. A refused text leaves nothing to check.
    if (c.Ok) {
      EXPECT_EQ(v, c.Value);
    }
  }
}

// A grid edit goes through the model: the text is read by kind and posted to the local copy.
TEST(DataTable, ModelEditsPostToTheLocalCopyAndRefuseBadText) {
  TRooms t;
  int changed = 0;
  QObject::connect(&t, &QAbstractItemModel::dataChanged, [&changed] { ++changed; });
  // Row 2 is room 3 and column 2 is BuildArea. The edit posts at once, so the state is back to
  // Browse and the cursor stays on the edited row.
  EXPECT_TRUE(t.setData(t.index(2, 2), QStringLiteral("99.5")));
  EXPECT_EQ(t.State(), TDataTable::TState::Browse);
  EXPECT_EQ(t.RecNo(), 2);
  EXPECT_DOUBLE_EQ(t.FieldByName("BuildArea").AsFloat(), 99.5);
  // Refused text leaves the value as it was and emits no dataChanged, so the count stays at 1.
  EXPECT_FALSE(t.setData(t.index(2, 2), QStringLiteral("abc")));
  EXPECT_DOUBLE_EQ(t.FieldByName("BuildArea").AsFloat(), 99.5);
  EXPECT_EQ(changed, 1);
  EXPECT_TRUE(t.flags(t.index(0, 1)) & Qt::ItemIsEditable);
}

TEST(FooterSum, SumsTheShownRowsAndFormatsByKind) {
  TRooms t;
  EXPECT_DOUBLE_EQ(TFooterSum::Sum(t, 2), 88.5 + 90 + 70.25 + 88.5);
  // Column 0 is Id, so the filter keeps rooms 3 and 4, and Sum covers only the rows shown.
  t.SetFilter([](const TDataTable& d, int row) { return d.StorageCell(row, 0).toInt() > 2; });
  EXPECT_DOUBLE_EQ(TFooterSum::Sum(t, 2), 70.25 + 88.5);
  const struct {
    double Value;
    bool Integer;
    const char* Text;
  } cases[] = {{1234.5, false, "1234.5"}, {12, false, "12"},      {-0.25, false, "-0.25"},
               {0.004, false, "0"},       {2.675, false, "2.67"}, {337, true, "337"},
               {-0.0, true, "0"},         {1e6, false, "1000000"}};
  for (const auto& c : cases) EXPECT_EQ(TFooterSum::Format(c.Value, c.Integer), QString::fromLatin1(c.Text));
}

TEST(DataTable, FilterActsOnMemoryAndAQuoteIsJustACharacter) {
  TRooms t;
  const QString typed = QStringLiteral("'");
  t.SetFilter(
      [typed](const TDataTable& d, int row) { return d.StorageCell(row, 1).toString().contains(typed); });
  EXPECT_EQ(t.Ids(), QList<int>({4}));
  // An empty filter shows every row again.
  t.SetFilter({});
  EXPECT_EQ(t.RecordCount(), 4);
}

TEST(DataTable, EditCancelAppendDeleteAndLocate) {
  TRooms t;
  ASSERT_TRUE(t.Locate("Name", "201"));
  EXPECT_EQ(t.FieldByName("Id").AsInteger(), 3);
  t.Edit();
  t.FieldByName("Name").SetValue("301");
  // Cancel restores the field value from before Edit and returns to Browse, which is why the next
  // write throws.
  t.Cancel();
  EXPECT_EQ(t.FieldByName("Name").AsString(), QStringLiteral("201"));
  EXPECT_THROW(t.FieldByName("Name").SetValue("x"), EYlError) << "writes need edit or insert state";

  t.Append();
  t.FieldByName("Id").SetValue(9);
  // Cancelling an append drops the new row, so the count stays at 4.
  t.Cancel();
  EXPECT_EQ(t.RecordCount(), 4);

  ASSERT_TRUE(t.Locate("Id", 2));
  t.Delete();
  EXPECT_EQ(t.Ids(), QList<int>({1, 3, 4}));
  EXPECT_FALSE(t.Locate("Id", 2));
  // A failed Locate leaves the rows unchanged.
  EXPECT_EQ(t.Ids(), QList<int>({1, 3, 4}));
}

TEST(DataTable, TypedReadsOfDatesAndNulls) {
  TRooms t;
  ASSERT_TRUE(t.Locate("Id", 3));
  EXPECT_EQ(t.FieldByName("Indate").AsDateTime(), QDateTime(QDate(2012, 1, 1), QTime(8, 30)));
  EXPECT_EQ(t.FieldByName("Indate").AsString(), QStringLiteral("2012-01-01 08:30:00"));
  ASSERT_TRUE(t.Locate("Id", 4));
  EXPECT_EQ(t.FieldByName("Indate").AsString(), QStringLiteral("2013-01-01"));
  ASSERT_TRUE(t.Locate("Id", 2));
  EXPECT_TRUE(t.FieldByName("Indate").IsNull());
  EXPECT_EQ(t.FieldByName("Indate").AsString(), QString());
  // Room 2's name "102" converts to a number, while room 4's "O'B" throws.
  EXPECT_DOUBLE_EQ(t.FieldByName("Name").AsFloat(), 102) << "numeric text reads as a number";
  ASSERT_TRUE(t.Locate("Id", 4));
  EXPECT_THROW(t.FieldByName("Name").AsFloat(), EYlError) << "other text does not";
}

TEST(DataTable, DisplayUpdatesResumeAfterAnError) {
  TRooms t;
  try {
    // The lock disables display updates for its lifetime, and its destructor re-enables them even
    // when the block is left by an exception.
    TControlsLock lock(t);
    EXPECT_TRUE(t.ControlsDisabled());
    throw EYlError("boom");
  } catch (const EYlError&) {
  }
  EXPECT_FALSE(t.ControlsDisabled());
}

TEST(CustomWhere, ResetMakesEveryFilterNullAndContributesNothing) {
  TRoomWhere w;
  EXPECT_EQ(w.State(), TDataTable::TState::Insert);
  w.SetValue("HouseId", 3);
  w.SetValue("Name", "101");
  EXPECT_EQ(TCustomWhere::ApplyWhere("select * from rooms r %where", w.Condition()),
            QStringLiteral("select * from rooms r  where r.HouseId=3 and r.Name='101'"));
  w.Reset();
  EXPECT_EQ(w.State(), TDataTable::TState::Insert);
  // Reset nulls the filters but keeps the single record in Insert state, ready for new values.
  EXPECT_EQ(w.RecordCount(), 1);
  EXPECT_TRUE(w.IsNull("HouseId"));
  EXPECT_TRUE(w.IsNull("Name"));
  EXPECT_EQ(TCustomWhere::ApplyWhere("select * from rooms r %where", w.Condition()),
            QStringLiteral("select * from rooms r "));
}

}  // namespace

namespace {

// Real numbers show with fifteen significant digits, trailing zeros dropped, whichever way the
// text is made: the quick way must give the very text of the 'g' form for every value.
TEST(DataTable, FloatTextIsTheFifteenDigitForm) {
  // The list includes the 'g' switch points: 1e-4 prints fixed while 9.99e-5 takes an exponent,
  // and 1e14 prints fixed while 1e15 takes one. It also covers negative zero, the smallest
  // subnormal, the largest double and sums with binary noise.
  QVector<double> values = {0.0,
                            -0.0,
                            0.1,
                            0.1 + 0.2,
                            1.0 / 3,
                            80.5,
                            -12.75,
                            1e-4,
                            9.99e-5,
                            1e-5,
                            123456789012345,
                            1e15,
                            1e14,
                            999999999999999.9,
                            1e20,
                            1e300,
                            5e-324,
                            1.7976931348623157e308,
                            2.675,
                            1250000.5,
                            0.0001234,
                            100,
                            1234567.125,
                            0.30000000000000004,
                            123456.7890123456};
  // Areas, prices and amounts as lists hold them, and values of every magnitude.
  std::uint64_t x = 88172645463325252ull;
  // The xorshift uses shifts 13, 7 and 17 with a fixed seed, so every run checks the same 200000
  // values.
  for (int i = 0; i < 200000; ++i) {
    x ^= x << 13;
    x ^= x >> 7;
    x ^= x << 17;
    // The value lies in [0, 1) in steps of one millionth.
    const double unit = double(x % 1000000) / 1000000.0;
    // Every third value is a cent amount up to 999.99. The rest are the unit scaled by a power of
    // ten from 1e-20 to 1e19.
    values << (i % 3 == 0 ? double(x % 100000) / 100.0 : unit * std::pow(10.0, double(int(x % 40) - 20)));
  }
  for (const double v : values) {
    // ASSERT stops at the first mismatch and prints the value that caused it.
    ASSERT_EQ(TDataTable::DisplayText(v, TFieldKind::Float), QString::number(v, 'g', 15)) << v;
  }
}

}  // namespace
