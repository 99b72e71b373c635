/*
 * Builds the bill-generation dialog and turns its choices into an RFare header. The fee combo
 * holds each item's id as its user data and the periods, kind id and kind name under the three
 * roles after it; OkQuery reads these back. Changing the item, community or building re-offers the
 * month through OfferPeriod. A new month re-offers the title through OfferTitle until the operator
 * types one. OK fills m_header, which Header returns.
 */
#include "forms/tfarebilldlgfrm.h"

#include <QCheckBox>
#include <QDateTime>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

#include "bizs/tfarebill.h"
#include "data/tclock.h"
#include "framework/tylcombobox.h"
#include "framework/tyldatetimepicker.h"
#include "objs/tfareitemset.h"
#include "office/toperator.h"
#include "uis/tcombobox.h"

namespace {
constexpr int ItemRole = Qt::UserRole;
}

TFareBillDlgFrm::TFareBillDlgFrm(QWidget* parent) : TADlgFrm(parent) {
  setObjectName(QStringLiteral("FareBillDlgFrm"));
  setWindowTitle(QStringLiteral("生成物业费"));
  auto* form = new QFormLayout(Body());
  edtFare1 = new TylComboBox(this);
  edtFare1->setObjectName(QStringLiteral("edtFare1"));
  // Every fee item that is not metered: metered items are billed through meter readings.
  TFareItemSet items;
  items.Open(-1);
  for (items.First(); !items.Eof(); items.Next()) {
    const RFareItem item = items.LoadRecord();
    edtFare1->addItem(item.Name, item.Id);
    edtFare1->setItemData(edtFare1->count() - 1, item.Periods, ItemRole + 1);
    edtFare1->setItemData(edtFare1->count() - 1, item.KindId, ItemRole + 2);
    edtFare1->setItemData(edtFare1->count() - 1, item.KindName, ItemRole + 3);
  }
  // No item is chosen at first, so OfferPeriod offers day 1 of the current business month and the
  // title stays empty.
  edtFare1->setCurrentIndex(-1);
  edtFare1->setMinimumWidth(220);
  edtCommunity1 = new TComboBox(this);
  edtCommunity1->setObjectName(QStringLiteral("edtCommunity1"));
  edtCommunity1->FillCommunity();
  edtHouse1 = new TComboBox(this);
  edtHouse1->setObjectName(QStringLiteral("edtHouse1"));
  // The buildings follow the community chosen; they are read when the list drops down.
  connect(edtHouse1, &TComboBox::DropDown, this,
          [this] { edtHouse1->FillHouse(edtCommunity1->CommunityId()); });
  // The list is refilled on a community change as well, so a building list that was already loaded
  // is replaced at once.
  connect(edtCommunity1, &TComboBox::Changed, this,
          [this] { edtHouse1->FillHouse(edtCommunity1->CommunityId()); });
  edtFloorNo1 = new TComboBox(this, true);
  edtFloorNo1->setObjectName(QStringLiteral("edtFloorNo1"));
  edtFloorNo1->FillCounts();
  // The floor combo starts blank, which the hint beside it says means all residents.
  edtFloorNo1->setCurrentIndex(-1);
  edtFloorNo1->setEditText(QString());
  auto* floorRow = new QHBoxLayout;
  floorRow->addWidget(edtFloorNo1);
  auto* hint = new QLabel(QStringLiteral("几层以上用户, 全部用户不填"), this);
  floorRow->addWidget(hint);
  edtCheckinIf1 = new QCheckBox(QStringLiteral("不包括未入住用户"), this);
  edtCheckinIf1->setObjectName(QStringLiteral("edtCheckinIf1"));
  form->addRow(QStringLiteral("费用项目:"), edtFare1);
  form->addRow(QStringLiteral("小区:"), edtCommunity1);
  form->addRow(QStringLiteral("楼幢:"), edtHouse1);
  form->addRow(QStringLiteral("楼层:"), floorRow);
  form->addRow(QString(), edtCheckinIf1);
  edtPeriod1 = new TylDateTimePicker(this, false);
  edtPeriod1->setObjectName(QStringLiteral("edtPeriod1"));
  edtTitle1 = new QLineEdit(this);
  edtTitle1->setObjectName(QStringLiteral("edtTitle1"));
  edtTitle1->setMaxLength(50);
  form->addRow(QStringLiteral("收费月份:"), edtPeriod1);
  form->addRow(QStringLiteral("标题:"), edtTitle1);
  connect(edtFare1, &QComboBox::currentIndexChanged, this, [this] { OfferPeriod(); });
  connect(edtCommunity1, &TComboBox::Changed, this, [this] { OfferPeriod(); });
  connect(edtHouse1, &TComboBox::Changed, this, [this] { OfferPeriod(); });
  connect(edtPeriod1, &TylDateTimePicker::Changed, this, [this] { OfferTitle(); });
  // Once the operator edits the title by hand, OfferTitle stops overwriting it. setText does not
  // emit textEdited, so offered titles never set this flag.
  connect(edtTitle1, &QLineEdit::textEdited, this, [this] { m_titleTyped = true; });
  // Runs once so the month and title are filled before the dialog shows.
  OfferPeriod();
  setTabOrder(edtFare1, edtCommunity1);
  setTabOrder(edtCommunity1, edtHouse1);
  setTabOrder(edtHouse1, edtFloorNo1);
  setTabOrder(edtFloorNo1, edtCheckinIf1);
  setTabOrder(edtCheckinIf1, edtPeriod1);
  setTabOrder(edtPeriod1, edtTitle1);
}

