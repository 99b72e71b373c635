/*
 * Hashes, checks and stores operator passwords, and answers rights checks for one operator row
 * loaded by login id. Load copies the row's columns into the members. CheckPassword and
 * VerifyPassword parse the stored "pbkdf2-sha256$iterations$salt$hash" string and compare it with
 * a fresh derivation. SavePassword writes a newly salted hash to the database and then to the
 * member. CurrentOperator hands out the single process-wide instance.
 */
#include "data/toperator.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>

#include "data/eylerror.h"
#include "data/messageservice.h"
#include "data/tdatabase.h"
#include "data/trecordset.h"

namespace {

// Written into each new hash string, and verification reads the count back from that string.
// Because MinIterations equals this value, raising it makes stored hashes that carry the old count
// fail verification.
constexpr int HashIterations = 120000;
// A stored count is trusted only within the program's own range: a lower one would make a hash
// cheap to guess, a huge one would stall every login.
constexpr int MinIterations = HashIterations;
constexpr int MaxIterations = 10 * HashIterations;
constexpr int HashBytes = 32;
constexpr int SaltBytes = 16;

// PBKDF2 with SHA-256 over the UTF-8 bytes of the typed text gives a 32-byte key, the same length
// VerifyPassword requires of the stored hash.
QByteArray Derive(const QString& typed, const QByteArray& salt, int iterations) {
  return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, typed.toUtf8(), salt, iterations,
                                            HashBytes);
}

// Compares without stopping at the first difference, so timing tells nothing about the hash.
bool SameBytes(const QByteArray& a, const QByteArray& b) {
  if (a.size() != b.size()) return false;
  unsigned char diff = 0;
  for (int i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a.at(i) ^ b.at(i));
  return diff == 0;
}

}  // namespace

void TOperator::Load(const QString& loginId) {
  TRecordSet rs;
  // Open answers -1 on failure, or the row count. Anything but exactly one row leaves every member
  // as it was.
  if (rs.Open(QStringLiteral(
                  "select LoginId,Password,Name,Contact,[Note],Rights from operator where LoginId=:LoginId"),
              {MakeParam("LoginId", loginId)}) != 1)
    return;
  LoginId = rs.Fields(0).AsString();
  Password = rs.Fields(1).AsString();
  Name = rs.Fields(2).AsString();
  Contact = rs.Fields(3).AsString();
  Note = rs.Fields(4).AsString();
  Rights = rs.Fields(5).AsString();
}

bool TOperator::CheckPassword(const QString& typed) const {
  if (LoginId.isEmpty()) return false;
  // An operator with no stored password passes only an empty entry.
  if (Password.isEmpty()) return typed.isEmpty();
  return VerifyPassword(typed, Password);
}

bool TOperator::HasRight(int right) const {
  // Rights is matched as a comma-delimited list with commas at both ends: right 5 matches ",5,"
  // but not ",15,".
  return IsSuperUser() || Rights.contains(QStringLiteral(",%1,").arg(right));
}

bool TOperator::CheckRight(int right, bool abort) const {
  if (HasRight(right)) return true;
  ShowInfo(QStringLiteral("对不起,您没有该功能的操作权限,请与管理员联系(%1).").arg(right));
  // With abort set, EAbort is raised after the message instead of returning false.
  if (abort) throw EAbort();
  return false;
}

void TOperator::SavePassword(const QString& newPassword) {
  const QString hash = HashPassword(newPassword);
  TheDatabase().Execute(QStringLiteral("update operator set [Password]=:Password where LoginId=:LoginId"),
                        {MakeParam("Password", hash), MakeParam("LoginId", LoginId)});
  // The member follows the stored value, so a later CheckPassword in this session checks the new
  // password.
  Password = hash;
}

QString TOperator::HashPassword(const QString& typed) {
  QByteArray salt(SaltBytes, Qt::Uninitialized);
  // The 16 salt bytes are filled as four 32-bit words from the system generator. Every call gives
  // a new salt, so the same password stores differently each time.
  QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salt.data()), salt.size() / 4);
  return QStringLiteral("pbkdf2-sha256$%1$%2$%3")
      .arg(HashIterations)
      .arg(QString::fromLatin1(salt.toBase64()),
           QString::fromLatin1(Derive(typed, salt, HashIterations).toBase64()));
}

bool TOperator::VerifyPassword(const QString& typed, const QString& stored) {
  const QStringList parts = stored.split(u'$');
  if (parts.size() != 4 || parts.at(0) != QLatin1String("pbkdf2-sha256")) return false;
  bool ok = false;
  const int iterations = parts.at(1).toInt(&ok);
  // For example, a count of 50000 or 2000000 is refused before any derivation runs.
  if (!ok || iterations < MinIterations || iterations > MaxIterations) return false;
  const auto salt =
      QByteArray::fromBase64Encoding(parts.at(2).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
  const auto hash =
      QByteArray::fromBase64Encoding(parts.at(3).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
  // The conversion to bool reports whether decoding succeeded. Either decode failing, or the wrong
  // length, rejects the password.
  if (!salt || !hash || salt.decoded.size() != SaltBytes || hash.decoded.size() != HashBytes) return false;
  return SameBytes(Derive(typed, salt.decoded, iterations), hash.decoded);
}

TOperator& CurrentOperator() {
  // Created on first call and shared by every caller for the life of the process.
  static TOperator current;
  return current;
}
