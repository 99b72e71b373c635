/*
 * Tests the fee-item data sets and the rules they apply. Pure tests cover the declared columns of
 * each set, the tier-price rule, the refusal rule for cycle and rate, and the row handling of
 * TFarePriceSet. The FeeFixture suite, run on each engine, then checks Open's filter by fee
 * method, and loading and saving an item together with its tiers. It also checks that a refused or
 * failing write rolls back and takes new keys back, deleting an item with its tiers, patching the
 * local list, and the fixed method and allocation-style rows.
 */
#include <gtest/gtest.h>

#include "data/eylerror.h"
#include "data/trecordset.h"
#include "feefixture.h"
#include "objs/tfareitemset.h"
#include "objs/tfarekindset.h"
#include "objs/tfarepriceset.h"
#include "objs/tsharestyleset.h"

// Readable failures: a tier as "id item [a,b] price".
void PrintTo(const RFarePrice& p, std::ostream* os) {
  *os << p.Id << " item " << p.ItemId << " [" << p.PosA.toString().toStdString() << ","
      << p.PosB.toString().toStdString() << "] " << p.Price.toString().toStdString();
}

namespace {

// Renders each field as "name kind shown|hidden caption". The result is trimmed, so a field with
// no caption reads like "Id int hidden" with no trailing space.
QStringList Columns(TDataTable& t) {
  QStringList out;
  for (int c = 0; c < t.FieldCount(); ++c) {
    const TFieldDef& f = t.FieldDef(c);
    // Any field kind other than these three is reported as "text".
    const char* kind = f.Kind == TFieldKind::Integer   ? "int"
                       : f.Kind == TFieldKind::Float   ? "real"
                       : f.Kind == TFieldKind::Boolean ? "bool"
                                                       : "text";
    out << QStringLiteral("%1 %2 %3 %4")
               .arg(f.Name, kind, f.Visible ? "shown" : "hidden", f.Caption)
               .trimmed();
  }
  return out;
}

// Builds a tier with the given bounds, price and key. ItemId keeps its default unless the caller
// sets it.
RFarePrice Tier(const QVariant& a, const QVariant& b, const QVariant& price, int id = 0) {
  RFarePrice p;
  p.Id = id;
  p.PosA = a;
  p.PosB = b;
  p.Price = price;
  return p;
}

}  // namespace

// Fails if any set adds, drops, reorders, retypes, re-hides or re-captions a column.
TEST(FareItemColumns, SetsDeclareTheirColumnsAndCaptions) {
  TFareItemSet items;
  EXPECT_EQ(Columns(items), QStringList({"Id int hidden", "Name text shown 费用名称", "KindId int hidden",
                                         "KindName text shown 收费方式", "Price real shown 单位价格",
                                         "Periods int shown 收费周期(月)",
                                         "FineRate real shown 滞纳金日比例(%)", "Notes text shown 说明"}));
  TFarekindSet kinds;
  EXPECT_EQ(Columns(kinds), QStringList({"Id int hidden", "Name text shown 收费方式", "Notes text shown 说明",
                                         "MultiPrice bool shown 区间价格"}));
  TShareStyleSet styles;
  EXPECT_EQ(Columns(styles), QStringList({"Id int hidden", "Name text shown 公摊方式"}));
  TFarePriceSet tiers;
  EXPECT_EQ(Columns(tiers), QStringList({"Id int hidden", "PosA real shown 使用量左区间",
                                         "PosB real shown 使用量右区间", "Price real shown 区间价格"}));
}

// One tier-price case: the stored tiers, the item's own price, the usage and the price TierPrice
// should return.
struct TTierCase {
  const char* Name;
  RFarePrices Tiers;
  QVariant ItemPrice;
  double Usage;
  double Expected;
};

