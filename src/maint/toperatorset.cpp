/*
 * Converts rights between the editor's check list and the stored comma text, and keeps table
 * operator and a loaded copy in step. Each change runs its statement first and is copied into the
 * local set only after it, so the copy never takes a change the database refused. Typed passwords
 * are hashed before binding: an empty one means none on insert and the stored one kept on update.
 * Operators are found by login name both in the database and in the copy.
 */
#include "maint/toperatorset.h"

#include "data/eylerror.h"
#include "data/tdatabase.h"
#include "data/toperator.h"
#include "data/trecorddesc.h"

TRightEntries OperatorRightEntries() {
  TRightEntries entries;
  // The order of Rights::All() fixes the order of the list and of the written text.
  for (const Rights::TDef& d : Rights::All()) entries.append({d.Caption, d.Right});
  return entries;
}

QString RightsText(const TRightEntries& entries) {
  QString text;
  for (const TRightEntry& e : entries)
    if (e.Checked) text = QStringLiteral("%1,%2,").arg(text).arg(e.Right);
  return text;
}

void SetRightsText(TRightEntries& entries, const QString& rightsText) {
  // Searching with commas on both sides keeps 10 from matching inside ",100,"; an empty text ticks
  // nothing.
  for (TRightEntry& e : entries) e.Checked = rightsText.contains(QStringLiteral(",%1,").arg(e.Right));
}

TOperatorSet::TOperatorSet(QObject* owner) : TRecordSet(owner) {
  AddField(TFieldKind::WideText, QStringLiteral("LoginId"), 50, true, QStringLiteral("登陆名"));
  AddField(TFieldKind::WideText, QStringLiteral("Password"), 200, true, QStringLiteral("密码"));
  AddField(TFieldKind::WideText, QStringLiteral("Name"), 50, true, QStringLiteral("姓名"));
  AddField(TFieldKind::WideText, QStringLiteral("Contact"), 50, true, QStringLiteral("联系方式"));
  AddField(TFieldKind::WideText, QStringLiteral("Note"), 50, true, QStringLiteral("备注"));
  AddField(TFieldKind::Memo, QStringLiteral("Rights"), -1, true, QStringLiteral("权限"));
  AddField(TFieldKind::Float, QStringLiteral("DiscountLimit"), -1, true, QStringLiteral("优惠上限(%)"));
}

int TOperatorSet::Open() {
  // Ordered so that every workstation shows the operators in the same order.
  return TRecordSet::Open(QStringLiteral("select * from operator where LoginId<>'sa' order by LoginId"));
}

void TOperatorSet::InsertOperator(const QString& login, const QString& password, const QString& rights,
                                  const QString& note, const QString& contact, const QString& name,
                                  const QVariant& discountLimit) {
  // An empty password binds null so the column stays empty; otherwise only the hash is bound,
  // never the typed text.
  const QVariant stored = password.isEmpty() ? QVariant() : QVariant(TOperator::HashPassword(password));
  // Operators are keyed by their login name (a text the user types, no handed-out number), and the
  // password column is written only when a new one is typed: the statements are written here.
  try {
    TheDatabase().Execute(
        QStringLiteral(
            "insert into operator(LoginId,[Password],Name,Contact,[Note],Rights,DiscountLimit)values("
            ":LoginId,:Password,:Name,:Contact,:Note,:Rights,:DiscountLimit)"),
        {MakeParam(QStringLiteral("LoginId"), login), MakeParam(QStringLiteral("Password"), stored),
         MakeParam(QStringLiteral("Name"), name), MakeParam(QStringLiteral("Contact"), contact),
         MakeParam(QStringLiteral("Note"), note), MakeParam(QStringLiteral("Rights"), rights),
         MakeParam(QStringLiteral("DiscountLimit"), NullParam(discountLimit))});
  } catch (const EDatabaseError& e) {
    // The key refuses a taken name; say so in words instead of the driver's text.
    if (e.IsUniqueViolation())
      throw EYlError(QStringLiteral("登陆名 %1 已经存在,请换一个登陆名.").arg(login));
    // Any other database error passes up unchanged and the local copy is not touched.
    throw;
  }
  // The copy takes the row only after the insert worked; its Password field holds the same hash
  // that was stored.
  Append();
  UserIdField().SetValue(login);
  PasswdField().SetValue(stored);
  NameField().SetValue(name);
  ContactField().SetValue(contact);
  NoteField().SetValue(note);
  RightsField().SetValue(rights);
  DiscountLimitField().SetValue(NullParam(discountLimit));
  Post();
}

bool TOperatorSet::UpdateOperator(const QString& login, const QString& password, const QString& rights,
                                  const QString& note, const QString& contact, const QString& name,
                                  const QVariant& discountLimit) {
  TDBParameters params{MakeParam(QStringLiteral("Name"), name),
                       MakeParam(QStringLiteral("Contact"), contact),
                       MakeParam(QStringLiteral("Note"), note),
                       MakeParam(QStringLiteral("Rights"), rights),
                       MakeParam(QStringLiteral("DiscountLimit"), NullParam(discountLimit)),
                       MakeParam(QStringLiteral("LoginId"), login)};
  QString hash;
  int count = 0;
  // By login name; the password only when a new one is typed (see InsertOperator).
  if (password.isEmpty()) {
    count = TheDatabase().ExecuteCount(
        QStringLiteral("update operator set Name=:Name,Contact=:Contact,[Note]=:Note,Rights=:Rights,"
                       "DiscountLimit=:DiscountLimit where LoginId=:LoginId"),
        params);
  } else {
    hash = TOperator::HashPassword(password);
    params.append(MakeParam(QStringLiteral("Password"), hash));
    count = TheDatabase().ExecuteCount(QStringLiteral("update operator set [Password]=:Password,Name=:Name,"
                                                      "Contact=:Contact,[Note]=:Note,Rights=:Rights,"
                                                      "DiscountLimit=:DiscountLimit where LoginId=:LoginId"),
                                       params);
  }
  // The login is looked up in the copy whether or not the update found a row.
  const bool found = Locate(QStringLiteral("LoginId"), login);
  if (count == 0) {
    // No row was updated, so the operator is gone from the database; the copy drops it too.
    if (found) Delete();
    return false;
  }
  // An operator missing from the copy is left out of it; the answer is still true, as the database
  // row changed.
  if (found) {
    Edit();
    // The copy's hash changes only when a new password was typed, as in the statement that ran.
    if (!hash.isEmpty()) PasswdField().SetValue(hash);
    NameField().SetValue(name);
    ContactField().SetValue(contact);
    NoteField().SetValue(note);
    RightsField().SetValue(rights);
    DiscountLimitField().SetValue(NullParam(discountLimit));
    Post();
  }
  return true;
}

bool TOperatorSet::DeleteOperator(const QString& login) {
  // By login name, the operator's key (see InsertOperator).
  const int count = TheDatabase().ExecuteCount(QStringLiteral("delete from operator where LoginId=:LoginId"),
                                               {MakeParam(QStringLiteral("LoginId"), login)});
  // The copy drops the login whether or not the database deleted a row.
  if (Locate(QStringLiteral("LoginId"), login)) Delete();
  return count > 0;
}
