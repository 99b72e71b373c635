/*
 * Builds the resident dialog's form on the room-line base: a date input, a pick-list combo with
 * its button, six one-line texts and a memo, each added as a labelled row. Each input is then
 * bound to the matching RCheckin field, so the base dialog can move values between the record and
 * the inputs. The name input takes the first focus.
 */
#include "forms/tcheckineditfrm.h"

#include "office/tpicklistset.h"

TCheckinEditFrm::TCheckinEditFrm(QWidget* parent) : TRoomLineDlgFrm(parent) {
  setObjectName(QStringLiteral("CheckinEditFrm"));
  setWindowTitle(QStringLiteral("住户"));
  QFormLayout* form = Form();
  edtIndate1 = DateInput(QStringLiteral("edtIndate1"));
  form->addRow(QStringLiteral("入住日期"), edtIndate1);
  // edtInkind1 and btnInkind1 are only set through PickListRow's arguments, so the width below
  // must come after this call.
  form->addRow(QStringLiteral("入住方式"),
               PickListRow(QStringLiteral("edtInkind1"), TPickListSet::Inkind, edtInkind1, btnInkind1));
  edtInkind1->setMinimumWidth(240);
  edtName1 = Text50(QStringLiteral("edtName1"));
  edtLinktel1 = Text50(QStringLiteral("edtLinktel1"));
  edtMobile1 = Text50(QStringLiteral("edtMobile1"));
  edtIdCode1 = Text50(QStringLiteral("edtIdCode1"));
  edtBankCode1 = Text50(QStringLiteral("edtBankCode1"));
  edtBankName1 = Text50(QStringLiteral("edtBankName1"));
  edtMemos1 = MemoInput(QStringLiteral("edtMemos1"));
  form->addRow(QStringLiteral("住户姓名"), edtName1);
  form->addRow(QStringLiteral("联系电话"), edtLinktel1);
  form->addRow(QStringLiteral("手机号码"), edtMobile1);
  form->addRow(QStringLiteral("身份证号"), edtIdCode1);
  form->addRow(QStringLiteral("银行账号"), edtBankCode1);
  form->addRow(QStringLiteral("开户名称"), edtBankName1);
  form->addRow(QStringLiteral("备注"), edtMemos1);

  Bind(edtIndate1, &RCheckin::Indate);
  Bind(edtInkind1, &RCheckin::Inkind);
  Bind(edtName1, &RCheckin::Name);
  Bind(edtLinktel1, &RCheckin::Linktel);
  Bind(edtMobile1, &RCheckin::Mobile);
  Bind(edtIdCode1, &RCheckin::IdCode);
  Bind(edtBankCode1, &RCheckin::BankCode);
  Bind(edtBankName1, &RCheckin::BankName);
  Bind(edtMemos1, &RCheckin::Memos);
  edtName1->setFocus();
}
