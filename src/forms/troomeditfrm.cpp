/*
 * Builds the room dialog on TRecordDlgFrm: inputs each bound to an RRoom field, and three mode
 * check boxes. Loading a record calls Loaded, which offers the adding options for a new record and
 * the next-row option otherwise; after a save Saved returns true to close or false to stay open
 * with another record loaded. The building list is refilled from the chosen community on each
 * drop-down, and choosing a building sets the community from the building's own record, so the two
 * boxes are kept in step in both directions.
 */
#include "forms/troomeditfrm.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QVBoxLayout>

#include "framework/commandguard.h"
#include "framework/tlayoutkit.h"
#include "office/tpicklistset.h"
#include "uis/tcombobox.h"

TRoomEditFrm::TRoomEditFrm(QWidget* parent) : TRecordDlgFrm(parent) {
  setObjectName(QStringLiteral("RoomEditFrm"));
  setWindowTitle(QStringLiteral("房屋信息"));
  QWidget* body = Body();
  auto* outer = new QVBoxLayout(body);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* form = new QFormLayout;
  outer->addLayout(form);

  edtName1 = TextInput(body, QStringLiteral("edtName1"), 20);
  edtCommunity1 = new TComboBox(body);
  edtCommunity1->setObjectName(QStringLiteral("edtCommunity1"));
  edtCommunity1->setMinimumWidth(260);
  edtHouse1 = new TComboBox(body);
  edtHouse1->setObjectName(QStringLiteral("edtHouse1"));
  btnHouse1 = MoreButton(body, QStringLiteral("btnHouse1"));
  edtUnitNo1 = TextInput(body, QStringLiteral("edtUnitNo1"), 20);
  edtFloorNo1 = TextInput(body, QStringLiteral("edtFloorNo1"), 0, etFree);
  edtRoomtype1 = new TComboBox(body, true);
  edtRoomtype1->setObjectName(QStringLiteral("edtRoomtype1"));
  btnRoomtype1 = MoreButton(body, QStringLiteral("btnRoomtype1"));
  edtOrientation1 = new TComboBox(body, true);
  edtOrientation1->setObjectName(QStringLiteral("edtOrientation1"));
  btnOrientation1 = MoreButton(body, QStringLiteral("btnOrientation1"));
  edtBuildArea1 = TextInput(body, QStringLiteral("edtBuildArea1"), 0, etNumber);
  edtUseArea1 = TextInput(body, QStringLiteral("edtUseArea1"), 0, etNumber);
  edtNotes1 = TextInput(body, QStringLiteral("edtNotes1"), 50);

  form->addRow(QStringLiteral("门牌编号"), edtName1);
  form->addRow(QStringLiteral("小区名称"), edtCommunity1);
  form->addRow(QStringLiteral("楼宇名称"), WithButton(edtHouse1, btnHouse1));
  form->addRow(QStringLiteral("单元编号"), edtUnitNo1);
  form->addRow(QStringLiteral("楼层编号"), edtFloorNo1);
  form->addRow(QStringLiteral("房间户型"), WithButton(edtRoomtype1, btnRoomtype1));
  form->addRow(QStringLiteral("房屋朝向"), WithButton(edtOrientation1, btnOrientation1));
  form->addRow(QStringLiteral("建筑面积"), edtBuildArea1);
  form->addRow(QStringLiteral("使用面积"), edtUseArea1);
  form->addRow(QStringLiteral("备注"), edtNotes1);

  chkAddMore1 = new QCheckBox(QStringLiteral("连续添加模式"), body);
  chkAddMore1->setObjectName(QStringLiteral("chkAddMore1"));
  chkCopy1 = new QCheckBox(QStringLiteral("复制楼宇/单元/户型/面积"), body);
  chkCopy1->setObjectName(QStringLiteral("chkCopy1"));
  chkNextRow1 = new QCheckBox(QStringLiteral("修改完后跳到下一条"), body);
  chkNextRow1->setObjectName(QStringLiteral("chkNextRow1"));
  outer->addWidget(chkAddMore1);
  outer->addWidget(chkCopy1);
  outer->addWidget(chkNextRow1);

  Bind(edtName1, &RRoom::Name);
  // The chosen community's key and name (null and empty when none); loading selects (or adds)
  // the record's community.
  Bind([this](const RRoom& r) { edtCommunity1->SetCommunity(r.CommunityId, r.CommunityName); },
       [this](RRoom& r) {
         r.CommunityId = edtCommunity1->CommunityId();
         r.CommunityName = edtCommunity1->Community().Name;
       });
  // Same pattern for the building: its key and name come from the building box.
  Bind([this](const RRoom& r) { edtHouse1->SetHouse(r.HouseId, r.HouseName); },
       [this](RRoom& r) {
         r.HouseId = edtHouse1->HouseId();
         r.HouseName = edtHouse1->House().Name;
       });
  Bind(edtUnitNo1, &RRoom::UnitNo);
  Bind(edtFloorNo1, &RRoom::FloorNo);
  Bind(edtRoomtype1, &RRoom::Roomtype);
  Bind(edtOrientation1, &RRoom::Orientation);
  Bind(edtBuildArea1, &RRoom::BuildArea);
  Bind(edtUseArea1, &RRoom::UseArea);
  Bind(edtNotes1, &RRoom::Notes);

  edtCommunity1->FillCommunity();
  // The building list starts with no community filter (a null id); RefillHouses narrows it on
  // drop-down.
  edtHouse1->FillHouse(QVariant());
  edtRoomtype1->FillPickList(TPickListSet::Roomtype);
  edtOrientation1->FillPickList(TPickListSet::Orientation);

  connect(edtHouse1, &TComboBox::DropDown, this, Guarded([this] { RefillHouses(); }));
  connect(edtHouse1, &TComboBox::Changed, this, [this] { HouseChosen(); });
  connect(btnHouse1, &QToolButton::clicked, this, Guarded([this] { edtHouse1->PickHouse(); }));
  connect(btnRoomtype1, &QToolButton::clicked, this,
          Guarded([this] { edtRoomtype1->EditPickList(TPickListSet::Roomtype); }));
  connect(btnOrientation1, &QToolButton::clicked, this,
          Guarded([this] { edtOrientation1->EditPickList(TPickListSet::Orientation); }));
  edtName1->setFocus();
}

