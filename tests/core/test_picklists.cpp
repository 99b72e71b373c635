/*
 * Checks the comma text that pick lists are stored in, and the pick-list rows of the options table
 * on each engine. JoinCommaText is compared with expected texts and read back through
 * SplitCommaText, while stored texts that writing never produces are checked by splitting alone.
 * TPickListSet is exercised from an emptied options table: reading a missing list, inserting on
 * the first write and updating after it, a null list, growing the set of lists by count, and the
 * title of each used key.
 */
#include <gtest/gtest.h>

#include "data/commatext.h"
#include "enginefixture.h"
#include "office/tpicklistset.h"

namespace {

struct TJoinCase {
  const char* Name;
  QStringList Items;
  const char* Text;
};

TEST(CommaText, WritesItemsAsTheStoredFormExpects) {
  // An item is quoted when it holds a blank, comma, quote or control character. A lone empty item
  // is quoted so that it reads back as one item rather than none, while empty items among others
  // stay bare.
  const TJoinCase cases[] = {
      {"plain items", {"南", "北", "东西"}, "南,北,东西"},
      {"blank inside an item is quoted", {"两室 一厅", "南"}, "\"两室 一厅\",南"},
      {"comma inside an item", {"a,b"}, "\"a,b\""},
      {"quotes are doubled", {"5\"门", "x"}, "\"5\"\"门\",x"},
      {"tab is a control character", {"a\tb"}, "\"a\tb\""},
      {"one empty item", {""}, "\"\""},
      {"empty items among others", {"a", "", "b"}, "a,,b"},
      {"trailing empty item", {"a", ""}, "a,"},
      {"no items", {}, ""},
  };
  for (const TJoinCase& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(JoinCommaText(c.Items).toStdString(), std::string(c.Text));
    EXPECT_EQ(SplitCommaText(QString::fromUtf8(c.Text)), c.Items) << "reads back as written";
  }
}

struct TSplitCase {
  const char* Name;
  const char* Text;
  QStringList Items;
};

TEST(CommaText, ReadsStoredTextsTheWayTheyWereMeant) {
  // These texts need not come from JoinCommaText, so each is only split. Unquoted blanks separate
  // items here, which is why joining quotes them.
  const TSplitCase cases[] = {
      {"never written", "", {}},
      {"blanks only", "   ", {}},
      {"unquoted blank splits", "两室 一厅", {"两室", "一厅"}},
      {"blanks around items are skipped", "  a ,  b  ", {"a", "b"}},
      {"trailing comma adds one empty item", "a,b,", {"a", "b", ""}},
      {"trailing comma and blanks add nothing", "a, ", {"a"}},
      {"lone comma", ",", {"", ""}},
      {"line breaks separate", "a\r\nb", {"a", "b"}},
      {"quoted with doubled quotes", "\"say \"\"hi\"\"\",x", {"say \"hi\"", "x"}},
      {"text after a closing quote is another item", "\"ab\"cd", {"ab", "cd"}},
      {"unterminated quote takes the rest", "a,\"b c", {"a", "b c"}},
  };
  for (const TSplitCase& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(SplitCommaText(QString::fromUtf8(c.Text)), c.Items);
  }
}

class PickListTest : public TEngineTest {
 protected:
  // A new database holds the payment methods; these tests start from no lists at all.
  void SetUp() override {
    TEngineTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    Db().Execute("delete from options");
  }
  // Reads the Label of the row with that key; the integer key is put into the SQL text.
  QString Label(int key) {
    TRecordSet rs;
    rs.Open(QStringLiteral("select [Label] from options where [Key]=%1").arg(key));
    return rs.Fields(0).AsString();
  }
};
YL_ENGINE_SUITE(PickListTest);

TEST_P(PickListTest, NeverWrittenReadsEmptyFirstWriteInsertsLaterWritesUpdate) {
  QString text = "stale";
  // The text is prefilled so the test can see that a missing row clears it as well as answering
  // false.
  EXPECT_FALSE(TPickListSet::ReadList(TPickListSet::Roomtype, text));
  EXPECT_TRUE(text.isEmpty());
  EXPECT_TRUE(TPickListSet::ReadItems(TPickListSet::Roomtype).isEmpty());

  ASSERT_TRUE(TPickListSet::WriteItems(TPickListSet::Roomtype, {"两室 一厅", "三室两厅"}));
  EXPECT_EQ(Label(TPickListSet::Roomtype), " ") << "the first write inserts the row with label blank";
  ASSERT_TRUE(TPickListSet::ReadList(TPickListSet::Roomtype, text));
  EXPECT_EQ(text, "\"两室 一厅\",三室两厅");
  EXPECT_EQ(TPickListSet::ReadItems(TPickListSet::Roomtype), QStringList({"两室 一厅", "三室两厅"}));

  // WriteList stores the text as given, without quoting it.
  ASSERT_TRUE(TPickListSet::WriteList(TPickListSet::Roomtype, "两室 一厅"));
  EXPECT_EQ(TPickListSet::ReadItems(TPickListSet::Roomtype), QStringList({"两室", "一厅"}))
      << "the same text without quotes reads as two items";

  TPickListSet lists;
  EXPECT_EQ(lists.Count(), 1) << "updated, not inserted again";
  // No message was shown to the user along the way.
  EXPECT_TRUE(Msgs().Shown().isEmpty());
}

TEST_P(PickListTest, NullListReadsAsEmptyText) {
  Db().Execute("insert into options([Key], List) values (:Key, :List)",
               {MakeParam("Key", 3), MakeParam("List", QVariant())});
  // A row with a null list answers true, unlike a missing row, yet its text reads as empty.
  QString text = "stale";
  EXPECT_TRUE(TPickListSet::ReadList(3, text)) << "a row came back";
  EXPECT_TRUE(text.isEmpty());
}

TEST_P(PickListTest, SettingTheCountAddsRowsAfterTheHighestKey) {
  TPickListSet::WriteItems(4, {"一次性付款"});
  TPickListSet lists;
  EXPECT_EQ(lists.Count(), 1);
  // New lists take the keys after the highest one, here 5 and 6 after 4.
  lists.SetCount(3);
  EXPECT_EQ(lists.Count(), 3);
  lists.Open(true);
  QList<int> keys;
  for (lists.First(); !lists.Eof(); lists.Next()) keys << lists.FieldByName("Key").AsInteger();
  EXPECT_EQ(keys, QList<int>({4, 5, 6}));
  lists.SetCount(2);
  EXPECT_EQ(lists.Count(), 3) << "never removes lists";
}

TEST(PickListTitles, TitlesOfTheUsedLists) {
  EXPECT_EQ(TPickListSet::Title(0), QStringLiteral("房屋结构"));
  EXPECT_EQ(TPickListSet::Title(1), QStringLiteral("房间户型"));
  EXPECT_EQ(TPickListSet::Title(2), QStringLiteral("房屋朝向"));
  EXPECT_EQ(TPickListSet::Title(3), QStringLiteral("入住类型"));
  EXPECT_EQ(TPickListSet::Title(4), QStringLiteral("付款方式"));
  EXPECT_EQ(TPickListSet::Title(8), QStringLiteral("员工"));
  EXPECT_EQ(TPickListSet::Title(5), QStringLiteral("收款方式"));
  EXPECT_TRUE(TPickListSet::Title(6).isEmpty());
}

}  // namespace
