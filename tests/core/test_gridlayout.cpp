/*
 * Tests TGridLayout on a grid's column list and on its stored layout text. Apply takes
 * TLayoutColumn entries (field name, visibility, width), as a grid builds them from its data set,
 * and rewrites them in place from lines such as Field=True80 or Field=False120. Text writes such
 * lines back, one per column. Save and Load keep one text per numeric key in the database, run on
 * each engine by the engine suite. Describe turns a column list into one short string, so each
 * case compares against a single expected line.
 */
#include <gtest/gtest.h>

#include "data/trecordset.h"
#include "enginefixture.h"
#include "office/tgridlayout.h"

namespace {

// Each column becomes its name, + for visible or - for hidden, its width and a space, e.g.
// RoomNo+75 UnitNo+64 Name+100.
std::string Describe(const QVector<TLayoutColumn>& columns) {
  QString s;
  for (const TLayoutColumn& c : columns)
    s += c.FieldName + (c.Visible ? QStringLiteral("+") : QStringLiteral("-")) + QString::number(c.Width) +
         u' ';
  return s.trimmed().toStdString();
}

struct TApplyCase {
  const char* Name;
  bool StartHidden;  // the compact grid hides every column before a non-empty text
  const char* Text;
  const char* Expected;  // field, + visible / - hidden, width; in column order
};

// Columns as a grid rebuilds them from its data set before a layout text is applied.
TEST(GridLayout, AppliesLayoutTexts) {
  // Every case starts from RoomNo+75 UnitNo+64 Name+100 and states the columns expected after
  // Apply.
  const TApplyCase cases[] = {
      {"empty text changes nothing", false, "", "RoomNo+75 UnitNo+64 Name+100"},
      {"a column without a line stays as it is; lines give the order", false,
       "RoomNo=True80\r\nName=True90\r\n", "RoomNo+80 Name+90 UnitNo+64"},
      {"False120 hides the column and sets its width", false, "RoomNo=False120\r\n",
       "RoomNo-120 UnitNo+64 Name+100"},
      {"true80 sets the width but only True with a capital T shows the column", false, "RoomNo=true80\r\n",
       "RoomNo-80 UnitNo+64 Name+100"},
      {"names match ignoring case for values, but not for moving", false, "Name=True90\r\nroomno=TRUE60\r\n",
       "Name+90 RoomNo-60 UnitNo+64"},
      {"a field the data set no longer has changes nothing but keeps its line's place", false,
       "Gone=True50\r\nRoomNo=True70\r\n", "UnitNo+64 RoomNo+70 Name+100"},
      {"more lines than columns: a line beyond the last column stops the reordering", false,
       "A=True1\r\nB=True2\r\nName=True10\r\nUnitNo=True20\r\nRoomNo=True30\r\n",
       "RoomNo+30 UnitNo+20 Name+10"},
      {"more lines than columns: unknown names beyond the end are passed over", false,
       "Name=True10\r\nRoomNo=True30\r\nUnitNo=False20\r\nOld1=True5\r\nOld2=True5\r\n",
       "Name+10 RoomNo+30 UnitNo-20"},
      {"a junk width ends the application there: earlier values stay, no reordering", false,
       "Name=True90\r\nUnitNo=Falsex1\r\nRoomNo=True55\r\n", "RoomNo+55 UnitNo-64 Name+100"},
      {"an empty value is no width either", false, "UnitNo=\r\nRoomNo=True10\r\n",
       "RoomNo+10 UnitNo-64 Name+100"},
      {"lines may end in LF only and the last line break may be missing", false,
       "UnitNo=False33\nName=True44", "UnitNo-33 RoomNo+75 Name+44"},
      {"compact grid: a column missing from the text stays hidden", true, "UnitNo=True50\r\n",
       "UnitNo+50 RoomNo-75 Name-100"},
  };
  for (const TApplyCase& c : cases) {
    SCOPED_TRACE(c.Name);
    QVector<TLayoutColumn> columns{{"RoomNo", true, 75}, {"UnitNo", true, 64}, {"Name", true, 100}};
    // *c.Text is false for an empty text, so the compact-grid case with no text keeps its columns
    // visible.
    if (c.StartHidden && *c.Text)
      for (TLayoutColumn& col : columns) col.Visible = false;
    TGridLayout::Apply(columns, QString::fromUtf8(c.Text));
    EXPECT_EQ(Describe(columns), c.Expected);
  }
}

TEST(GridLayout, TextHasOneLinePerColumnAndReadsBackToTheSameColumns) {
  const QVector<TLayoutColumn> saved{{"Name", true, 90}, {"RoomNo", false, 64}, {"UnitNo", true, 75}};
  const QString text = TGridLayout::Text(saved);
  // Each column is written as name, =, True or False, width and CRLF, with a line break after the
  // last one too.
  EXPECT_EQ(text, QStringLiteral("Name=True90\r\nRoomNo=False64\r\nUnitNo=True75\r\n"));
  // Fresh columns come in another order with width 0. Apply must restore saved's order, visibility
  // and widths exactly.
  QVector<TLayoutColumn> fresh{{"RoomNo", true, 0}, {"UnitNo", true, 0}, {"Name", true, 0}};
  TGridLayout::Apply(fresh, text);
  EXPECT_EQ(fresh, saved);
}

// Runs the Save and Load tests once per engine through YL_ENGINE_SUITE.
class GridLayoutStore : public TEngineTest {};
YL_ENGINE_SUITE(GridLayoutStore);

// No row gives the empty text; the first save inserts, the next one updates the same row.
TEST_P(GridLayoutStore, SaveCreatesTheRowThenUpdatesIt) {
  // found starts true, so the check shows that Load sets it to false when no row exists.
  bool found = true;
  EXPECT_EQ(TGridLayout::Load(1018, &found), QString());
  EXPECT_FALSE(found);

  EXPECT_TRUE(TGridLayout::Save(1018, QStringLiteral("RoomNo=True75\r\n")));
  // A second key is saved in between, and the update of 1018 below must leave it alone.
  EXPECT_TRUE(TGridLayout::Save(1017, QStringLiteral("Name=False10\r\n")));
  EXPECT_EQ(TGridLayout::Load(1018, &found), QStringLiteral("RoomNo=True75\r\n"));
  EXPECT_TRUE(found);

  EXPECT_TRUE(TGridLayout::Save(1018, QStringLiteral("RoomNo=False80\r\nName=True9\r\n")));
  EXPECT_EQ(TGridLayout::Load(1018), QStringLiteral("RoomNo=False80\r\nName=True9\r\n"));
  EXPECT_EQ(TGridLayout::Load(1017), QStringLiteral("Name=False10\r\n")) << "other keys are left alone";
  // Only one row for key 1018 after two saves, so the second save updated rather than inserted.
  ASSERT_EQ(SharedRecordSet().Open("select count(*) from syscols where F02=1018"), 1);
  EXPECT_EQ(SharedRecordSet().Fields(0).AsInteger(), 1);
  EXPECT_TRUE(Msgs().Shown().isEmpty());
}

}  // namespace
