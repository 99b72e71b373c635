#include <gtest/gtest.h>

#include <cmath>
#include <iterator>

#include "data/tmoney.h"
#include "data/trecordset.h"
#include "enginefixture.h"
#include "maint/tdemodice.h"

namespace {

struct TMoneyCase {
  double Value;
  const char* Text;
  qint64 Cents;
};

// Half away from zero on the decimal value: the ".xx5" cases sit just below the half as doubles
// (1.005 is 1.00499999999999989...), so a rounding of the binary value gets them wrong.
const TMoneyCase MoneyCases[] = {
    {1.005, "1.01", 101},     {2.675, "2.68", 268},    {-1.005, "-1.01", -101},
    {-2.675, "-2.68", -268},  {0.125, "0.13", 13},     {1.004, "1.00", 100},
    {1.0049999, "1.00", 100}, {0.1 + 0.2, "0.30", 30}, {1234567.895, "1234567.90", 123456790},
    {0.0, "0.00", 0},         {-0.004, "0.00", 0},     {99.995, "100.00", 10000},
    {106.2, "106.20", 10620}, {1e-9, "0.00", 0},
};

// Amounts in Chinese capitals as receipts write them: "整" where there are no cents, one 零 for a
// run of zeros inside the number, none for zeros closing a group of four before the next group.
TEST(MoneyTest, ChineseCapitals) {
  const struct {
    double Value;
    const char* Text;
  } cases[] = {
      {0, "零元整"},
      {0.05, "伍分"},
      {10, "壹拾元整"},
      {10.5, "壹拾元伍角整"},
      {100.07, "壹佰元零柒分"},
      {1001, "壹仟零壹元整"},
      {1000000.01, "壹佰万元零壹分"},
      {12345678.9, "壹仟贰佰叁拾肆万伍仟陆佰柒拾捌元玖角整"},
      {0.5, "伍角整"},
      {1.23, "壹元贰角叁分"},
      {15, "壹拾伍元整"},
      {101000, "壹拾万壹仟元整"},
      {100100, "壹拾万零壹佰元整"},
      {10000001, "壹仟万零壹元整"},
      {100000000, "壹亿元整"},
      {100010000, "壹亿零壹万元整"},
      {100000100, "壹亿零壹佰元整"},
      {230.4, "贰佰叁拾元肆角整"},
      {1.005, "壹元零壹分"},  // rounded to the cent first, like every amount
      {-35.5, "负叁拾伍元伍角整"},
      {999999999999.99, "玖仟玖佰玖拾玖亿玖仟玖佰玖拾玖万玖仟玖佰玖拾玖元玖角玖分"},
      {1e12, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text);
    EXPECT_EQ(MoneyCapitals(c.Value), QString::fromUtf8(c.Text));
  }
}

TEST(MoneyTest, RoundsHalfAwayFromZeroOnTheDecimalValue) {
  for (const TMoneyCase& c : MoneyCases) {
    SCOPED_TRACE(c.Text);
    EXPECT_EQ(MoneyText(c.Value).toStdString(), c.Text);
    EXPECT_EQ(MoneyCents(c.Value), c.Cents);
    EXPECT_EQ(RoundMoney(c.Value), QString::fromLatin1(c.Text).toDouble()) << "the double nearest the text";
  }
  EXPECT_FALSE(std::signbit(RoundMoney(-0.004))) << "no negative zero on screen";
  EXPECT_EQ(RoundMoney(RoundMoney(2.675)), RoundMoney(2.675)) << "rounding twice changes nothing";
}

// Price times quantity in cents, on the decimal product of the two typed values.
TEST(MoneyTest, ProductRoundsTheDecimalProduct) {
  const struct {
    double A, B;
    double Cents;
  } cases[] = {
      {1.15, 70.3, 80.85},                       // 80.845; the binary product is 80.84499999999998
      {1.25, 88.33, 110.41},                     // 110.4125
      {0.5, 2.01, 1.01},                         // 1.005
      {1.2, 88.5, 106.2},                        // 106.19999999999999 in binary
      {1.2, 88.33, 106.0},                       // 105.996
      {-1.15, 70.3, -80.85},                     // half away from zero
      {2.675, 1, 2.68},                          // as RoundMoney
      {0.1, 0.1, 0.01},                          // 0.010000000000000002
      {0, 88.5, 0},          {1.05, 0.5, 0.53},  // 0.525
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.A << " x " << c.B);
    EXPECT_EQ(RoundMoneyProduct(c.A, c.B), c.Cents);
  }
  EXPECT_FALSE(std::signbit(RoundMoneyProduct(-0.001, 1)));
}

