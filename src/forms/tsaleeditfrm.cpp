/*
 * Builds the owner dialog on the room-line base: the contract inputs, the pay kind pick list with
 * its edit button, then the owner's contact details and a memo, all added below the base's
 * read-only room rows. Each input is bound to the matching RSale field, so loading and saving go
 * through the base's Bind. Focus starts on the contract number.
 */
#include "forms/tsaleeditfrm.h"

#include "office/tpicklistset.h"

TSaleEditFrm::TSaleEditFrm(QWidget* parent) : TRoomLineDlgFrm(parent) {
  setObjectName(QStringLiteral("SaleEditFrm"));
  setWindowTitle(QStringLiteral("业主"));
  QFormLayout* form = Form();
  edtContNo1 = Text50(QStringLiteral("edtContNo1"));
  edtContNo1->setMinimumWidth(260);
  // The amount passes 0 as the length argument that Text50 sets to 50, and etNumber as its kind.
  edtContFund1 = TextInput(Body(), QStringLiteral("edtContFund1"), 0, etNumber);
  edtContDate1 = DateInput(QStringLiteral("edtContDate1"));
  form->addRow(QStringLiteral("合同编号"), edtContNo1);
  form->addRow(QStringLiteral("合同金额"), edtContFund1);
  form->addRow(QStringLiteral("合同日期"), edtContDate1);
  // PickListRow sets edtPaykind1 and btnPaykind1 through its reference parameters, so both are
  // valid after this call and before the Bind below.
  form->addRow(QStringLiteral("付款方式"),
               PickListRow(QStringLiteral("edtPaykind1"), TPickListSet::Paykind, edtPaykind1, btnPaykind1));
  edtOwnerName1 = Text50(QStringLiteral("edtOwnerName1"));
  edtOwnerTel1 = Text50(QStringLiteral("edtOwnerTel1"));
  edtOwnerMobile1 = Text50(QStringLiteral("edtOwnerMobile1"));
  edtIdCode1 = Text50(QStringLiteral("edtIdCode1"));
  edtMemos1 = MemoInput(QStringLiteral("edtMemos1"));
  form->addRow(QStringLiteral("业主姓名"), edtOwnerName1);
  form->addRow(QStringLiteral("联系电话"), edtOwnerTel1);
  form->addRow(QStringLiteral("手机号码"), edtOwnerMobile1);
  form->addRow(QStringLiteral("身份证号"), edtIdCode1);
  form->addRow(QStringLiteral("备注"), edtMemos1);

  Bind(edtContNo1, &RSale::ContNo);
  Bind(edtContFund1, &RSale::ContFund);
  Bind(edtContDate1, &RSale::ContDate);
  Bind(edtPaykind1, &RSale::Paykind);
  Bind(edtOwnerName1, &RSale::OwnerName);
  Bind(edtOwnerTel1, &RSale::OwnerTel);
  Bind(edtOwnerMobile1, &RSale::OwnerMobile);
  Bind(edtIdCode1, &RSale::IdCode);
  Bind(edtMemos1, &RSale::Memos);
  edtContNo1->setFocus();
}
