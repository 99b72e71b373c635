// Pictures of the statistics screens over the demo estate with a year of bills and receipts,
// written to $YLFMS_SHOTS for a person to look at: both views of each screen and both charts.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QStackedWidget>
#include <memory>

#include "data/tclock.h"
#include "data/tdatatable.h"
#include "forms/tfaretotalfrm.h"
#include "forms/trectotalfrm.h"
#include "forms/tstatchartview.h"
#include "guitools.h"
#include "maint/tdemobills.h"
#include "maint/tdemoreceipts.h"
#include "registergui.h"
#include "tots/tstatset.h"

namespace {

class StatsShots : public DemoShotsTest {
 protected:
  void SetUp() override {
    DemoShotsTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    QString message;
    ASSERT_TRUE(TDemoBills::Fill(message)) << message.toStdString();
    ASSERT_TRUE(TDemoReceipts::Fill(message)) << message.toStdString();
    // The bills end with last month: seen from then, this month has charges, paid and open.
    m_clock =
        std::make_unique<TFixedClock>(QDateTime(BusinessToday().addMonths(-1).addDays(3), QTime(10, 0)));
  }

  // Computes the selected view and takes its grid's and, when it has one, its chart's picture.
  static void SnapView(TTotalFrm& frm, int view, const QString& name) {
    frm.SelectView(view);
    frm.Button1->click();
    ASSERT_GT(frm.Table(view)->RecordCount(), 1) << name.toStdString();
    Snap(&frm, name);
    if (!frm.actChart1->isEnabled()) return;
    frm.actChart1->setChecked(true);
    ASSERT_FALSE(frm.Chart()->IsEmpty());
    Snap(&frm, name + QStringLiteral("-chart"));
    frm.actChart1->setChecked(false);
  }

  std::unique_ptr<TFixedClock> m_clock;
};

TEST_F(StatsShots, BothViewsAndChartsOfBothScreens) {
  TFareTotalFrm fare;
  fare.resize(1400, 820);
  fare.show();
  SnapView(fare, 0, QStringLiteral("faretotal-rooms"));
  SnapView(fare, 1, QStringLiteral("faretotal-houses"));

  TRecTotalFrm rec;
  rec.resize(1400, 820);
  rec.show();
  SnapView(rec, 0, QStringLiteral("rectotal-rooms"));
  SnapView(rec, 1, QStringLiteral("rectotal-items"));
}

}  // namespace
