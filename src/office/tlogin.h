#pragma once

#include <QString>
#include <QStringList>

// The login rules: from the command line or by one attempt of the login dialog. On success the
// current operator (CurrentOperator()) holds the operator that logged in.
class TLogin {
 public:
  // Exactly three arguments (login name, password and one more that is not read) log in without
  // the dialog. Any other count answers false and leaves everything untouched; a failed attempt
  // leaves the current operator empty.
  static bool FromArguments(const QStringList& arguments);

  // One press of OK in the login dialog: true when the login name exists and the password
  // matches; the current operator is then that operator and the name is remembered as
  // LastLoginId. A failure changes nothing.
  static bool Attempt(const QString& loginId, const QString& password);

  // The names offered in the dialog's list: every operator except "sa", in the order returned.
  static QStringList LoginNames();
  // The name the dialog starts with: the last one logged in, else "sa".
  static QString InitialLoginId();
};
