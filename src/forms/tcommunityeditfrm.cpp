/*
 * Builds the community dialog: three labelled text inputs in a form layout, each bound to an
 * RCommunity field so the record dialog base can move values between the record and the inputs.
 * The name input is widened and takes the first focus.
 */
#include "forms/tcommunityeditfrm.h"

#include <QFormLayout>

#include "framework/tlayoutkit.h"

TCommunityEditFrm::TCommunityEditFrm(QWidget* parent) : TRecordDlgFrm(parent) {
  setObjectName(QStringLiteral("CommunityEditFrm"));
  setWindowTitle(QStringLiteral("小区"));
  auto* form = new QFormLayout(Body());
  edtName1 = TextInput(Body(), QStringLiteral("edtName1"), 30);
  edtName1->setMinimumWidth(280);
  edtAddr1 = TextInput(Body(), QStringLiteral("edtAddr1"), 50);
  edtNotes1 = TextInput(Body(), QStringLiteral("edtNotes1"), 50);
  form->addRow(QStringLiteral("小区名称"), edtName1);
  form->addRow(QStringLiteral("地址"), edtAddr1);
  form->addRow(QStringLiteral("备注"), edtNotes1);
  Bind(edtName1, &RCommunity::Name);
  Bind(edtAddr1, &RCommunity::Addr);
  Bind(edtNotes1, &RCommunity::Notes);
  edtName1->setFocus();
}
