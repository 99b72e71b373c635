#pragma once

#include <QString>
#include <QVariant>
#include <QVector>

// Right numbers that guard protected commands.
namespace Rights {
constexpr int ClearData = 100;
constexpr int CompanyInfo = 10000;
constexpr int Operators = 100001;
constexpr int Print = 10002;
constexpr int PrintDesign = 10003;
constexpr int Export = 10004;
constexpr int BackupSettings = 10005;
constexpr int SaveLayout = 10006;
constexpr int ToolsMenu = 10007;
constexpr int ChooseColumns = 10008;
constexpr int AuditBill = 1001;
// The counter's work.
constexpr int Collect = 1002;
constexpr int Discount = 1003;
constexpr int AuditReceipt = 1004;
constexpr int DeleteReceipt = 1005;
constexpr int EditFareItems = 1006;
constexpr int EnterReadings = 1007;
constexpr int MakeBills = 1008;

struct TDef {
  int Right;
  QString Caption;
};
// Every right the program checks, in the order the operator editor lists them and writes the
// rights text. The one list: the editor, the checks and the upgrade of old databases use it.
const QVector<TDef>& All();
// The caption of a right ("" for a number the program does not know).
QString Caption(int right);
// The rights every operator had before the counter's work got rights of its own: what an
// existing operator keeps when an older database is upgraded.
QVector<int> CounterRights();
// "对不起,您没有该功能的操作权限,请与管理员联系(N)."
QString Refusal(int right);
}  // namespace Rights

// One row of table operator. The current operator (CurrentOperator()) is filled by a login and
// used for rights checks and as maker and auditor of documents.
//
// Passwords are stored as salted PBKDF2-SHA256 hashes; Password holds the stored hash, never the
// typed text. An empty stored password means none has been set yet (a new database's "sa").
class TOperator {
 public:
  QString LoginId;
  QString Password;
  QString Name;
  QString Contact;
  QString Note;
  QString Rights;  // ",10000,,10002,"
  // The largest discount the operator may give, in percent of the amount due; null: none.
  QVariant DiscountLimit;

  // Fills the object from the row of that login name; leaves it as it was when there is no row.
  void Load(const QString& loginId);
  void Clear() { *this = TOperator(); }
  bool IsEmpty() const { return LoginId.isEmpty(); }
  bool IsSuperUser() const { return LoginId == QLatin1String("sa"); }
  bool HasPassword() const { return !Password.isEmpty(); }

  // True when a login name is loaded and the typed password matches the stored one.
  bool CheckPassword(const QString& typed) const;
  // True when the rights text holds ",N," or the operator is "sa".
  bool HasRight(int right) const;
  // HasRight; when false shows "对不起,您没有该功能的操作权限,请与管理员联系(N)." and, with abort,
  // ends the current action silently (throws EAbort).
  bool CheckRight(int right, bool abort = true) const;
  // The largest discount on an amount due, to the cent: "sa" may give all of it; an operator
  // without the discount right or without a limit gives none.
  double DiscountCap(double due) const;
  // Checks the right for an action of the core that answers with a message: false with the
  // refusal in message when the operator lacks it.
  bool Permits(int right, QString* message) const;
  // Stores the hash of a new password for this login name and keeps it in the object.
  // Throws EDatabaseError.
  void SavePassword(const QString& newPassword);

  // "pbkdf2-sha256$<iterations>$<salt>$<hash>" (base64 parts) of a typed password. Verify accepts
  // only the program's own form: 16 bytes of salt, 32 of hash, and an iteration count from the
  // program's count to ten times it.
  static QString HashPassword(const QString& typed);
  static bool VerifyPassword(const QString& typed, const QString& stored);
};

// The operator logged in for this process (empty until the first login).
TOperator& CurrentOperator();
