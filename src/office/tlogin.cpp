/*
 * Carries out the login steps against table operator and the shared current operator, and
 * remembers the last login name for the dialog.
 */
#include "office/tlogin.h"

#include "data/eylerror.h"
#include "data/tconfiger.h"
#include "data/trecordset.h"
#include "office/toperator.h"

bool TLogin::FromArguments(const QStringList& arguments) {
  if (arguments.size() != 3) return false;
  TOperator& current = CurrentOperator();
  // Clearing matters because Load leaves the object untouched when the name has no row, so nothing
  // of an earlier operator survives.
  current.Clear();
  current.Load(arguments.at(0));
  if (current.CheckPassword(arguments.at(1))) return true;
  current.Clear();
  return false;
}

bool TLogin::Attempt(const QString& loginId, const QString& password) {
  // A separate candidate is checked first, so a wrong password leaves the current operator as it
  // was.
  TOperator candidate;
  candidate.Load(loginId);
  if (!candidate.CheckPassword(password)) return false;
  TOperator& current = CurrentOperator();
  current.Clear();
  current.Load(candidate.LoginId);
  try {
    WriteLastLoginId(current.LoginId);
  } catch (const EYlError&) {
    // Remembering the name is a convenience; a read-only home folder must not stop the login.
  }
  return true;
}

QStringList TLogin::LoginNames() {
  TRecordSet rs;
  rs.Open(QStringLiteral("select * from operator where LoginId<>'sa'"));
  QStringList names;
  for (rs.First(); !rs.Eof(); rs.Next()) names.append(rs.FieldByName(QStringLiteral("LoginId")).AsString());
  return names;
}

QString TLogin::InitialLoginId() {
  const QString last = ReadLastLoginId();
  return last.isEmpty() ? QStringLiteral("sa") : last;
}
