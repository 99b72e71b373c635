#include <gtest/gtest.h>

#include <cmath>
#include <iterator>

#include "data/tmoney.h"
#include "data/trecordset.h"
#include "enginefixture.h"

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
