#include "forms/tcheckineditfrm.h"

#include <QFormLayout>
#include <QLabel>

#include "data/tpicklistset.h"
#include "forms/editrows.h"
#include "framework/commandguard.h"
#include "framework/tyldatetimepicker.h"
#include "framework/tyledit.h"
#include "framework/tylmemo.h"
#include "objs/roomtext.h"
#include "uis/tcombobox.h"

TCheckinEditFrm::TCheckinEditFrm(QWidget* parent) : TADlgFrm(parent) {
  setObjectName(QStringLiteral("CheckinEditFrm"));
  setWindowTitle(QStringLiteral("住户"));
  QWidget* body = Body();
  auto* form = new QFormLayout(body);

  txtRoomNo1 = new QLabel(body);
  txtRoomtype1 = new QLabel(body);
  txtOrientation1 = new QLabel(body);
  txtBuildArea1 = new QLabel(body);
  txtRoomNo1->setObjectName(QStringLiteral("txtRoomNo1"));
  txtRoomtype1->setObjectName(QStringLiteral("txtRoomtype1"));
  txtOrientation1->setObjectName(QStringLiteral("txtOrientation1"));
  txtBuildArea1->setObjectName(QStringLiteral("txtBuildArea1"));
  edtIndate1 = new TylDateTimePicker(body, true, TylDateTimePicker::dtkDate);
  edtIndate1->setObjectName(QStringLiteral("edtIndate1"));
  edtInkind1 = new TComboBox(body, true);
  edtInkind1->setObjectName(QStringLiteral("edtInkind1"));
  edtInkind1->setMinimumWidth(240);
  btnInkind1 = MoreButton(body, QStringLiteral("btnInkind1"));
  edtName1 = new TylEdit(body);
  edtName1->setObjectName(QStringLiteral("edtName1"));
  edtLinktel1 = new TylEdit(body);
  edtLinktel1->setObjectName(QStringLiteral("edtLinktel1"));
  edtMobile1 = new TylEdit(body);
  edtMobile1->setObjectName(QStringLiteral("edtMobile1"));
  edtIdCode1 = new TylEdit(body);
  edtIdCode1->setObjectName(QStringLiteral("edtIdCode1"));
  edtBankCode1 = new TylEdit(body);
  edtBankCode1->setObjectName(QStringLiteral("edtBankCode1"));
  edtBankName1 = new TylEdit(body);
  edtBankName1->setObjectName(QStringLiteral("edtBankName1"));
  for (TylEdit* e : {edtName1, edtLinktel1, edtMobile1, edtIdCode1, edtBankCode1, edtBankName1})
    e->setMaxLength(50);
  edtMemos1 = new TylMemo(body);
  edtMemos1->setObjectName(QStringLiteral("edtMemos1"));
  edtMemos1->setTabChangesFocus(true);
  edtMemos1->setFixedHeight(72);

  form->addRow(QStringLiteral("房屋编号:"), txtRoomNo1);
  form->addRow(QStringLiteral("房间户型:"), txtRoomtype1);
  form->addRow(QStringLiteral("朝向:"), txtOrientation1);
  form->addRow(QStringLiteral("建筑面积:"), txtBuildArea1);
  form->addRow(QStringLiteral("入住日期"), edtIndate1);
  form->addRow(QStringLiteral("入住方式"), WithButton(edtInkind1, btnInkind1));
  form->addRow(QStringLiteral("住户姓名"), edtName1);
  form->addRow(QStringLiteral("联系电话"), edtLinktel1);
  form->addRow(QStringLiteral("手机号码"), edtMobile1);
  form->addRow(QStringLiteral("身份证号"), edtIdCode1);
  form->addRow(QStringLiteral("银行账号"), edtBankCode1);
  form->addRow(QStringLiteral("开户名称"), edtBankName1);
  form->addRow(QStringLiteral("备注"), edtMemos1);

  edtInkind1->FillPickList(TPickListSet::Inkind);
  connect(btnInkind1, &QToolButton::clicked, this,
          Guarded([this] { edtInkind1->EditPickList(TPickListSet::Inkind); }));
  edtName1->setFocus();
}

bool TCheckinEditFrm::Execute(const RCheckin& record, const TSaveHandler<RCheckin>& save, QWidget* parent) {
  TCheckinEditFrm frm(parent);
  frm.SetSaveHandler(save);
  frm.Load(record);
  return frm.exec() == QDialog::Accepted;
}

void TCheckinEditFrm::Load(const RCheckin& r) {
  m_record = r;
  txtRoomNo1->setText(RoomTitle(r.CommunityName, r.HouseName, r.UnitNo, r.RoomNo));
  txtRoomtype1->setText(r.Roomtype);
  txtOrientation1->setText(r.Orientation);
  txtBuildArea1->setText(AreaText(r.BuildArea));
  // A stored date shows ticked; none shows today's date, unticked.
  edtIndate1->SetAsDate(r.Indate.toDate());
  if (r.Indate.isValid()) edtIndate1->SetChecked(true);
  edtInkind1->setEditText(r.Inkind);
  edtName1->setText(r.Name);
  edtLinktel1->setText(r.Linktel);
  edtMobile1->setText(r.Mobile);
  edtIdCode1->setText(r.IdCode);
  edtBankCode1->setText(r.BankCode);
  edtBankName1->setText(r.BankName);
  edtMemos1->setPlainText(r.Memos);
}

RCheckin TCheckinEditFrm::Record() const {
  RCheckin r = m_record;
  const QDate date = edtIndate1->AsDate();
  r.Indate = date.isValid() ? QVariant(date.startOfDay()) : QVariant();
  r.Inkind = edtInkind1->currentText();
  r.Name = edtName1->text();
  r.Linktel = edtLinktel1->text();
  r.Mobile = edtMobile1->text();
  r.IdCode = edtIdCode1->text();
  r.BankCode = edtBankCode1->text();
  r.BankName = edtBankName1->text();
  r.Memos = edtMemos1->toPlainText();
  return r;
}

bool TCheckinEditFrm::OkQuery() {
  RCheckin r = Record();
  return m_save && m_save(r);
}
