/*
 * Builds the operator editor on TRecordDlgFrm<TOperator>: text fields for login, password twice,
 * name, contact, note and discount limit, plus a checkable rights list. Bind supplies two lambdas,
 * one copying an operator into the fields and one copying the fields back into the operator given
 * to the save handler. The rights list starts empty and is filled from outside through AddRight.
 * Rights text is turned into ticks and back through TRightEntries, matched by position. OkQuery
 * checks the login, the password match and the discount range before the base check.
 */
#include "forms/toperatoreditorfrm.h"

#include <QFormLayout>
#include <QLabel>
#include <QListWidget>

#include "data/messageservice.h"
#include "framework/tyledit.h"

namespace {
// Item data role that holds each right's number on its list entry; it is read back in Entries.
constexpr int RightRole = Qt::UserRole + 1;
}

TOperatorEditorFrm::TOperatorEditorFrm(QWidget* parent) : TRecordDlgFrm<TOperator>(parent) {
  setObjectName(QStringLiteral("OperatorEditorFrm"));
  setWindowTitle(QStringLiteral("操作员属性"));
  // Creates a TylEdit in the dialog body, gives it its object name for lookup and a shared minimum
  // width.
  auto edit = [this](TylEdit*& field, const char* name) {
    field = new TylEdit(Body());
    field->setObjectName(QString::fromLatin1(name));
    field->setMinimumWidth(220);
  };
  edit(edtUserId1, "edtUserId1");
  edit(edtPassword1, "edtPassword1");
  edit(edtPassword2, "edtPassword2");
  edit(edtName1, "edtName1");
  edit(edtContact1, "edtContact1");
  edit(edtNote1, "edtNote1");
  edtDiscount1 = new TylEdit(etNumber, Body());
  edtDiscount1->setObjectName(QStringLiteral("edtDiscount1"));
  edtDiscount1->setToolTip(QStringLiteral("收款时最多可优惠应收金额的百分之几;留空则不能优惠"));
  for (TylEdit* e : {edtPassword1, edtPassword2}) e->setEchoMode(QLineEdit::Password);
  m_passwordHint = new QLabel(QStringLiteral("(不修改密码请留空)"), Body());
  m_passwordHint->setObjectName(QStringLiteral("lblPasswordHint1"));
  // Disabled so it draws greyed. SetUserId shows it only while an existing operator is being
  // edited.
  m_passwordHint->setEnabled(false);

  CheckListBox1 = new QListWidget(Body());
  CheckListBox1->setObjectName(QStringLiteral("CheckListBox1"));
  CheckListBox1->setMinimumHeight(200);
  // A double click on an entry toggles its tick.
  connect(CheckListBox1, &QListWidget::itemDoubleClicked, this, [](QListWidgetItem* item) {
    item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
  });

  auto* form = new QFormLayout(Body());
  form->setContentsMargins(0, 0, 0, 0);
  form->addRow(QStringLiteral("登陆名"), edtUserId1);
  form->addRow(QStringLiteral("密码"), edtPassword1);
  form->addRow(QStringLiteral("验证密码"), edtPassword2);
  form->addRow(QString(), m_passwordHint);
  form->addRow(QStringLiteral("姓名"), edtName1);
  form->addRow(QStringLiteral("联系方式"), edtContact1);
  form->addRow(QStringLiteral("备注"), edtNote1);
  form->addRow(QStringLiteral("权限"), CheckListBox1);
  form->addRow(QStringLiteral("优惠上限(%)"), edtDiscount1);

  // The load lambda starts from ClearEditor, so ticks from a previous operator never carry over,
  // and the login name decides new versus edit. The password fields are never filled from op, so
  // they start empty.
  Bind(
      [this](const TOperator& op) {
        ClearEditor();
        SetUserId(op.LoginId);
        SetName(op.Name);
        SetContact(op.Contact);
        SetNote(op.Note);
        SetRightsText(op.Rights);
        // A null or invalid limit shows as empty; otherwise up to 6 significant digits are shown.
        // For example 12.5 shows as "12.5" and 10.0 as "10".
        edtDiscount1->setText(op.DiscountLimit.isNull() || !op.DiscountLimit.isValid()
                                  ? QString()
                                  : QString::number(op.DiscountLimit.toDouble(), 'g', 6));
      },
      [this](TOperator& op) {
        op.LoginId = UserId();
        // Password is exactly the typed text, an empty string when the field was left blank.
        op.Password = Password();
        op.Name = Name();
        op.Contact = Contact();
        op.Note = Note();
        op.Rights = GetRightsText();
        // Null when the field is empty or blank (see DiscountLimit).
        op.DiscountLimit = DiscountLimit();
      });
  // Starts in the new-operator state before any load.
  ClearEditor();
}

