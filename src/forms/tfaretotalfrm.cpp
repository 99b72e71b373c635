/*
 * Builds the fee summary on the shared totals screen. The constructor adds a paid-filter combo
 * among the existing filters and declares two views, per room and per building. Each view carries
 * its grid layout, report group and a factory for its table. The base screen then calls FillWhere
 * to put the paid choice into the query, ResetFilters to clear it, and DrawChart once a view is
 * filled.
 */
#include "forms/tfaretotalfrm.h"

#include "forms/tstatchartview.h"
#include "framework/screenkeys.h"
#include "framework/tmall.h"
#include "tots/thousesum.h"
#include "tots/troomsum.h"
#include "tots/tstatcharts.h"
#include "uis/tcombobox.h"

namespace {

// These are indexes into the views in the order passed to SetViews, which lets RoomSum and
// HouseSum cast the right table; reordering either side breaks the casts.
enum { ByRoom, ByHouse };

}  // namespace

TFareTotalFrm* TFareTotalFrm::Open(QWidget* parent) {
  auto* frm = ShowNew<TFareTotalFrm>(parent);
  frm->showMaximized();
  return frm;
}

void TFareTotalFrm::Register(Tmall& mall) {
  mall.Register(TMallCommand::FareTotal, [] { Open(); });
}

TFareTotalFrm::TFareTotalFrm(QWidget* parent)
    : TTotalFrm(QStringLiteral("FareTotalFrm"), QStringLiteral("费用汇总表"), QStringLiteral("所在楼幢"),
                QStringLiteral("汇总对象"), parent) {
  edtTotalObj1 = ViewList();
  edtTotalObj1->setObjectName(QStringLiteral("edtTotalObj1"));
  // The combo is parented to the building filter's container, so it sits with the other filters
  // that PlaceFilter lays out.
  edtPayif1 = new TComboBox(edtHouse1->parentWidget());
  edtPayif1->setObjectName(QStringLiteral("edtPayif1"));
  edtPayif1->FillPaidFilter();
  PlaceFilter(QStringLiteral("缴费情况"), edtPayif1);
  TView byRoom;
  byRoom.Caption = QStringLiteral("按每户");
  byRoom.LayoutKey = GridLayout::RoomFareTotal;
  byRoom.ReportGroup = ReportGroup::RoomFareTotal;
  byRoom.Create = [](QObject* owner) { return new TRoomSum(owner); };
  TView byHouse;
  byHouse.Caption = QStringLiteral("按楼幢");
  byHouse.LayoutKey = GridLayout::HouseFareTotal;
  byHouse.ReportGroup = ReportGroup::HouseFareTotal;
  byHouse.HasChart = true;
  byHouse.Create = [](QObject* owner) { return new THouseSum(owner); };
  SetViews({byRoom, byHouse});
}

TRoomSum* TFareTotalFrm::RoomSum() const {
  return static_cast<TRoomSum*>(Table(ByRoom));
}

THouseSum* TFareTotalFrm::HouseSum() const {
  return static_cast<THouseSum*>(Table(ByHouse));
}

void TFareTotalFrm::FillWhere(TStatWhere& where) {
  // "已收" paid only, "未收" unpaid only, "全部" or no choice both.
  where.SetValue(QStringLiteral("Payif"), edtPayif1->PaidFilter());
}

void TFareTotalFrm::ResetFilters() {
  edtPayif1->setCurrentIndex(-1);
}

void TFareTotalFrm::DrawChart(int view, TStatSet& table) {
  // Only the per-building view was declared with HasChart, and its factory makes a THouseSum,
  // which the cast below relies on.
  if (view != ByHouse) return;
  Chart1->ShowHouseStack(HouseStackSeries(static_cast<THouseSum&>(table), ChartHouses), ChartHouses);
}
