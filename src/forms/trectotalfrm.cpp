/*
 * Sets up the collection analysis on TTotalFrm: two views, per room and per fee item, each
 * creating its own stat set, with fee-item and payment-method filters added beside the base's
 * filters. The base calls FillWhere to add these filters to the where object, ResetFilters to
 * clear them and DrawChart with a view index and its table; only the per-item view draws a chart.
 */
#include "forms/trectotalfrm.h"

#include "office/tpicklistset.h"
#include "forms/tstatchartview.h"
#include "framework/screenkeys.h"
#include "framework/tmall.h"
#include "tots/titemrecset.h"
#include "tots/troomrecset.h"
#include "tots/tstatcharts.h"
#include "uis/tcombobox.h"

namespace {

// View indexes in the order given to SetViews: ByRoom is 0 and ByItem is 1, and Table and
// DrawChart rely on that order.
enum { ByRoom, ByItem };

}  // namespace

TRecTotalFrm* TRecTotalFrm::Open(QWidget* parent) {
  auto* frm = ShowNew<TRecTotalFrm>(parent);
  frm->showMaximized();
  return frm;
}

void TRecTotalFrm::Register(Tmall& mall) {
  mall.Register(TMallCommand::RecTotal, [] { Open(); });
}

TRecTotalFrm::TRecTotalFrm(QWidget* parent)
    : TTotalFrm(QStringLiteral("RecTotalFrm"), QStringLiteral("收费状况分析"), QStringLiteral("所属楼宇"),
                QStringLiteral("分析对象"), parent) {
  edtObject1 = ViewList();
  edtObject1->setObjectName(QStringLiteral("edtObject1"));
  // Both new boxes get the building box's parent widget, so they share its panel.
  edtFareItem1 = new TComboBox(edtHouse1->parentWidget());
  edtFareItem1->setObjectName(QStringLiteral("edtFareItem1"));
  edtFareItem1->FillFareItem(0);
  PlaceFilter(QStringLiteral("费用名称"), edtFareItem1);
  edtPaykind1 = new TComboBox(edtHouse1->parentWidget());
  edtPaykind1->setObjectName(QStringLiteral("edtPaykind1"));
  edtPaykind1->FillPickList(TPickListSet::PayMethod);
  // No payment method is chosen at the start, so FillWhere sends a null Paykind.
  edtPaykind1->setCurrentIndex(-1);
  edtPaykind1->setToolTip(QStringLiteral("只统计用该收款方式收取的费用"));
  PlaceFilter(QStringLiteral("收款方式"), edtPaykind1);
  TView byRoom;
  byRoom.Caption = QStringLiteral("按每户");
  byRoom.LayoutKey = GridLayout::RoomCollection;
  byRoom.ReportGroup = ReportGroup::RoomCollection;
  byRoom.Create = [](QObject* owner) { return new TRoomrecSet(owner); };
  TView byItem;
  byItem.Caption = QStringLiteral("按费用项目");
  byItem.LayoutKey = GridLayout::ItemCollection;
  byItem.ReportGroup = ReportGroup::ItemCollection;
  byItem.HasChart = true;
  byItem.Create = [](QObject* owner) { return new TItemrecSet(owner); };
  SetViews({byRoom, byItem});
}

TRoomrecSet* TRecTotalFrm::RoomrecSet() const {
  // The cast holds because view 0's table is made by byRoom.Create as a TRoomrecSet.
  return static_cast<TRoomrecSet*>(Table(ByRoom));
}

TItemrecSet* TRecTotalFrm::ItemrecSet() const {
  return static_cast<TItemrecSet*>(Table(ByItem));
}

void TRecTotalFrm::FillWhere(TStatWhere& where) {
  where.SetValue(QStringLiteral("ItemId"), edtFareItem1->FareItemId());
  where.SetValue(QStringLiteral("Paykind"),
                 edtPaykind1->currentIndex() < 0 ? QVariant() : QVariant(edtPaykind1->currentText()));
}

void TRecTotalFrm::ResetFilters() {
  edtFareItem1->setCurrentIndex(-1);
  edtPaykind1->setCurrentIndex(-1);
}

void TRecTotalFrm::DrawChart(int view, TStatSet& table) {
  // The per-room view has no chart, so view 0 returns at once.
  if (view != ByItem) return;
  Chart1->ShowCollection(CollectionSeries(static_cast<TItemrecSet&>(table)));
}
