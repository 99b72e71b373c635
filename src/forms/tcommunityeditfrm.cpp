#include "forms/tcommunityeditfrm.h"

#include <QFormLayout>

#include "framework/tyledit.h"

TCommunityEditFrm::TCommunityEditFrm(QWidget* parent) : TADlgFrm(parent) {
  setObjectName(QStringLiteral("CommunityEditFrm"));
  setWindowTitle(QStringLiteral("小区"));
  auto* form = new QFormLayout(Body());
  edtName1 = new TylEdit(Body());
  edtName1->setObjectName(QStringLiteral("edtName1"));
  edtName1->setMaxLength(30);
  edtName1->setMinimumWidth(280);
  edtAddr1 = new TylEdit(Body());
  edtAddr1->setObjectName(QStringLiteral("edtAddr1"));
  edtAddr1->setMaxLength(50);
  edtNotes1 = new TylEdit(Body());
  edtNotes1->setObjectName(QStringLiteral("edtNotes1"));
  edtNotes1->setMaxLength(50);
  form->addRow(QStringLiteral("小区名称"), edtName1);
  form->addRow(QStringLiteral("地址"), edtAddr1);
  form->addRow(QStringLiteral("备注"), edtNotes1);
  edtName1->setFocus();
}

bool TCommunityEditFrm::Execute(const RCommunity& record, const TSaveHandler<RCommunity>& save,
                                QWidget* parent) {
  TCommunityEditFrm frm(parent);
  frm.SetSaveHandler(save);
  frm.Load(record);
  return frm.exec() == QDialog::Accepted;
}

void TCommunityEditFrm::Load(const RCommunity& r) {
  m_id = r.Id;
  edtName1->setText(r.Name);
  edtAddr1->setText(r.Addr);
  edtNotes1->setText(r.Notes);
}

RCommunity TCommunityEditFrm::Record() const {
  RCommunity r;
  r.Id = m_id;
  r.Name = edtName1->text();
  r.Addr = edtAddr1->text();
  r.Notes = edtNotes1->text();
  return r;
}

bool TCommunityEditFrm::OkQuery() {
  RCommunity r = Record();
  return m_save && m_save(r);
}
