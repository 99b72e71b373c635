/*
 * Edits a meter record: its code, fee item, community, building and unit. A room meter has one
 * room; a shared meter has a list of rooms sharing it and a share style. Each input is bound to
 * RMeter fields through the base record dialog, and combos that depend on another choice refill
 * when dropped down. Loaded sets the title and radio from the record, and ApplyKind enables the
 * chosen kind's inputs and clears the other kind's. OkQuery checks the record with MeterRefusal
 * before the base saves it.
 */
#include "forms/tmetereditfrm.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "data/messageservice.h"
#include "framework/commandguard.h"
#include "framework/tlayoutkit.h"
#include "uis/tcombobox.h"
#include "uis/tlistbox.h"
#include "uis/tpickers.h"

TMeterEditFrm::TMeterEditFrm(QWidget* parent) : TRecordDlgFrm(parent) {
  setObjectName(QStringLiteral("MeterEditFrm"));
  setWindowTitle(QStringLiteral("新建仪表"));
  QWidget* body = Body();
  auto* form = new QFormLayout(body);

  edtCode1 = TextInput(body, QStringLiteral("edtCode1"), 50);
  edtCode1->setMinimumWidth(280);
  // This helper gives each combo the body as parent plus its object name; only the unit combo is
  // made editable.
  const auto combo = [body](const QString& name, bool editable = false) {
    auto* c = new TComboBox(body, editable);
    c->setObjectName(name);
    return c;
  };
  edtFareItem1 = combo(QStringLiteral("edtFareItem1"));
  edtCommunity1 = combo(QStringLiteral("edtCommunity1"));
  edtHouse1 = combo(QStringLiteral("edtHouse1"));
  edtUnitNo1 = combo(QStringLiteral("edtUnitNo1"), true);
  RadioButton1 = new QRadioButton(QStringLiteral("私表, 房号:"), body);
  RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
  edtRoom1 = combo(QStringLiteral("edtRoom1"));
  RadioButton2 = new QRadioButton(QStringLiteral("公表, 分摊:"), body);
  RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
  ListBox1 = new TListBox(body);
  ListBox1->setObjectName(QStringLiteral("ListBox1"));
  ListBox1->setMinimumHeight(150);
  btnAdd1 = new QPushButton(QStringLiteral("添加"), body);
  btnAdd1->setObjectName(QStringLiteral("btnAdd1"));
  btnDel1 = new QPushButton(QStringLiteral("去除"), body);
  btnDel1->setObjectName(QStringLiteral("btnDel1"));
  edtShareStyle1 = combo(QStringLiteral("edtShareStyle1"));

  form->addRow(QStringLiteral("仪表编号"), edtCode1);
  form->addRow(QStringLiteral("仪表类型"), edtFareItem1);
  form->addRow(QStringLiteral("所属小区"), edtCommunity1);
  form->addRow(QStringLiteral("所属楼宇"), edtHouse1);
  form->addRow(QStringLiteral("所在单元"), edtUnitNo1);
  form->addRow(RadioButton1, edtRoom1);
  auto* shares = new QGridLayout;
  shares->addWidget(ListBox1, 0, 0, 3, 1);
  shares->addWidget(btnAdd1, 0, 1);
  shares->addWidget(btnDel1, 1, 1);
  shares->setRowStretch(2, 1);
  form->addRow(RadioButton2, shares);
  form->addRow(QStringLiteral("公摊方式"), edtShareStyle1);

  Bind(edtCode1, &RMeter::Code);
  Bind([this](const RMeter& r) { edtFareItem1->SelectFareItemId(r.ItemId); },
       [this](RMeter& r) {
         r.ItemId = edtFareItem1->FareItemId();
         r.ItemName = edtFareItem1->FareItem().Name;
       });
  Bind([this](const RMeter& r) { edtCommunity1->SelectCommunityId(r.CommunityId); },
       [this](RMeter& r) {
         r.CommunityId = edtCommunity1->CommunityId();
         r.CommunityName = edtCommunity1->Community().Name;
       });
  Bind([this](const RMeter& r) { edtHouse1->SetHouse(r.HouseId, r.HouseName); },
       [this](RMeter& r) {
         r.HouseId = edtHouse1->HouseId();
         r.HouseName = edtHouse1->House().Name;
       });
  Bind(edtUnitNo1, &RMeter::UnitNo);
  Bind([this](const RMeter& r) { edtRoom1->SetRoom(r.RoomId, r.RoomName); },
       [this](RMeter& r) {
         r.RoomId = edtRoom1->RoomId();
         r.RoomName = edtRoom1->Room().Name;
       });
  Bind([this](const RMeter& r) { ListBox1->LoadShares(r.Shares); },
       [this](RMeter& r) { r.Shares = ListBox1->Shares(); });
  Bind([this](const RMeter& r) { edtShareStyle1->SelectShareStyleId(r.ShareStyleId); },
       [this](RMeter& r) {
         r.ShareStyleId = edtShareStyle1->ShareStyleId();
         r.ShareStyleName = edtShareStyle1->ShareStyle().Name;
       });

  edtFareItem1->FillFareItem(1);
  edtCommunity1->FillCommunity();
  edtShareStyle1->FillShareStyle();
  // The building list is filled lazily on drop-down from the current community, not during
  // construction.
  connect(edtHouse1, &TComboBox::DropDown, this, [this] { RefillHouses(); });
  connect(edtUnitNo1, &TComboBox::DropDown, this, [this] {
    // The typed unit text is kept across the refill, which would otherwise replace it; without a
    // valid building the list is left as it was.
    const QString text = edtUnitNo1->currentText();
    if (edtHouse1->HouseId().isValid()) edtUnitNo1->FillUnitNo(edtHouse1->HouseId());
    edtUnitNo1->setEditText(text);
  });
  connect(edtRoom1, &TComboBox::DropDown, this, [this] { RefillRooms(); });
  connect(RadioButton1, &QRadioButton::toggled, this, [this] { ApplyKind(); });
  connect(btnAdd1, &QPushButton::clicked, this, Guarded([this] { AddShares(); }));
  connect(btnDel1, &QPushButton::clicked, this, Guarded([this] { RemoveShare(); }));
  edtCode1->setFocus();
}