void TOperatorEditorFrm::ClearEditor() {
  for (TylEdit* e : {edtUserId1, edtPassword1, edtPassword2, edtName1, edtContact1, edtNote1, edtDiscount1})
    e->clear();
  // Unticks every right without removing the entries added through AddRight.
  for (int i = 0; i < CheckListBox1->count(); ++i) CheckListBox1->item(i)->setCheckState(Qt::Unchecked);
  edtUserId1->setEnabled(true);
  m_passwordHint->setVisible(false);
  edtUserId1->setFocus();
}

void TOperatorEditorFrm::SetUserId(const QString& login) {
  edtUserId1->setText(login);
  // An empty login means a new operator: the login is editable and the hint is hidden. Any other
  // value locks the login, so the key being edited cannot change, shows the hint and puts the
  // cursor in the first password field.
  const bool editing = !login.isEmpty();
  edtUserId1->setEnabled(!editing);
  m_passwordHint->setVisible(editing);
  if (editing) edtPassword1->setFocus();
}

void TOperatorEditorFrm::SetPassword(const QString& password) {
  edtPassword1->setText(password);
  edtPassword2->setText(password);
}

void TOperatorEditorFrm::SetName(const QString& name) {
  edtName1->setText(name);
}

void TOperatorEditorFrm::SetContact(const QString& contact) {
  edtContact1->setText(contact);
}

void TOperatorEditorFrm::SetNote(const QString& note) {
  edtNote1->setText(note);
}

QString TOperatorEditorFrm::UserId() const {
  // Trimmed, so " bob " saves as "bob" and a login of only spaces counts as empty in OkQuery.
  return edtUserId1->text().trimmed();
}

QString TOperatorEditorFrm::Password() const {
  return edtPassword1->text();
}

QString TOperatorEditorFrm::Name() const {
  return edtName1->text();
}

QString TOperatorEditorFrm::Contact() const {
  return edtContact1->text();
}

QString TOperatorEditorFrm::Note() const {
  return edtNote1->text();
}

QVariant TOperatorEditorFrm::DiscountLimit() const {
  // Whitespace-only text counts as empty and gives a null variant instead of whatever AsVariant
  // would make of it.
  if (edtDiscount1->text().trimmed().isEmpty()) return {};
  return edtDiscount1->AsVariant();
}

void TOperatorEditorFrm::AddRight(const QString& caption, int right) {
  auto* item = new QListWidgetItem(caption, CheckListBox1);
  item->setData(RightRole, right);
  // User-checkable so that a click on the box toggles the tick; the double-click handler toggles
  // it as well.
  item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
  item->setCheckState(Qt::Unchecked);
}

int TOperatorEditorFrm::RightCount() const {
  return CheckListBox1->count();
}

// Snapshots the list in display order, one entry per item: caption, the right number from
// RightRole, and whether it is ticked.
TRightEntries TOperatorEditorFrm::Entries() const {
  TRightEntries entries;
  for (int i = 0; i < CheckListBox1->count(); ++i) {
    const QListWidgetItem* item = CheckListBox1->item(i);
    entries.append({item->text(), item->data(RightRole).toInt(), item->checkState() == Qt::Checked});
  }
  return entries;
}

QString TOperatorEditorFrm::GetRightsText() const {
  return RightsText(Entries());
}

// Takes the current entries, and the free function SetRightsText (reached through :: because this
// member hides its name) marks which are checked for the text. Each Checked flag is then written
// back to the item at the same index, which relies on Entries keeping list order.
void TOperatorEditorFrm::SetRightsText(const QString& rightsText) {
  TRightEntries entries = Entries();
  ::SetRightsText(entries, rightsText);
  for (int i = 0; i < entries.size(); ++i)
    CheckListBox1->item(i)->setCheckState(entries[i].Checked ? Qt::Checked : Qt::Unchecked);
}

bool TOperatorEditorFrm::OkQuery() {
  if (UserId().isEmpty()) {
    ShowInfo(QStringLiteral("必须填写登陆名."));
    edtUserId1->setFocus();
    return false;
  }
  // The two fields are compared raw, not trimmed. On a mismatch both are cleared so the user
  // retypes both.
  if (edtPassword1->text() != edtPassword2->text()) {
    ShowInfo(QStringLiteral("两次输入的密码不一样,请重新输入."));
    edtPassword1->clear();
    edtPassword2->clear();
    edtPassword1->setFocus();
    return false;
  }
  const QVariant limit = DiscountLimit();
  // Only a non-empty limit is range-checked. 0 and 100 pass, while -1 or 100.5 are refused.
  if (limit.isValid() && (limit.toDouble() < 0 || limit.toDouble() > 100)) {
    ShowInfo(QStringLiteral("优惠上限是应收金额的百分比,应在0到100之间."));
    edtDiscount1->setFocus();
    return false;
  }
  // The base check runs only after all three local checks pass.
  return TRecordDlgFrm<TOperator>::OkQuery();
}