// Largest remainder: each part rounded down, the units left over one each to the largest
// remainders, ties to the earlier part; the parts always add up to the total.
TEST(MoneySplit, LargestRemainderAddsUpExactly) {
  const struct {
    const char* Name;
    qint64 Total;
    QVector<double> Weights;
    QVector<qint64> Expected;
  } cases[] = {
      // 1001 / 4 = 250.25 each: one unit left, the tie goes to the first part.
      {"equal, one unit left", 1001, {1, 1, 1, 1}, {251, 250, 250, 250}},
      {"equal, three units left", 1003, {1, 1, 1, 1}, {251, 251, 251, 250}},
      {"equal, nothing left", 1000, {1, 1, 1, 1}, {250, 250, 250, 250}},
      // 700 x 65.5 / 203.8 = 224.96..., x 71.2 = 244.55..., x 67.1 = 230.47...: floors 224, 244, 230
      // leave two units for the remainders .96 and .55.
      {"areas", 700, {65.5, 71.2, 67.1}, {225, 245, 230}},
      // 1.4, 2.1, 1.4, 2.1: the one unit left goes to the first of the two equal remainders.
      {"tie between equal areas", 7, {30, 45, 30, 45}, {2, 2, 1, 2}},
      {"a part of weight 0 gets nothing", 10, {2, 0, 1}, {7, 0, 3}},
      {"no weight at all", 999, {0, 0}, {0, 0}},
      {"negative or invalid weights count 0", 9, {-5, 3, std::nan(""), 6}, {0, 3, 0, 6}},
      {"nothing to split", 0, {1, 2}, {0, 0}},
      {"no parts", 50, {}, {}},
      {"fewer units than parts", 2, {1, 1, 1, 1, 1}, {1, 1, 0, 0, 0}},
      // A negative total is split as its magnitude, each part negated.
      {"negative total", -1001, {1, 1, 1, 1}, {-251, -250, -250, -250}},
      {"weights with six decimals", 100, {0.000001, 0.000002}, {33, 67}},
      // Large amounts keep every cent: 9 trillion cents over weights of millions of m².
      {"large", 900000000000007, {2500000.25, 2500000.25}, {450000000000004, 450000000000003}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const QVector<qint64> parts = SplitUnits(c.Total, c.Weights);
    EXPECT_EQ(parts, c.Expected);
  }
}

// Any split adds up and no part is further than one unit from its exact share.
TEST(MoneySplit, EveryPartWithinAUnitOfItsExactShare) {
  TDemoDice dice(20240917);
  for (int trial = 0; trial < 300; ++trial) {
    const int n = 1 + dice.Below(40);
    QVector<double> weights(n);
    double sum = 0;
    for (double& w : weights) sum += w = dice.Below(5) == 0 ? 0.0 : dice.Below(200000) / 100.0;
    const qint64 total = dice.Below(10000000) - 1000000;
    const QVector<qint64> parts = SplitUnits(total, weights);
    ASSERT_EQ(parts.size(), n);
    qint64 added = 0;
    for (int i = 0; i < n; ++i) {
      added += parts.at(i);
      if (sum > 0) {
        EXPECT_LT(std::fabs(double(parts.at(i)) - double(total) * weights.at(i) / sum), 1.0 + 1e-6)
            << "trial " << trial << " part " << i;
      }
      if (weights.at(i) == 0) {
        EXPECT_EQ(parts.at(i), 0);
      }
    }
    EXPECT_EQ(added, sum > 0 ? total : 0) << "trial " << trial;
  }
}

TEST(Cents, BuiltFromADoubleOnlyThroughTheRounding) {
  struct TCase {
    double Value;
    qint64 Cents;
  } const cases[] = {{1.005, 101}, {2.675, 268}, {-1.005, -101}, {0.1 + 0.2, 30}, {-0.001, 0}};
  for (const TCase& c : cases) {
    const TCents a = TCents::FromDouble(c.Value);
    EXPECT_EQ(a.Cents(), c.Cents) << c.Value;
    EXPECT_EQ(a.Cents(), MoneyCents(c.Value)) << c.Value;
    EXPECT_EQ(a.ToDouble(), RoundMoney(c.Value)) << c.Value;
  }
  TCents assigned;
  assigned = 80.845;
  EXPECT_EQ(assigned.Cents(), 8085);
  EXPECT_FALSE(std::signbit(TCents::FromDouble(-0.001).ToDouble())) << "no negative zero";
}

TEST(Cents, NullIsNoAmountAndCountsZeroInSums) {
  const TCents none;
  EXPECT_TRUE(none.IsNull());
  EXPECT_FALSE(none.ToVariant().isValid()) << "binds SQL null";
  EXPECT_NE(none, TCents::FromCents(0)) << "null is not zero";
  EXPECT_TRUE(TCents::FromVariant(QVariant()).IsNull());
  EXPECT_EQ(TCents::FromVariant(QVariant(12.345)).Cents(), 1235);

  const TCents sum = none + TCents::FromCents(250);
  EXPECT_FALSE(sum.IsNull());
  EXPECT_EQ(sum.Cents(), 250);
  EXPECT_EQ((TCents::FromCents(250) - none).Cents(), 250);
}

TEST(Cents, SumsAndComparisonsAreExact) {
  // Ten times 0.10 in doubles is not 1.00; in cents it is.
  TCents total = TCents::FromCents(0);
  double binary = 0;
  for (int i = 0; i < 10; ++i) {
    total += TCents::FromDouble(0.1);
    binary += 0.1;
  }
  EXPECT_NE(binary, 1.0);
  EXPECT_EQ(total, TCents::FromDouble(1.0));
  EXPECT_LT(TCents::FromDouble(0.29), TCents::FromDouble(0.3));
  EXPECT_GE(TCents::FromDouble(0.3), TCents::FromDouble(0.1 + 0.2));
  EXPECT_EQ((TCents::FromDouble(100) - TCents::FromDouble(0.01)).ToDouble(), 99.99);
}

TEST(MoneySplit, AmountsSplitInCents) {
  // 86.41 over three equal parts: 28.80 each and one cent left for the first.
  EXPECT_EQ(SplitMoney(86.41, {1, 1, 1}), QVector<double>({28.81, 28.80, 28.80}));
  // The amount is taken to the cent first: 10.005 is 10.01.
  EXPECT_EQ(SplitMoney(10.005, {1, 1}), QVector<double>({5.01, 5.0}));
  EXPECT_EQ(SplitMoney(-0.05, {1, 1}), QVector<double>({-0.03, -0.02}));
  const QVector<double> parts = SplitMoney(1234.57, {88.16, 92.4, 101.73, 64.9, 77.05});
  qint64 cents = 0;
  for (double p : parts) {
    EXPECT_EQ(p, RoundMoney(p)) << "every part is a whole number of cents";
    cents += MoneyCents(p);
  }
  EXPECT_EQ(cents, 123457);
}

class MoneyEngineTest : public TEngineTest {};
YL_ENGINE_SUITE(MoneyEngineTest);

// A rounded amount stored in a double column reads back as the same amount on both engines, and
// so do sums of rounded amounts compared in cents.
TEST_P(MoneyEngineTest, RoundedAmountsSurviveStorage) {
  int key = 0;
  for (const TMoneyCase& c : MoneyCases) {
    Db().Execute("insert into keyvalue(KeyId, Vfloat)values(:KeyId, :V)",
                 {MakeParam("KeyId", ++key), MakeParam("V", RoundMoney(c.Value))});
  }
  TRecordSet rs;
  ASSERT_EQ(rs.Open("select KeyId, Vfloat from keyvalue order by KeyId"), int(std::size(MoneyCases)));
  qint64 expectedSum = 0;
  for (const TMoneyCase& c : MoneyCases) {
    SCOPED_TRACE(c.Text);
    EXPECT_EQ(MoneyText(rs.Fields(1).AsFloat()).toStdString(), c.Text);
    EXPECT_EQ(MoneyCents(rs.Fields(1).AsFloat()), c.Cents);
    expectedSum += c.Cents;
    rs.Next();
  }
  ASSERT_EQ(rs.Open("select sum(Vfloat) from keyvalue"), 1);
  EXPECT_EQ(MoneyCents(rs.Fields(0).AsFloat()), expectedSum);
}

}  // namespace
