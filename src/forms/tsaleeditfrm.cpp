#include "forms/tsaleeditfrm.h"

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

TSaleEditFrm::TSaleEditFrm(QWidget* parent) : TADlgFrm(parent) {
  setObjectName(QStringLiteral("SaleEditFrm"));
  setWindowTitle(QStringLiteral("业主"));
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
  edtContNo1 = new TylEdit(body);
  edtContNo1->setObjectName(QStringLiteral("edtContNo1"));
  edtContNo1->setMaxLength(50);
  edtContNo1->setMinimumWidth(260);
  edtContFund1 = new TylEdit(etNumber, body);
  edtContFund1->setObjectName(QStringLiteral("edtContFund1"));
  edtContDate1 = new TylDateTimePicker(body, true, TylDateTimePicker::dtkDate);
  edtContDate1->setObjectName(QStringLiteral("edtContDate1"));
  edtPaykind1 = new TComboBox(body, true);
  edtPaykind1->setObjectName(QStringLiteral("edtPaykind1"));
  btnPaykind1 = MoreButton(body, QStringLiteral("btnPaykind1"));
  edtOwnerName1 = new TylEdit(body);
  edtOwnerName1->setObjectName(QStringLiteral("edtOwnerName1"));
  edtOwnerTel1 = new TylEdit(body);
  edtOwnerTel1->setObjectName(QStringLiteral("edtOwnerTel1"));
  edtOwnerMobile1 = new TylEdit(body);
  edtOwnerMobile1->setObjectName(QStringLiteral("edtOwnerMobile1"));
  edtIdCode1 = new TylEdit(body);
  edtIdCode1->setObjectName(QStringLiteral("edtIdCode1"));
  for (TylEdit* e : {edtOwnerName1, edtOwnerTel1, edtOwnerMobile1, edtIdCode1}) e->setMaxLength(50);
  edtMemos1 = new TylMemo(body);
  edtMemos1->setObjectName(QStringLiteral("edtMemos1"));
  edtMemos1->setTabChangesFocus(true);
  edtMemos1->setFixedHeight(72);

  form->addRow(QStringLiteral("房屋编号:"), txtRoomNo1);
  form->addRow(QStringLiteral("房间户型:"), txtRoomtype1);
  form->addRow(QStringLiteral("朝向:"), txtOrientation1);
  form->addRow(QStringLiteral("建筑面积:"), txtBuildArea1);
  form->addRow(QStringLiteral("合同编号"), edtContNo1);
  form->addRow(QStringLiteral("合同金额"), edtContFund1);
  form->addRow(QStringLiteral("合同日期"), edtContDate1);
  form->addRow(QStringLiteral("付款方式"), WithButton(edtPaykind1, btnPaykind1));
  form->addRow(QStringLiteral("业主姓名"), edtOwnerName1);
  form->addRow(QStringLiteral("联系电话"), edtOwnerTel1);
  form->addRow(QStringLiteral("手机号码"), edtOwnerMobile1);
  form->addRow(QStringLiteral("身份证号"), edtIdCode1);
  form->addRow(QStringLiteral("备注"), edtMemos1);

  edtPaykind1->FillPickList(TPickListSet::Paykind);
  connect(btnPaykind1, &QToolButton::clicked, this,
          Guarded([this] { edtPaykind1->EditPickList(TPickListSet::Paykind); }));
  edtContNo1->setFocus();
}

bool TSaleEditFrm::Execute(const RSale& record, const TSaveHandler<RSale>& save, QWidget* parent) {
  TSaleEditFrm frm(parent);
  frm.SetSaveHandler(save);
  frm.Load(record);
  return frm.exec() == QDialog::Accepted;
}

void TSaleEditFrm::Load(const RSale& r) {
  m_record = r;
  txtRoomNo1->setText(RoomTitle(r.CommunityName, r.HouseName, r.UnitNo, r.RoomNo));
  txtRoomtype1->setText(r.Roomtype);
  txtOrientation1->setText(r.Orientation);
  txtBuildArea1->setText(AreaText(r.BuildArea));
  edtContNo1->setText(r.ContNo);
  edtContFund1->SetAsVariant(r.ContFund);
  // A stored date shows ticked; none shows today's date, unticked.
  edtContDate1->SetAsDate(r.ContDate.toDate());
  if (r.ContDate.isValid()) edtContDate1->SetChecked(true);
  edtPaykind1->setEditText(r.Paykind);
  edtOwnerName1->setText(r.OwnerName);
  edtOwnerTel1->setText(r.OwnerTel);
  edtOwnerMobile1->setText(r.OwnerMobile);
  edtIdCode1->setText(r.IdCode);
  edtMemos1->setPlainText(r.Memos);
}

RSale TSaleEditFrm::Record() const {
  RSale r = m_record;
  r.ContNo = edtContNo1->text();
  r.ContFund = edtContFund1->AsVariant();
  const QDate date = edtContDate1->AsDate();
  r.ContDate = date.isValid() ? QVariant(date.startOfDay()) : QVariant();
  r.Paykind = edtPaykind1->currentText();
  r.OwnerName = edtOwnerName1->text();
  r.OwnerTel = edtOwnerTel1->text();
  r.OwnerMobile = edtOwnerMobile1->text();
  r.IdCode = edtIdCode1->text();
  r.Memos = edtMemos1->toPlainText();
  return r;
}

bool TSaleEditFrm::OkQuery() {
  RSale r = Record();
  return m_save && m_save(r);
}
