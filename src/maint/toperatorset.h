#pragma once

#include <QList>
#include <QString>

#include "data/trecordset.h"

// One entry of the rights list of the operator editor: a caption and the right it grants.
struct TRightEntry {
  QString Caption;
  int Right = 0;
  bool Checked = false;
};
using TRightEntries = QList<TRightEntry>;

// The entries the operators dialog offers: every right the program checks, in the order they
// are shown and written.
TRightEntries OperatorRightEntries();
// The rights text of the ticked entries in list order: ",100,,10002,".
QString RightsText(const TRightEntries& entries);
// Ticks each entry exactly when the text holds ",N," of its number.
void SetRightsText(TRightEntries& entries, const QString& rightsText);

// The operators of table operator except the super user "sa", who is never listed (so neither
// its rights nor its password can be changed here). Passwords are typed in and stored as salted
// hashes; the Password column of the local copy holds the stored hash.
class TOperatorSet : public TRecordSet {
  Q_OBJECT

 public:
  explicit TOperatorSet(QObject* owner = nullptr);

  int Open();

  TField UserIdField() { return FieldByName(QStringLiteral("LoginId")); }
  TField PasswdField() { return FieldByName(QStringLiteral("Password")); }
  TField NameField() { return FieldByName(QStringLiteral("Name")); }
  TField ContactField() { return FieldByName(QStringLiteral("Contact")); }
  TField NoteField() { return FieldByName(QStringLiteral("Note")); }
  TField RightsField() { return FieldByName(QStringLiteral("Rights")); }
  TField DiscountLimitField() { return FieldByName(QStringLiteral("DiscountLimit")); }

  // Adds an operator; an empty password leaves none set (the first login asks for one). A login
  // name that is taken raises EYlError "登陆名 xx 已经存在,请换一个登陆名.".
  // discountLimit: the largest discount in percent of the amount due, null for none.
  void InsertOperator(const QString& login, const QString& password, const QString& rights,
                      const QString& note, const QString& contact, const QString& name,
                      const QVariant& discountLimit = QVariant());
  // Stores the fields of a listed operator; an empty password keeps the stored one. False when
  // the row is gone (another workstation deleted it); the local copy then drops it too.
  bool UpdateOperator(const QString& login, const QString& password, const QString& rights,
                      const QString& note, const QString& contact, const QString& name,
                      const QVariant& discountLimit = QVariant());
  // False when no row was deleted.
  bool DeleteOperator(const QString& login);
};
