#include <gtest/gtest.h>

#include "data/recordconventions.h"
#include "data/tclock.h"
#include "enginefixture.h"

namespace {

class ClockTest : public TEngineTest {};
YL_ENGINE_SUITE(ClockTest);

// A test fixes the business clock; the local file takes its time (and its document codes' month)
// from it, while a server database keeps its own clock.
TEST_P(ClockTest, FixedClockDrivesLocalTimeServerKeepsItsOwn) {
  const QDateTime fixed(QDate(2013, 3, 5), QTime(9, 30, 0));
  {
    TFixedClock clock(fixed);
    EXPECT_EQ(BusinessNow(), fixed);
    EXPECT_EQ(BusinessToday(), QDate(2013, 3, 5));
    if (IsPg()) {
      EXPECT_GT(Db().ServerNow().date().year(), 2020) << "the server's clock stays the source";
    } else {
      EXPECT_EQ(Db().ServerNow(), fixed);
      EXPECT_EQ(NextCode("receipt", "FK"), QStringLiteral("FK13030001"));
    }
    {
      TFixedClock inner(fixed.addMonths(1));
      EXPECT_EQ(BusinessToday(), QDate(2013, 4, 5));
    }
    EXPECT_EQ(BusinessNow(), fixed) << "an inner setting restores the outer one";
  }
  {
    // Fixed for the server too (work written as if it happened then): both engines date and
    // number documents by it; released, the server's clock is the source again.
    TFixedClock everywhere(fixed, TClockScope::Everywhere);
    EXPECT_EQ(Db().ServerNow(), fixed);
    EXPECT_EQ(NextCode("receipt", "FK"), QStringLiteral("FK13030001"));
    {
      TFixedClock workstation(fixed.addMonths(1));
      if (IsPg()) {
        EXPECT_GT(Db().ServerNow().date().year(), 2020) << "an inner workstation clock";
      }
    }
    EXPECT_EQ(Db().ServerNow(), fixed) << "the outer setting comes back";
  }
  if (IsPg()) {
    EXPECT_GT(Db().ServerNow().date().year(), 2020);
  }
  const QDateTime now = QDateTime::currentDateTime();
  EXPECT_LE(qAbs(BusinessNow().secsTo(now)), 2) << "released, the clock runs again";
  EXPECT_EQ(BusinessNow().time().msec(), 0) << "business time is kept to the second";
}

}  // namespace
