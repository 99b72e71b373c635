/*
 * Checks how TDesktop stores and places the desktop icon of each action. ReadPosition turns an
 * "x,y" text into a position, and falls back to 10,10 when the text can't be read. FromText and
 * ToText convert between the stored text and a list that follows the given action order. Arranged
 * lays out positions that don't collide. The engine suite then saves and loads these lists per
 * operator login.
 */
#include <gtest/gtest.h>

#include "enginefixture.h"
#include "office/tdesktop.h"
#include "office/toperator.h"

namespace {

// The action order that FromText and Load return items in, whatever order the stored text uses.
const QStringList Names = {"RoomInfoAction1", "FareBillAction1", "ReceiptAction1"};

TEST(Desktop, ReadingStoredValues) {
  struct TCase {
    const char* Value;
    int X;
    int Y;
  };
  // Only "0,0" counts as unset, so "0,5" and "5,0" are kept as they are. Surrounding spaces are
  // trimmed and negative values pass. A value too large for an int, a third part or a missing
  // number gives 10,10.
  const TCase cases[] = {
      {"120,240", 120, 240}, {"0,0", 10, 10},
      {"", 10, 10},          {"0,5", 0, 5},
      {"5,0", 5, 0},         {"abc", 10, 10},
      {"1,abc", 10, 10},     {"x,7", 10, 10},
      {"15", 10, 10},        {",", 10, 10},
      {" 30 , 40 ", 30, 40}, {"-20,15", -20, 15},
      {"1,2,3", 10, 10},     {"99999999999,1", 10, 10},
  };
  for (const TCase& c : cases) {
    // Starting at -1 shows that ReadPosition writes both outputs in every case, even when it falls
    // back to the default.
    int x = -1;
    int y = -1;
    TDesktop::ReadPosition(QString::fromLatin1(c.Value), &x, &y);
    EXPECT_EQ(x, c.X) << c.Value;
    EXPECT_EQ(y, c.Y) << c.Value;
  }
}

TEST(Desktop, TextInActionOrderWithDefaults) {
  // The unknown action, the line without "=" and the "0,0" entry are all dropped or defaulted.
  // Items come back in Names order, so ReceiptAction1 lands at index 2.
  const RListItems items = TDesktop::FromText(
      Names, "ReceiptAction1=300,40\r\nUnknownAction1=5,5\r\nFareBillAction1=0,0\r\nbroken line");
  ASSERT_EQ(items.size(), 3);
  EXPECT_EQ(items[0].Name, QStringLiteral("RoomInfoAction1"));
  EXPECT_EQ(items[0].X, 10);
  EXPECT_EQ(items[1].X, 10);
  EXPECT_EQ(items[1].Y, 10);
  EXPECT_EQ(items[2].X, 300);
  EXPECT_EQ(items[2].Y, 40);
  EXPECT_EQ(TDesktop::ToText(items),
            QStringLiteral("RoomInfoAction1=10,10\r\nFareBillAction1=10,10\r\nReceiptAction1=300,40"));
  // Reading back the text that ToText wrote gives the same positions.
  EXPECT_EQ(TDesktop::FromText(Names, TDesktop::ToText(items)).at(2).X, 300);
}

TEST(Desktop, ArrangedKeepsEveryIconApart) {
  QStringList all = {"FareBillAction1",         "FareQueryAction1",     "MeterposEditAction1",
                     "MeterpoShareEditAction1", "MeterposQueryAction1", "MeterpoShareListAction1",
                     "ReceiptAction1",          "ReceiptListAction1",   "FareNoticeAction1",
                     "FareTotalAction1",        "RecTotalAction1",      "RoomInfoAction1"};
  // All twelve actions start unplaced, from empty text, and are arranged with a second argument of
  // 100.
  const RListItems items = TDesktop::Arranged(TDesktop::FromText(all, {}), 100);
  QSet<QPair<int, int>> seen;
  for (const RListItem& i : items) {
    EXPECT_GE(i.X, 10);
    EXPECT_GE(i.Y, 10);
    seen.insert({i.X, i.Y});
  }
  // A duplicate position would collapse in the set, so equal sizes mean no two icons share a spot.
  EXPECT_EQ(seen.size(), items.size());
  EXPECT_EQ(items[0].X, 10);
  EXPECT_EQ(items[0].Y, 10);
}

class DesktopTest : public TEngineTest {};
YL_ENGINE_SUITE(DesktopTest);

TEST_P(DesktopTest, StoredPerOperator) {
  // Only operator li is inserted here; "sa" is used below without an insert of its own.
  Db().Execute("insert into operator(LoginId,Name)values('li','李')");
  // Nothing stored yet: the tidy arrangement, not every icon on one spot.
  const RListItems empty = TDesktop::Load(Names, "li");
  // Load for an operator with nothing stored is compared item by item with this default
  // arrangement.
  const RListItems arranged = TDesktop::Arranged(TDesktop::FromText(Names, {}));
  for (int i = 0; i < empty.size(); ++i) {
    EXPECT_EQ(empty[i].X, arranged[i].X);
    EXPECT_EQ(empty[i].Y, arranged[i].Y);
  }
  RListItems moved = empty;
  moved[1].X = 222;
  moved[1].Y = 111;
  TDesktop::Save(moved, "li");
  EXPECT_EQ(TDesktop::Load(Names, "li").at(1).X, 222);
  // FareBillAction1 at index 1 keeps 10,10 for sa, so li's save stayed under li.
  EXPECT_EQ(TDesktop::Load(Names, "sa").at(1).X, 10) << "another operator's desktop is untouched";

  // A new database gives sa an arranged desktop: no two business icons on the same spot.
  const RListItems sa = TDesktop::Load({"FareBillAction1", "FareQueryAction1", "RecTotalAction1"}, "sa");
  EXPECT_NE(sa[0].X, sa[1].X);
  EXPECT_NE(sa[0].Y, sa[2].Y);
}

}  // namespace