// The first tier in the item's order whose bounds (inclusive, empty = open) hold the usage gives
// the price of the whole usage; otherwise the item's price.
TEST(TierPriceRule, FirstHoldingTierPricesTheWholeUsage) {
  // A null QVariant stands for an open bound, or for a missing price.
  const QVariant none;
  const RFarePrices steps = {Tier(0, 100, 0.5), Tier(101, 200, 0.8)};
  // Example: with tiers [0,100] and [101,200], a usage of 100.5 lies above the first and below the
  // second. No tier holds it, so the item's price 1.0 applies.
  const TTierCase cases[] = {
      {"no tiers: the item's price", {}, 1.2, 50, 1.2},
      {"no tiers and no price: 0", {}, none, 50, 0},
      {"usage on the upper bound of the first tier", steps, 1.0, 100, 0.5},
      {"usage inside the second tier", steps, 1.0, 150, 0.8},
      {"usage in the gap between tiers", steps, 1.0, 100.5, 1.0},
      {"usage above every tier", steps, 1.0, 250, 1.0},
      {"a bound shared by two tiers belongs to the first stored",
       {Tier(0, 10, 1.1), Tier(10, 20, 2.2)},
       9,
       10,
       1.1},
      {"the same tiers stored the other way round", {Tier(10, 20, 2.2), Tier(0, 10, 1.1)}, 9, 10, 2.2},
      {"overlapping tiers: the first stored that holds wins",
       {Tier(0, 100, 0.5), Tier(50, 150, 0.7)},
       9,
       75,
       0.5},
      {"overlap seen from the second only", {Tier(0, 100, 0.5), Tier(50, 150, 0.7)}, 9, 120, 0.7},
      {"an empty lower bound is open", {Tier(none, 10, 0.3)}, 9, -5, 0.3},
      {"an empty upper bound is open", {Tier(100, none, 0.9)}, 9, 1e6, 0.9},
      {"reversed bounds hold nothing", {Tier(20, 10, 0.4)}, 9, 15, 9},
      {"a tier without price charges 0", {Tier(0, 10, none)}, 9, 5, 0},
  };
  for (const TTierCase& c : cases) {
    SCOPED_TRACE(c.Name);
    RFareItem item;
    item.Price = c.ItemPrice;
    item.Prices = c.Tiers;
    // TierPrice returns a single unit price for the whole usage, not a sum across tiers.
    EXPECT_DOUBLE_EQ(TierPrice(item, c.Usage), c.Expected);
  }
}

