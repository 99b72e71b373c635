/*
 * Builds the building dialog as a form of labelled inputs, each bound to an RHouse field through
 * the base record dialog. The base loads the record into the inputs and reads them back on save.
 * Units and floors use integer inputs. The community and construction-type combos each have a
 * button beside them, one to pick a community and one to edit the pick list. Both combos are
 * filled during construction, after binding.
 */
#include "forms/thouseeditfrm.h"

#include <QFormLayout>
#include <QToolButton>

#include "framework/commandguard.h"
#include "framework/tlayoutkit.h"
#include "office/tpicklistset.h"
#include "uis/tcombobox.h"

THouseEditFrm::THouseEditFrm(QWidget* parent) : TRecordDlgFrm(parent) {
  setObjectName(QStringLiteral("HouseEditFrm"));
  setWindowTitle(QStringLiteral("楼宇"));
  QWidget* body = Body();
  auto* form = new QFormLayout(body);

  edtCommunity1 = new TComboBox(body);
  edtCommunity1->setObjectName(QStringLiteral("edtCommunity1"));
  edtCommunity1->setMinimumWidth(240);
  btnCommunity1 = MoreButton(body, QStringLiteral("btnCommunity1"));
  edtName1 = TextInput(body, QStringLiteral("edtName1"), 50);
  edtUnits1 = TextInput(body, QStringLiteral("edtUnits1"), 0, etInteger);
  edtFloors1 = TextInput(body, QStringLiteral("edtFloors1"), 0, etInteger);
  edtConstructype1 = new TComboBox(body, true);
  edtConstructype1->setObjectName(QStringLiteral("edtConstructype1"));
  btnConstructype1 = MoreButton(body, QStringLiteral("btnConstructype1"));
  edtNotes1 = TextInput(body, QStringLiteral("edtNotes1"), 50);

  form->addRow(QStringLiteral("所在小区"), WithButton(edtCommunity1, btnCommunity1));
  form->addRow(QStringLiteral("楼宇名称"), edtName1);
  form->addRow(QStringLiteral("单元数"), edtUnits1);
  form->addRow(QStringLiteral("楼层数"), edtFloors1);
  form->addRow(QStringLiteral("房屋结构"), WithButton(edtConstructype1, btnConstructype1));
  form->addRow(QStringLiteral("备注"), edtNotes1);

  // The chosen community's key and name (null and empty when none); loading selects (or adds)
  // the record's community.
  Bind([this](const RHouse& r) { edtCommunity1->SetCommunity(r.CommunityId, r.CommunityName); },
       [this](RHouse& r) {
         // Saving reads both the key and the name from the combo, so the record carries the
         // community name along with its key.
         r.CommunityId = edtCommunity1->CommunityId();
         r.CommunityName = edtCommunity1->Community().Name;
       });
  Bind(edtName1, &RHouse::Name);
  Bind(edtUnits1, &RHouse::Units);
  Bind(edtFloors1, &RHouse::Floors);
  Bind(edtConstructype1, &RHouse::Constructype);
  Bind(edtNotes1, &RHouse::Notes);

  edtCommunity1->FillCommunity();
  edtConstructype1->FillPickList(TPickListSet::Constructype);
  // A community picked through the button lands in the combo, which the bind above reads when
  // saving.
  connect(btnCommunity1, &QToolButton::clicked, this, Guarded([this] { edtCommunity1->PickCommunity(); }));
  connect(btnConstructype1, &QToolButton::clicked, this,
          Guarded([this] { edtConstructype1->EditPickList(TPickListSet::Constructype); }));
  // Focus starts on the name rather than on the community, which is the first row.
  edtName1->setFocus();
}
