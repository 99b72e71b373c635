// Period dates and the line rule of fee bills: pure functions, no database.
#include <gtest/gtest.h>

#include "bizs/billperiod.h"
#include "bizs/farelinerule.h"

namespace {

// Midnight unless an hour and minute are given, so most expected dates compare at 00:00 and only
// the time-of-day cases carry a clock time.
QDateTime At(int y, int m, int d, int h = 0, int min = 0) {
  return QDateTime(QDate(y, m, d), QTime(h, min));
}

// One row of the period table: the start and cycle count fed to BillPeriod, then the expected last
// day and due date.
struct TPeriodCase {
  const char* Name;
  QDateTime Start;
  int Periods;
  QDateTime End, Payline;
};

TEST(BillPeriodTest, PeriodEndsTheDayBeforeTheSameDayMonthsLaterAndIsDueAMonthAfter) {
  // Worked example: a one-month cycle from 2013-01-31 moves to 2013-02-28 (clamped), steps back a
  // day to 02-27, and is due a month later on 03-27.
  const TPeriodCase cases[] = {
      {"after a month end, cycle 1", At(2013, 4, 1), 1, At(2013, 4, 30), At(2013, 5, 30)},
      {"after a month end, cycle 3", At(2013, 4, 1), 3, At(2013, 6, 30), At(2013, 7, 30)},
      {"start on the 31st clamps to February", At(2013, 1, 31), 1, At(2013, 2, 27), At(2013, 3, 27)},
      {"leap February", At(2012, 1, 31), 1, At(2012, 2, 28), At(2012, 3, 28)},
      {"across the year", At(2013, 11, 15), 3, At(2014, 2, 14), At(2014, 3, 14)},
      {"a year", At(2013, 1, 1), 12, At(2013, 12, 31), At(2014, 1, 31)},
      {"time of day kept", At(2013, 5, 31, 10, 30), 1, At(2013, 6, 29, 10, 30), At(2013, 7, 29, 10, 30)},
  };
  for (const TPeriodCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // The period keeps its start unchanged as Posdate1; only the end and the due date are derived.
    const TBillPeriod p = BillPeriod(c.Start, c.Periods);
    EXPECT_EQ(p.Posdate1, c.Start);
    EXPECT_EQ(p.Posdate2, c.End);
    EXPECT_EQ(p.Payline, c.Payline);
  }
}

TEST(BillPeriodTest, IncMonthClampsToTheLastDayOfTheTargetMonth) {
  EXPECT_EQ(IncMonth(At(2013, 1, 31), 1), At(2013, 2, 28));
  EXPECT_EQ(IncMonth(At(2013, 3, 31), 1), At(2013, 4, 30));
  // Going back a month clamps the same way: March 31 lands on February 28.
  EXPECT_EQ(IncMonth(At(2013, 3, 31), -1), At(2013, 2, 28));
  EXPECT_EQ(IncMonth(At(2013, 8, 31, 9, 5), 6), At(2014, 2, 28, 9, 5));
}

// A bill that was generated drops the last end's time of day and starts at midnight. A line added
// by hand keeps that time. An end in 1982 makes generation start tomorrow, while an added line
// still continues from it. An end in 1983 counts for both.
TEST(BillPeriodTest, StartsOfGeneratedAndAddedLines) {
  // Fixed "today" keeps the tests independent of the real clock; 'tomorrow' must stay the day
  // after it.
  const QDate today(2013, 5, 20);
  const QDateTime tomorrow = At(2013, 5, 21);
  struct TCase {
    const char* Name;
    QVariant LastEnd;
    QDateTime Generated, Added;
  } cases[] = {
      {"never billed", QVariant(), tomorrow, tomorrow},
      {"end of a month", At(2013, 3, 31), At(2013, 4, 1), At(2013, 4, 1)},
      {"end with a time of day", At(2013, 3, 31, 15, 20), At(2013, 4, 1), At(2013, 4, 1, 15, 20)},
      {"long ago: generation starts tomorrow, adding continues", At(1982, 12, 31), tomorrow, At(1983, 1, 1)},
      {"first year that counts", At(1983, 1, 31), At(1983, 2, 1), At(1983, 2, 1)},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(GenerateStart(c.LastEnd, today), c.Generated);
    EXPECT_EQ(AddLineStart(c.LastEnd, today), c.Added);
  }
}

TEST(BillLineRuleTest, AmountFollowsTheChargingMethod) {
  struct TCase {
    const char* Name;
    int Kind;
    TLineAmountInput Line;
    QVariant Fund;
  } cases[] = {
      {"fixed", FareKinds::Fixed, {30.0, 88.5, 70.0, QVariant()}, 30.0},
      {"fixed price rounded to cents", FareKinds::Fixed, {12.345, 88.5, 70.0, QVariant()}, 12.35},
      {"metered keeps its amount", FareKinds::Metered, {30.0, 88.5, 70.0, 12.34}, 12.34},
      {"metered without amount", FareKinds::Metered, {30.0, 88.5, 70.0, QVariant()}, QVariant()},
      {"building area", FareKinds::BuildArea, {1.2, 88.5, 70.0, QVariant()}, 106.2},
      {"building area rounded to cents", FareKinds::BuildArea, {1.25, 88.33, 70.0, QVariant()}, 110.41},
      {"building area, half a cent up", FareKinds::BuildArea, {0.5, 2.01, 70.0, QVariant()}, 1.01},
      {"building area missing gives 0", FareKinds::BuildArea, {1.2, QVariant(), 70.0, 5.0}, 0.0},
      {"usable area rounded to cents", FareKinds::UseArea, {1.15, 88.5, 70.3, QVariant()}, 80.85},
      {"usable area missing gives 0", FareKinds::UseArea, {1.15, 88.5, QVariant(), QVariant()}, 0.0},
      {"typed price", FareKinds::TypedPrice, {45.5, 88.5, 70.0, 1.0}, 45.5},
      {"typed price rounded to cents", FareKinds::TypedPrice, {45.555, 88.5, 70.0, 1.0}, 45.56},
      {"unknown method charges the price", 9, {7.0, 88.5, 70.0, QVariant()}, 7.0},
      {"no price gives 0", FareKinds::Fixed, {QVariant(), 88.5, 70.0, QVariant()}, 0.0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const QVariant fund = LineFund(c.Kind, c.Line);
    // Null-ness is compared before the value, because a metered line without an amount must stay
    // null and not become 0.
    EXPECT_EQ(fund.isNull(), c.Fund.isNull());
    if (!c.Fund.isNull()) {
      // Exactly the double of the two-decimal amount, as stored and summed.
      EXPECT_EQ(fund.toDouble(), c.Fund.toDouble());
    }
  }
}

}  // namespace
