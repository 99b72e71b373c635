#include "forms/thouseeditfrm.h"

#include <QFormLayout>
#include <QToolButton>

#include "data/tpicklistset.h"
#include "forms/editrows.h"
#include "framework/commandguard.h"
#include "framework/tyledit.h"
#include "uis/tcombobox.h"

THouseEditFrm::THouseEditFrm(QWidget* parent) : TADlgFrm(parent) {
  setObjectName(QStringLiteral("HouseEditFrm"));
  setWindowTitle(QStringLiteral("楼宇"));
  QWidget* body = Body();
  auto* form = new QFormLayout(body);

  edtCommunity1 = new TComboBox(body);
  edtCommunity1->setObjectName(QStringLiteral("edtCommunity1"));
  edtCommunity1->setMinimumWidth(240);
  btnCommunity1 = MoreButton(body, QStringLiteral("btnCommunity1"));
  edtName1 = new TylEdit(body);
  edtName1->setObjectName(QStringLiteral("edtName1"));
  edtName1->setMaxLength(50);
  edtUnits1 = new TylEdit(etInteger, body);
  edtUnits1->setObjectName(QStringLiteral("edtUnits1"));
  edtFloors1 = new TylEdit(etInteger, body);
  edtFloors1->setObjectName(QStringLiteral("edtFloors1"));
  edtConstructype1 = new TComboBox(body, true);
  edtConstructype1->setObjectName(QStringLiteral("edtConstructype1"));
  btnConstructype1 = MoreButton(body, QStringLiteral("btnConstructype1"));
  edtNotes1 = new TylEdit(body);
  edtNotes1->setObjectName(QStringLiteral("edtNotes1"));
  edtNotes1->setMaxLength(50);

  form->addRow(QStringLiteral("所在小区"), WithButton(edtCommunity1, btnCommunity1));
  form->addRow(QStringLiteral("楼宇名称"), edtName1);
  form->addRow(QStringLiteral("单元数"), edtUnits1);
  form->addRow(QStringLiteral("楼层数"), edtFloors1);
  form->addRow(QStringLiteral("房屋结构"), WithButton(edtConstructype1, btnConstructype1));
  form->addRow(QStringLiteral("备注"), edtNotes1);

  edtCommunity1->FillCommunity();
  edtConstructype1->FillPickList(TPickListSet::Constructype);
  connect(btnCommunity1, &QToolButton::clicked, this, Guarded([this] { edtCommunity1->PickCommunity(); }));
  connect(btnConstructype1, &QToolButton::clicked, this,
          Guarded([this] { edtConstructype1->EditPickList(TPickListSet::Constructype); }));
  edtName1->setFocus();
}

bool THouseEditFrm::Execute(const RHouse& record, const TSaveHandler<RHouse>& save, QWidget* parent) {
  THouseEditFrm frm(parent);
  frm.SetSaveHandler(save);
  frm.Load(record);
  return frm.exec() == QDialog::Accepted;
}

void THouseEditFrm::Load(const RHouse& r) {
  m_id = r.Id;
  edtCommunity1->SetCommunity(r.CommunityId, r.CommunityName);
  edtName1->setText(r.Name);
  edtUnits1->SetAsVariant(r.Units);
  edtFloors1->SetAsVariant(r.Floors);
  edtConstructype1->setEditText(r.Constructype);
  edtNotes1->setText(r.Notes);
}

RHouse THouseEditFrm::Record() const {
  RHouse r;
  r.Id = m_id;
  const RCommunity community = edtCommunity1->Community();
  r.CommunityId = edtCommunity1->CommunityId();
  r.CommunityName = community.Name;
  r.Name = edtName1->text();
  r.Units = edtUnits1->AsVariant();
  r.Floors = edtFloors1->AsVariant();
  r.Constructype = edtConstructype1->currentText();
  r.Notes = edtNotes1->text();
  return r;
}

bool THouseEditFrm::OkQuery() {
  RHouse r = Record();
  return m_save && m_save(r);
}