void TFareBillDlgFrm::OfferPeriod() {
  const int i = edtFare1->currentIndex();
  const QDate today = BusinessToday();
  // With no item, day 1 of the current month (day 17 gives day 1); otherwise the next unbilled
  // period for the item, community and building.
  const QDate month = i < 0
                          ? QDate(today.year(), today.month(), 1)
                          : TFareBill::NextUnbilledPeriod(edtFare1->itemData(i).toInt(),
                                                          edtCommunity1->CommunityId(), edtHouse1->HouseId());
  edtPeriod1->SetAsDate(month);
  OfferTitle();
}

void TFareBillDlgFrm::OfferTitle() {
  if (m_titleTyped) return;
  const int i = edtFare1->currentIndex();
  const QDate day = edtPeriod1->AsDate();
  // The title is built from day 1 of the chosen month, whatever day the picker shows.
  edtTitle1->setText(
      i < 0 ? QString() : TFareBill::DefaultTitle(QDate(day.year(), day.month(), 1), edtFare1->itemText(i)));
}

bool TFareBillDlgFrm::OkQuery() {
  RFare h;
  const int i = edtFare1->currentIndex();
  // With no item chosen, the fee fields keep RFare's default values.
  if (i >= 0) {
    h.FareId = edtFare1->itemData(i).toInt();
    h.FareName = edtFare1->itemText(i);
    h.Periods = edtFare1->itemData(i, ItemRole + 1).toInt();
    h.FarekindId = edtFare1->itemData(i, ItemRole + 2).toInt();
    h.FarekindName = edtFare1->itemData(i, ItemRole + 3).toString();
  }
  const RCommunity community = edtCommunity1->Community();
  h.CommunityId = edtCommunity1->CommunityId();
  // A name is kept only when an id is chosen, so a null id never carries an old name.
  h.CommunityName = h.CommunityId.isNull() ? QString() : community.Name;
  const RHouse house = edtHouse1->House();
  h.HouseId = edtHouse1->HouseId();
  h.HouseName = h.HouseId.isNull() ? QString() : house.Name;
  h.Billman = CurrentOperator().LoginId;
  h.BillTime = QDateTime::currentDateTime();
  h.FloorFrom = edtFloorNo1->CountValue();
  // CheckinOnly is either true or null, never false.
  h.CheckinOnly = edtCheckinIf1->isChecked() ? QVariant(true) : QVariant();
  const QDate day = edtPeriod1->AsDate();
  // The period is set to midnight on day 1 of the chosen month.
  h.Period = QDateTime(QDate(day.year(), day.month(), 1), QTime(0, 0));
  h.Title = edtTitle1->text().trimmed();
  // A blank title falls back to the default title for the month and item.
  if (h.Title.isEmpty() && i >= 0) h.Title = TFareBill::DefaultTitle(day, h.FareName);
  // OK always closes the dialog; m_header is only meaningful after acceptance.
  m_header = h;
  return true;
}
