/*
 * Tests the two ways a sort order is written and read. TTitleSort turns repeated clicks on column
 * titles into a sort text, cycling each column through ascending, descending and no sort while
 * keeping the order in which columns were first marked. TSortText parses such texts, and the
 * dialog's ASC/DESC form, into TSortItem lists and formats them back. TUnits, a four-row client
 * data set, checks that SetSortText orders its rows, accepts field names in any case and rejects
 * unknown fields without changing its order or text.
 */
#include <gtest/gtest.h>

#include "data/eylerror.h"
#include "data/tsorttext.h"
#include "data/ttitlesort.h"
#include "data/tylclientdataset.h"

namespace {

struct TClickCase {
  const char* Name;
  std::vector<const char*> Clicks;
  const char* Expected;
};

TEST(TitleSort, ClicksBuildTheSortText) {
  // An ascending item is written as its bare name and a descending one as 'Name DESC ' with a
  // trailing blank, and items are joined by ', ', which gives ' , ' after a descending item. A
  // third click on a column drops it, and the others keep their first-click order.
  const TClickCase cases[] = {
      {"two ascending", {"RoomNo", "UnitNo"}, "RoomNo, UnitNo"},
      {"descending then ascending", {"RoomNo", "RoomNo", "UnitNo"}, "RoomNo DESC , UnitNo"},
      {"one descending keeps the blank before the cut", {"RoomNo", "RoomNo"}, "RoomNo DESC "},
      {"three clicks return to no sort", {"RoomNo", "RoomNo", "RoomNo"}, ""},
      {"a mark keeps its place when its direction changes",
       {"RoomNo", "UnitNo", "RoomNo"},
       "RoomNo DESC , UnitNo"},
      {"a cleared mark leaves the others in order",
       {"RoomNo", "UnitNo", "Name", "UnitNo", "UnitNo"},
       "RoomNo, Name"},
  };
  // Each case starts from a fresh TTitleSort and keeps only the text returned by its last click.
  for (const TClickCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TTitleSort marks;
    QString text;
    for (const char* field : c.Clicks) text = marks.Click(QString::fromLatin1(field));
    EXPECT_EQ(text, QString::fromLatin1(c.Expected));
  }
}

TEST(TitleSort, MarksCycleAndKeepTheirPriority) {
  TTitleSort marks;
  marks.Click("UnitNo");
  marks.Click("RoomNo");
  marks.Click("RoomNo");
  EXPECT_EQ(marks.Mark("UnitNo"), TTitleSort::TMark::Ascending);
  EXPECT_EQ(marks.Mark("RoomNo"), TTitleSort::TMark::Descending);
  EXPECT_EQ(marks.Mark("Name"), TTitleSort::TMark::None);
  // Priority counts from 1 in first-click order, so UnitNo, clicked first, stays at 1 after RoomNo
  // changes direction; an unmarked column has 0.
  EXPECT_EQ(marks.Priority("UnitNo"), 1);
  EXPECT_EQ(marks.Priority("RoomNo"), 2);
  EXPECT_EQ(marks.Priority("Name"), 0);
}

struct TParseCase {
  const char* Text;
  QVector<TSortItem> Expected;
};

// The dialog's text, the title clicks' text and odd spacing all read the same way.
TEST(SortText, ParsesEveryFormOfSortText) {
  // Field names keep the case they were written in, asc and desc may be either case, blanks are
  // trimmed, and empty items between commas are dropped.
  const TParseCase cases[] = {
      {"RoomNo DESC", {{"RoomNo", true}}},
      {"RoomNo ASC,UnitNo DESC", {{"RoomNo", false}, {"UnitNo", true}}},
      {"RoomNo DESC , UnitNo", {{"RoomNo", true}, {"UnitNo", false}}},
      {"RoomNo, UnitNo", {{"RoomNo", false}, {"UnitNo", false}}},
      {"  roomno   desc  ,, ", {{"roomno", true}}},
      {"", {}},
  };
  for (const TParseCase& c : cases) {
    SCOPED_TRACE(c.Text);
    EXPECT_EQ(TSortText::Parse(QString::fromLatin1(c.Text)), c.Expected);
  }
  // Format writes ASC for ascending items as well, with no blanks around the comma.
  EXPECT_EQ(TSortText::Format({{"RoomNo", false}, {"UnitNo", true}}),
            QStringLiteral("RoomNo ASC,UnitNo DESC"));
}

class TUnits : public TYlClientDataSet {
 public:
  // Rows are posted in id order 1 to 4, which is the order Ids returns when no sort is set.
  TUnits() {
    AddField(TFieldKind::Integer, "Id", false, QString());
    AddFieldDef(TFieldKind::WideText, "RoomNo", 10, true, QStringLiteral("门牌编号"));
    AddFieldDef(TFieldKind::WideText, "UnitNo", 10, true, QStringLiteral("单元"));
    CreateDataSet();
    const struct {
      int Id;
      const char* Room;
      const char* Unit;
    } rows[] = {{1, "101", "2"}, {2, "102", "1"}, {3, "101", "1"}, {4, "103", "2"}};
    for (const auto& r : rows) {
      Append();
      FieldByName("Id").SetValue(r.Id);
      FieldByName("RoomNo").SetValue(r.Room);
      FieldByName("UnitNo").SetValue(r.Unit);
      Post();
    }
  }
  // Walks from the first row to Eof, so after each call the cursor stands past the last row.
  QList<int> Ids() {
    QList<int> out;
    for (First(); !Eof(); Next()) out << FieldByName("Id").AsInteger();
    return out;
  }
};

TEST(SortText, DataSetTakesASortTextAndRefusesUnknownFields) {
  TUnits t;
  t.SetSortText("RoomNo DESC , UnitNo");
  // RoomNo descending puts 103 (id 4) and 102 (id 2) first; the two 101 rows then go by UnitNo
  // ascending, unit 1 (id 3) before unit 2 (id 1).
  EXPECT_EQ(t.Ids(), QList<int>({4, 2, 3, 1}));
  EXPECT_EQ(t.SortText(), QStringLiteral("RoomNo DESC , UnitNo"));

  // Gone is not a field of TUnits, so the whole text is refused, including its valid RoomNo part.
  EXPECT_THROW(t.SetSortText("RoomNo, Gone DESC"), EYlError);
  EXPECT_EQ(t.Ids(), QList<int>({4, 2, 3, 1})) << "a refused text leaves the order as it was";
  EXPECT_EQ(t.SortText(), QStringLiteral("RoomNo DESC , UnitNo"));

  t.SetSortText("unitno ASC,roomno DESC");
  // Lower-case names still match the fields: unit 1 gives 102 (id 2) then 101 (id 3), and unit 2
  // gives 103 (id 4) then 101 (id 1).
  EXPECT_EQ(t.Ids(), QList<int>({2, 3, 4, 1}));
  t.SetSortText("");
  EXPECT_EQ(t.Ids(), QList<int>({1, 2, 3, 4}));
  EXPECT_EQ(t.SortText(), QString());
  // SetSort takes field indexes; 1 is RoomNo because Id was added first, and the text built from
  // it has no trailing blank, unlike TTitleSort's.
  t.SetSort({{1, true}});
  EXPECT_EQ(t.SortText(), QStringLiteral("RoomNo DESC"));
}

}  // namespace