bool TRoomEditFrm::Execute(const RRoom& record, const TNextRowProvider<RRoom>& next,
                           const TSaveHandler<RRoom>& save, QWidget* parent) {
  // SetNextRowProvider stores a copy in m_next, so the captured reference is only used while the
  // callback runs.
  return Run<TRoomEditFrm>(record, save, parent,
                           [&next](TRoomEditFrm& frm) { frm.SetNextRowProvider(next); });
}

void TRoomEditFrm::Loaded(const RRoom& r) {
  // An Id of zero or below counts as a new room.
  const bool isNew = r.Id <= 0;
  chkAddMore1->setVisible(isNew);
  chkCopy1->setVisible(isNew);
  chkNextRow1->setVisible(!isNew);
  // A record with no community but a chosen building takes the building's community, e.g. a new
  // room handed over with only HouseId set.
  if (!r.CommunityId.isValid() && edtHouse1->currentIndex() >= 0) HouseChosen();
}

bool TRoomEditFrm::Saved(RRoom& r) {
  // Id and Name are cleared on every save, so with chkCopy1 ticked the next room keeps every other
  // field of the saved one but gets no Id and no door number; unticked, the whole record is reset.
  r.Id = 0;
  r.Name.clear();
  if (!chkCopy1->isChecked()) r = RRoom();
  if (chkAddMore1->isChecked()) {
    edtName1->setFocus();
    Load(r);
    // Loading the prepared record and returning false keeps the dialog open for the next new room.
    return false;
  }
  if (chkNextRow1->isChecked() && m_next) {
    RRoom next;
    // When the provider has no next row the dialog closes as after a plain save.
    if (!m_next(next)) return true;
    Load(next);
    edtName1->setFocus();
    return false;
  }
  return true;
}

void TRoomEditFrm::RefillHouses() {
  // The chosen id is read before FillHouse replaces the items.
  const QVariant chosen = edtHouse1->HouseId();
  edtHouse1->FillHouse(edtCommunity1->CommunityId());
  // The choice stays when it belongs to the community; otherwise the list starts unchosen.
  edtHouse1->SelectHouseId(chosen);
}

void TRoomEditFrm::HouseChosen() {
  // With no building chosen the community is left as it is.
  if (edtHouse1->currentIndex() < 0) return;
  const RHouse house = edtHouse1->House();
  edtCommunity1->SetCommunity(house.CommunityId, house.CommunityName);
}
