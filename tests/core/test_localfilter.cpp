/*
 * Tests TLocalFilter on an in-memory client dataset with no database. TResidents builds four rows
 * that mix quotes, a percent sign, a null phone and different letter case. QuickSearch filters by
 * typed text across the text columns, and FieldContains filters on one named field and replaces
 * any quick search in place. A dataset with no text columns has filtering switched off.
 */
#include <gtest/gtest.h>

#include "data/eylerror.h"
#include "data/tlocalfilter.h"
#include "data/tylclientdataset.h"

namespace {

class TResidents : public TYlClientDataSet {
 public:
  TResidents() {
    AddField(TFieldKind::Integer, "Id", false, QString());
    // Name is shown and Tel is hidden; the hidden Tel column is still searched, which is why "1"
    // also matches rows 1, 2 and 4.
    AddFieldDef(TFieldKind::WideText, "Name", 20, true, QStringLiteral("姓名"));
    AddFieldDef(TFieldKind::Text, "Tel", 20, false, QStringLiteral("电话"));
    AddField(TFieldKind::Memo, "Memos", true, QStringLiteral("备注"));
    CreateDataSet();
    const struct {
      int Id;
      const char* Name;
      const char* Tel;
      const char* Memos;
    } rows[] = {{1, "O'Brien", "555-0101", "o'clock"},
                {2, "张三", "100%", "'"},
                {3, "李四's", nullptr, ""},
                {4, "obrien", "12", "x"}};
    for (const auto& r : rows) {
      Append();
      FieldByName("Id").SetValue(r.Id);
      FieldByName("Name").SetValue(QString::fromUtf8(r.Name));
      // Row 3 gets a null phone, so the search must cope with a missing value.
      FieldByName("Tel").SetValue(r.Tel ? QVariant(QString::fromUtf8(r.Tel)) : QVariant());
      FieldByName("Memos").SetValue(QString::fromUtf8(r.Memos));
      Post();
    }
  }
  QList<int> Ids() {
    QList<int> out;
    for (First(); !Eof(); Next()) out << FieldByName("Id").AsInteger();
    return out;
  }
};

struct TSearchCase {
  const char* Text;
  QList<int> Expected;
};

// The quick search looks in every text column, hidden ones included, but not in memos or numbers;
// a quote or a percent sign is just a character to look for.
TEST(LocalFilter, QuickSearchFindsTheTypedTextInAnyTextColumn) {
  // "'" matches rows 1 and 3 by name but not row 2, whose only quote is in a memo. "OBRIEN" finds
  // only "obrien", so case is ignored. "_" matches nothing, so it is no wildcard.
  const TSearchCase cases[] = {
      {"'", {1, 3}}, {"o'b", {1}},    {"%", {2}},       {"_", {}},
      {"张", {2}},   {"OBRIEN", {4}}, {"1", {1, 2, 4}}, {"", {1, 2, 3, 4}},
  };
  TResidents t;
  for (const TSearchCase& c : cases) {
    SCOPED_TRACE(c.Text);
    TLocalFilter::QuickSearch(t, QString::fromUtf8(c.Text));
    EXPECT_EQ(t.Ids(), c.Expected);
    // Filtering is on exactly when the typed text is not empty.
    EXPECT_EQ(t.Filtered(), *c.Text != 0);
  }
}

TEST(LocalFilter, FilterDialogLooksInTheChosenFieldAndReplacesTheQuickSearch) {
  TResidents t;
  TLocalFilter::QuickSearch(t, "张");
  // The earlier quick search for 张 does not narrow this result; the field filter replaces it.
  TLocalFilter::FieldContains(t, "Name", "'");
  EXPECT_EQ(t.Ids(), QList<int>({1, 3}));
  // The field name is matched regardless of case, and memo fields can be searched this way:
  // "o'clock" and a lone quote give rows 1 and 2.
  TLocalFilter::FieldContains(t, "memos", "'");
  EXPECT_EQ(t.Ids(), QList<int>({1, 2}));
  TLocalFilter::FieldContains(t, "Name", "");
  EXPECT_EQ(t.Ids(), QList<int>({1, 2, 3, 4}));
  // An unknown field name raises EYlError instead of being ignored.
  EXPECT_THROW(TLocalFilter::FieldContains(t, "Gone", "x"), EYlError);
}

TEST(LocalFilter, QuickSearchWithoutTextColumnsSwitchesFilteringOff) {
  TYlClientDataSet t;
  t.AddField(TFieldKind::Integer, "Id", true, QString());
  t.AddField(TFieldKind::Float, "Fund", true, QString());
  t.CreateDataSet();
  for (int i = 1; i <= 3; ++i) {
    t.Append();
    t.FieldByName("Id").SetValue(i);
    t.Post();
  }
  TLocalFilter::QuickSearch(t, "1");
  EXPECT_FALSE(t.Filtered());
  // Integer and float columns only, so the search has nothing to look in and every row stays
  // visible.
  EXPECT_EQ(t.RecordCount(), 3);
}

}  // namespace