// An item is refused when its cycle is below 1 month or its daily rate is outside 0 to 1. A null
// rate and cycles above 12 are both accepted.
TEST(FareItemRefusals, CycleBelowOneAndRateOutsideZeroToOneAreRefused) {
  struct TCase {
    const char* Name;
    int Periods;
    QVariant FineRate;
    bool Refused;
  };
  const TCase cases[] = {
      {"one month, no rate", 1, QVariant(), false},
      {"twelve months, rate 0", 12, 0.0, false},
      {"a stored cycle above 12 is kept", 24, 1.0, false},
      {"rate 0.0005 a day", 3, 0.0005, false},
      {"cycle 0", 0, 0.001, true},
      {"negative cycle", -1, 0.001, true},
      {"rate 5 would be 500 % a day", 1, 5.0, true},
      {"negative rate", 1, -0.01, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    RFareItem r;
    r.Periods = c.Periods;
    r.FineRate = c.FineRate;
    // FareItemRefusal reports a refusal as non-empty text; an empty string means accepted.
    EXPECT_EQ(!FareItemRefusal(r).isEmpty(), c.Refused);
  }
}

TEST(FarePriceSet, AsDatasKeepsOrderAndTheCurrentRow) {
  TFarePriceSet set;
  const RFarePrices tiers = {Tier(0, 10, 1.5, 7), Tier(10, 20, 2.5, 0), Tier(QVariant(), 5, 0.1, 0)};
  // After the rows are replaced, the first row is current.
  set.SetAsDatas(tiers);
  EXPECT_EQ(set.RecNo(), 0) << "the first row is current";
  set.SetRecNo(2);
  // Both new tiers have key 0, yet they come back as two rows in their original order.
  EXPECT_EQ(set.AsDatas(), tiers) << "rows first to last, two new tiers kept apart";
  EXPECT_EQ(set.RecNo(), 2) << "reading all rows leaves the current row";
  // SetAsData overwrites only row 2, the current row, and adds no row.
  set.SetAsData(Tier(5, 6, 7, 0));
  EXPECT_EQ(set.AsDatas().at(2), Tier(5, 6, 7, 0)) << "writing changes the current row only";
  EXPECT_EQ(set.RecordCount(), 3);
  // The appended row becomes current, so AsData returns it.
  set.AppendData(Tier(30, 40, 4, 0));
  EXPECT_EQ(set.AsData(), Tier(30, 40, 4, 0));
  // With no rows left, AsData returns a default tier.
  set.SetAsDatas({});
  EXPECT_TRUE(set.AsDatas().isEmpty());
  EXPECT_EQ(set.AsData(), RFarePrice());
}

class FareItemTest : public FeeFixture {};
YL_ENGINE_SUITE(FareItemTest);

TEST_P(FareItemTest, OpenFiltersByTheMeteredMethodWhateverNumberIsGiven) {
  struct TCase {
    int Filter;
    QList<int> Items;
  };
  // The filter only looks at its sign. 0 lists every item, any positive number lists the metered
  // method (kind 2, items 2 and 3), and any negative number lists the rest.
  const TCase cases[] = {{0, {1, 2, 3, 4, 5}}, {1, {2, 3}}, {5, {2, 3}}, {-1, {1, 4, 5}}, {-7, {1, 4, 5}}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Filter);
    TFareItemSet items;
    ASSERT_EQ(items.Open(c.Filter), c.Items.size()) << Msgs().LastText().toStdString();
    QList<int> keys;
    for (items.First(); !items.Eof(); items.Next()) keys << items.IdFld().AsInteger();
    EXPECT_EQ(keys, c.Items);
  }
  // The SQL is compared as exact text, double spaces included, so any change to its layout breaks
  // this test.
  EXPECT_EQ(
      TFareItemSet::SqlForFilter(5).toStdString(),
      "select m.*, k.Name as KindName from (fareitems m left join farekinds k on k.Id=m.KindId)   where "
      "m.KindId=2  order by m.Id");
  TFareItemSet items;
  items.Open(0);
  // KindName comes from the left join with farekinds.
  ASSERT_TRUE(items.Locate("Id", 2));
  EXPECT_EQ(items.KindNameFld().AsString(), QStringLiteral("计量收费"));
}

TEST_P(FareItemTest, LoadDocumentReadsTheItemWithItsTiersInKeyOrder) {
  // Stored out of key order: the tiers still come back by key, and the first of them wins.
  AddTier(3, 1, 0, 100, 0.9);
  // Tier 3 is inserted before tier 2, but LoadDocument returns the tiers in key order. Usage 75
  // lies in both [0,100] and [50,200], and tier 2, being first, prices it at 1.1.
  AddTier(2, 1, 50, 200, 1.1);
  RFareItem r;
  ASSERT_TRUE(TFareItemSet::LoadDocument(1, r));
  EXPECT_EQ(r.Name, QStringLiteral("物业管理费"));
  EXPECT_EQ(r.KindId, 3);
  EXPECT_EQ(r.KindName, QStringLiteral("按建筑面积收费"));
  EXPECT_EQ(r.Price, QVariant(1.5));
  EXPECT_EQ(r.Periods, 1);
  EXPECT_DOUBLE_EQ(r.FineRate.toDouble(), 0.001);
  ASSERT_EQ(r.Prices.size(), 2);
  RFarePrice first = Tier(50.0, 200.0, 1.1, 2);
  first.ItemId = 1;
  EXPECT_EQ(r.Prices.at(0), first);
  EXPECT_DOUBLE_EQ(TierPrice(r, 75), 1.1) << "the tier with the lower key is first";

  // A failed load leaves the record reset to a default item, not half-filled.
  RFareItem none;
  none.Name = "left over";
  EXPECT_FALSE(TFareItemSet::LoadDocument(99, none));
  EXPECT_EQ(none, RFareItem());

  RFareItem noPrice;
  ASSERT_TRUE(TFareItemSet::LoadDocument(5, noPrice));
  EXPECT_FALSE(noPrice.Price.isValid()) << "a null price stays null";
}

