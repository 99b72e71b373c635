/*
 * Holds the operator's row, the right codes with their captions, and the password hash format.
 * Load fills an operator from table operator, and HasRight searches the Rights text for a
 * comma-wrapped code. CheckPassword accepts an empty stored password only for empty input;
 * otherwise it verifies the "pbkdf2-sha256$count$salt$key" text that HashPassword writes using a
 * random 16-byte salt and a 32-byte key. CurrentOperator is the single shared instance that login
 * fills.
 */
#include "office/toperator.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <algorithm>
#include <cmath>

#include "data/eylerror.h"
#include "data/messageservice.h"
#include "data/tdatabase.h"
#include "data/tmoney.h"
#include "data/trecordset.h"

namespace {

constexpr int HashIterations = 120000;
// A stored count is trusted only within the program's own range: a lower one would make a hash
// cheap to guess, a huge one would stall every login.
constexpr int MinIterations = HashIterations;
// Stored counts from 120000 to 1200000 are accepted.
constexpr int MaxIterations = 10 * HashIterations;
constexpr int HashBytes = 32;
constexpr int SaltBytes = 16;

QByteArray Derive(const QString& typed, const QByteArray& salt, int iterations) {
  return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, typed.toUtf8(), salt, iterations,
                                            HashBytes);
}

// Compares without stopping at the first difference, so timing tells nothing about the hash.
bool SameBytes(const QByteArray& a, const QByteArray& b) {
  if (a.size() != b.size()) return false;
  unsigned char diff = 0;
  // OR-ing every byte difference visits all the bytes whatever the input.
  for (int i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a.at(i) ^ b.at(i));
  return diff == 0;
}

}  // namespace

const QVector<Rights::TDef>& Rights::All() {
  static const QVector<TDef> all = {
      {ClearData, QStringLiteral("清除数据")},
      {CompanyInfo, QStringLiteral("公司信息设置")},
      {Operators, QStringLiteral("操作员及权限管理")},
      {Print, QStringLiteral("打印")},
      {PrintDesign, QStringLiteral("打印设计")},
      {Export, QStringLiteral("数据导出")},
      {ChooseColumns, QStringLiteral("列选择")},
      {SaveLayout, QStringLiteral("列样式保存")},
      {BackupSettings, QStringLiteral("备份设置")},
      {ToolsMenu, QStringLiteral("工具菜单设置")},
      {Collect, QStringLiteral("收款")},
      {Discount, QStringLiteral("收款优惠")},
      {AuditReceipt, QStringLiteral("收款单审核")},
      {DeleteReceipt, QStringLiteral("收款单撤单")},
      {EditFareItems, QStringLiteral("费用项目设置")},
      {EnterReadings, QStringLiteral("抄表录入及公表分摊")},
      {MakeBills, QStringLiteral("生成物业费")},
      {AuditBill, QStringLiteral("物业费单审核")},
  };
  return all;
}

QString Rights::Caption(int right) {
  for (const TDef& d : All())
    if (d.Right == right) return d.Caption;
  return {};
}

QVector<int> Rights::CounterRights() {
  return {Collect, Discount, AuditReceipt, DeleteReceipt, EditFareItems, EnterReadings, MakeBills};
}

QString Rights::Refusal(int right) {
  return QStringLiteral("对不起,您没有该功能的操作权限,请与管理员联系(%1).").arg(right);
}

void TOperator::Load(const QString& loginId) {
  TRecordSet rs;
  if (rs.Open(QStringLiteral(
                  "select LoginId,Password,Name,Contact,[Note],Rights,DiscountLimit from operator where "
                  "LoginId=:LoginId"),
              {MakeParam("LoginId", loginId)}) != 1)
    return;
  LoginId = rs.Fields(0).AsString();
  Password = rs.Fields(1).AsString();
  Name = rs.Fields(2).AsString();
  Contact = rs.Fields(3).AsString();
  Note = rs.Fields(4).AsString();
  Rights = rs.Fields(5).AsString();
  // A null limit stays an invalid QVariant, which DiscountCap reads as no discount allowed.
  DiscountLimit = rs.Fields(6).IsNull() ? QVariant() : QVariant(rs.Fields(6).AsFloat());
}

bool TOperator::CheckPassword(const QString& typed) const {
  if (LoginId.isEmpty()) return false;
  if (Password.isEmpty()) return typed.isEmpty();
  return VerifyPassword(typed, Password);
}

bool TOperator::HasRight(int right) const {
  // Right 1 searches for ",1,", so it does not match inside the ",11," of right 11.
  return IsSuperUser() || Rights.contains(QStringLiteral(",%1,").arg(right));
}

bool TOperator::CheckRight(int right, bool abort) const {
  if (HasRight(right)) return true;
  ShowInfo(Rights::Refusal(right));
  if (abort) throw EAbort();
  return false;
}

double TOperator::DiscountCap(double due) const {
  if (IsSuperUser()) return RoundMoney(due);
  if (!HasRight(Rights::Discount) || DiscountLimit.isNull() || !DiscountLimit.isValid()) return 0;
  // Clamping to 0..100 keeps the cap between 0 and the due amount.
  const double percent = std::clamp(DiscountLimit.toDouble(), 0.0, 100.0);
  // Rounded down to the cent, so that the cap never exceeds the share.
  const qint64 cents = qint64(std::floor(double(MoneyCents(due)) * percent / 100.0 + 1e-6));
  return double(cents) / 100.0;
}

bool TOperator::Permits(int right, QString* message) const {
  if (HasRight(right)) return true;
  if (message) *message = Rights::Refusal(right);
  return false;
}

void TOperator::SavePassword(const QString& newPassword) {
  // Password changes only after Execute returns, so a statement that raises leaves the object as
  // it was.
  const QString hash = HashPassword(newPassword);
  TheDatabase().Execute(QStringLiteral("update operator set [Password]=:Password where LoginId=:LoginId"),
                        {MakeParam("Password", hash), MakeParam("LoginId", LoginId)});
  Password = hash;
}

QString TOperator::HashPassword(const QString& typed) {
  QByteArray salt(SaltBytes, Qt::Uninitialized);
  // SaltBytes / 4 gives four random 32-bit words, which fill the 16 bytes.
  QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salt.data()), salt.size() / 4);
  // The fields are joined by "$", which base64 never contains, so VerifyPassword can split on it.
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
  if (!ok || iterations < MinIterations || iterations > MaxIterations) return false;
  const auto salt =
      QByteArray::fromBase64Encoding(parts.at(2).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
  const auto hash =
      QByteArray::fromBase64Encoding(parts.at(3).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
  if (!salt || !hash || salt.decoded.size() != SaltBytes || hash.decoded.size() != HashBytes) return false;
  // The key is derived again with the stored salt and count, so a hash written with any accepted
  // count still verifies.
  return SameBytes(Derive(typed, salt.decoded, iterations), hash.decoded);
}

TOperator& CurrentOperator() {
  // A function-local static, created on the first call and shared by every caller.
  static TOperator current;
  return current;
}