void TMeterEditFrm::Loaded(const RMeter& r) {
  setWindowTitle(r.Id > 0 ? QStringLiteral("修改仪表") : QStringLiteral("新建仪表"));
  // A room key that is invalid or null means the meter has no room.
  const bool roomMeter = r.RoomId.isValid() && !r.RoomId.isNull();
  // A new meter starts as a room meter.
  (roomMeter || r.Id <= 0 ? RadioButton1 : RadioButton2)->setChecked(true);
  // This is called directly because toggled fires only when RadioButton1's state actually changes,
  // which setChecked above may not cause.
  ApplyKind();
}

void TMeterEditFrm::ApplyKind() {
  const bool roomMeter = RadioButton1->isChecked();
  // Switching kind discards the other kind's data: a room meter clears the share list, and a
  // shared meter clears the room choice.
  if (roomMeter)
    ListBox1->ClearShares();
  else
    edtRoom1->setCurrentIndex(-1);
  edtRoom1->setEnabled(roomMeter);
  ListBox1->setEnabled(!roomMeter);
  edtShareStyle1->setEnabled(!roomMeter);
  btnAdd1->setEnabled(!roomMeter);
  btnDel1->setEnabled(!roomMeter);
}

void TMeterEditFrm::RefillHouses() {
  const QVariant community = edtCommunity1->CommunityId();
  // Refilling is skipped while the community is unchanged since the last fill; m_housesFilled
  // forces the first fill whatever m_housesFor holds.
  if (m_housesFilled && community == m_housesFor) return;
  const QVariant chosen = edtHouse1->HouseId();
  const QString name = edtHouse1->House().Name;
  edtHouse1->FillHouse(community);
  m_housesFor = community;
  m_housesFilled = true;
  // The building chosen before the refill is reselected, and its name was saved first because
  // filling drops the current entry.
  edtHouse1->SelectHouseId(chosen);
  // With no community chosen, a building that is not listed is put back by key and name; with a
  // community chosen, a building from another community stays unselected.
  if (edtHouse1->currentIndex() < 0 && community.isNull()) edtHouse1->SetHouse(chosen, name);
}

void TMeterEditFrm::RefillRooms() {
  const QVariant chosen = edtRoom1->RoomId();
  // Rooms refill on every drop-down from the current building, and the chosen room is kept while
  // it is still listed.
  edtRoom1->FillRoom(edtHouse1->HouseId());
  edtRoom1->SelectRoomId(chosen);
}

void TMeterEditFrm::AddShares() {
  // The room picker is narrowed to the current community and building, and each picked room is
  // added as a share unless already listed.
  TPickers::Rooms(
      edtCommunity1->CommunityId(), edtHouse1->HouseId(),
      [this](const RRoom& room) {
        ListBox1->AddShareUnlessListed(TShareLines::ShareOfRoom(room));
        return true;
      },
      this);
}

void TMeterEditFrm::RemoveShare() {
  ListBox1->RemoveShare(ListBox1->currentRow());
}

bool TMeterEditFrm::OkQuery() {
  // The refusal depends on the chosen kind, passed as whether the room radio is checked; an empty
  // answer lets the base dialog save.
  const QString why = MeterRefusal(Record(), RadioButton1->isChecked());
  if (!why.isEmpty()) {
    ShowInfo(why);
    return false;
  }
  return TRecordDlgFrm::OkQuery();
}