TEST_P(FareItemTest, SaveDocumentWritesTiersAsTheListSays) {
  RFareItem r;
  ASSERT_TRUE(TFareItemSet::LoadDocument(2, r));
  // Remove tier 7, keep 8 changed, add two new tiers in one visit.
  r.Prices.removeFirst();
  r.Prices[0].Price = 3.75;
  r.Prices.append(Tier(30, 50, 4.5));
  r.Prices.append(Tier(50, QVariant(), 6.0));
  QString msg = "old";
  ASSERT_TRUE(TFareItemSet::SaveDocument(r, &msg));
  EXPECT_TRUE(msg.isEmpty());
  // The largest stored key is 8, so the two new tiers get 9 and 10. SaveDocument writes these keys
  // back into r.
  EXPECT_EQ(r.Prices.at(1).Id, 9) << "max+1";
  EXPECT_EQ(r.Prices.at(2).Id, 10) << "consecutive new keys";
  EXPECT_EQ(Keys("fareprices"), QList<int>({8, 9, 10})) << "exactly tier 7 is gone";
  RFareItem back;
  ASSERT_TRUE(TFareItemSet::LoadDocument(2, back));
  EXPECT_EQ(back.Prices, r.Prices);
  EXPECT_FALSE(back.Prices.at(2).PosB.isValid()) << "an empty bound is stored as null";

  // Without tiers every stored tier of the item goes, and no other item's.
  AddTier(20, 3, 0, 1, 1);
  back.Prices.clear();
  ASSERT_TRUE(TFareItemSet::SaveDocument(back));
  EXPECT_EQ(Keys("fareprices"), QList<int>({20}));
}

TEST_P(FareItemTest, NewItemGetsNextKeyAndItsTiers) {
  RFareItem r;
  r.Name = QStringLiteral("热水费");
  r.KindId = 2;
  r.Price = 12;
  r.Periods = 1;
  r.Prices = {Tier(0, 5, 10), Tier(5, QVariant(), 15)};
  ASSERT_TRUE(TFareItemSet::SaveDocument(r));
  // The new item gets key 6, one above the fixture's five items, and its tiers get 9 and 10.
  EXPECT_EQ(r.Id, 6);
  EXPECT_EQ(Keys("fareprices", "ItemId=6"), QList<int>({9, 10}));
  RFareItem back;
  ASSERT_TRUE(TFareItemSet::LoadDocument(6, back));
  EXPECT_EQ(back.Name, r.Name);
  EXPECT_FALSE(back.FineRate.isValid()) << "no rate typed: stored as null";
  EXPECT_EQ(back.Prices, r.Prices);
}

TEST_P(FareItemTest, RefusedSaveRestoresKeysAndWritesNothing) {
  // An update of an item another workstation deleted meanwhile finds no row.
  RFareItem r;
  ASSERT_TRUE(TFareItemSet::LoadDocument(2, r));
  r.Prices.append(Tier(30, 40, 5));
  // Deleting the row behind the loaded item makes the later update find no row.
  Db().Execute("delete from fareitems where Id=2");
  QString msg;
  EXPECT_FALSE(TFareItemSet::SaveDocument(r, &msg));
  EXPECT_EQ(msg, QStringLiteral("主表update未返回正确标识,未知原因."));
  // The failed save resets the key it had given the appended tier back to 0.
  EXPECT_EQ(r.Prices.at(2).Id, 0) << "the new tier's key is taken back";
  EXPECT_EQ(Keys("fareprices"), QList<int>({7, 8})) << "rolled back";

  // A refused cycle or rate raises before anything is written; the keys stay as they were.
  RFareItem bad;
  bad.Name = "x";
  bad.Periods = 0;
  bad.Prices = {Tier(0, 1, 1)};
  // Both refusals raise EYlError, so no key is assigned and nothing reaches the tables.
  EXPECT_THROW(TFareItemSet::SaveDocument(bad), EYlError);
  bad.Periods = 1;
  bad.FineRate = 5;
  EXPECT_THROW(TFareItemSet::SaveDocument(bad), EYlError);
  EXPECT_EQ(bad.Id, 0);
  EXPECT_EQ(bad.Prices.at(0).Id, 0);
  // Item 2 is missing here because of the direct delete above, not because of the refused saves.
  EXPECT_EQ(Keys("fareitems"), QList<int>({1, 3, 4, 5}));
}

TEST_P(FareItemTest, DeleteRemovesItemAndTiersInOneTransaction) {
  EXPECT_TRUE(TFareItemSet::DeleteRecord(2));
  EXPECT_EQ(Keys("fareitems"), QList<int>({1, 3, 4, 5}));
  EXPECT_TRUE(Keys("fareprices").isEmpty());
  // Deleting item 2 leaves its meters in place, still pointing at the deleted key.
  EXPECT_EQ(Keys("meters", "ItemId=2").size(), 5) << "meters keep the dangling key";
  // A second delete of the same item finds nothing to delete and returns false.
  EXPECT_FALSE(TFareItemSet::DeleteRecord(2));

  // When the item's delete fails, its tiers' delete is rolled back with it.
  AddTier(9, 3, 0, 1, 1);
  // From here on, every delete on fareitems fails.
  RefuseDeletes("fareitems");
  EXPECT_THROW(TFareItemSet::DeleteRecord(3), EYlError);
  // Tier 9 survives because the tier delete ran in the same transaction as the failed item delete.
  EXPECT_EQ(Keys("fareprices"), QList<int>({9}));
}

TEST_P(FareItemTest, ListSavesAndDeletesPatchTheLocalCopy) {
  TFareItemSet list;
  ASSERT_EQ(list.Open(0), 5);
  RFareItem r = list.AsData();  // row 1 with its tiers
  EXPECT_EQ(r.Id, 1);
  r.Name = QStringLiteral("物业服务费");
  // Saving an existing item updates its row in the open list and does not add one.
  ASSERT_TRUE(list.SaveToList(r));
  EXPECT_EQ(list.RecordCount(), 5);
  ASSERT_TRUE(list.Locate("Id", 1));
  EXPECT_EQ(list.NameFld().AsString(), r.Name);

  RFareItem n;
  n.Name = QStringLiteral("装修押金");
  n.KindId = 5;
  n.KindName = QStringLiteral("逐户定价收费");
  n.Periods = 1;
  // A new item gets key 6 and is added to the list as the current row, with the KindName given
  // here.
  ASSERT_TRUE(list.SaveToList(n));
  EXPECT_EQ(list.RecordCount(), 6);
  EXPECT_EQ(list.LoadRecord().Id, 6);
  EXPECT_EQ(list.KindNameFld().AsString(), n.KindName);

  // Cancel answers the delete confirmation, so the row stays; Ok then deletes it from both the
  // list and the table.
  Msgs().Script({IMessageService::TAnswer::Cancel});
  EXPECT_FALSE(list.DeleteCurrentRecord());
  EXPECT_EQ(Msgs().LastText(), QStringLiteral("\r\n确定要删除记录吗?\t"));
  EXPECT_EQ(list.RecordCount(), 6);
  Msgs().Script({IMessageService::TAnswer::Ok});
  EXPECT_TRUE(list.DeleteCurrentRecord());
  EXPECT_EQ(list.RecordCount(), 5);
  EXPECT_EQ(Keys("fareitems"), QList<int>({1, 2, 3, 4, 5}));
}

TEST_P(FareItemTest, MethodsAndAllocationStylesReadTheirFixedRows) {
  TFarekindSet kinds;
  ASSERT_EQ(kinds.Open(), 5);
  ASSERT_TRUE(kinds.Locate("Id", 2));
  const RFarekind metered = kinds.AsData();
  EXPECT_EQ(metered.Id, 2);
  // Only the metered method, kind 2, takes range prices.
  EXPECT_TRUE(metered.MultiPrice);
  ASSERT_TRUE(kinds.Locate("Id", 3));
  EXPECT_FALSE(kinds.AsData().MultiPrice);
  TShareStyleSet styles;
  ASSERT_EQ(styles.Open(), 3);
  // With three styles open, the current row is the one with Id 1.
  EXPECT_EQ(styles.AsData().Id, 1);
}
