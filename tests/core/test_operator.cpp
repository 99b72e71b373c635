/*
 * Tests operator rights, the right check with its message, salted password hashing and the load
 * and save cycle against the database. A right is granted to the login "sa" for any number; for
 * everyone else only when the number appears whole in the comma-wrapped Rights text. Passwords are
 * kept in a "pbkdf2-sha256$count$salt$hash" form, and VerifyPassword accepts only the program's
 * own count and salt length. The engine-bound test runs the load, check and save steps in that
 * order on one operator.
 */
#include <gtest/gtest.h>
#include <QCryptographicHash>
#include <QPasswordDigestor>

#include "data/eylerror.h"
#include "enginefixture.h"
#include "office/toperator.h"

namespace {

class OperatorTest : public TEngineTest {};
YL_ENGINE_SUITE(OperatorTest);

// "sa" passes any right with empty Rights, but the login match is case-sensitive ("SA" fails).
// Other logins need the number whole: ",10002," grants neither 1000 nor 100, and ",100001," does
// not grant 10000.
TEST(Operator, RightsTable) {
  struct TCase {
    const char* Login;
    const char* Rights;
    int Right;
    bool Expected;
  };
  const TCase cases[] = {
      {"sa", "", 1001, true},
      {"sa", "", 100001, true},
      {"SA", "", 10002, false},
      {"li", ",10002,", 10002, true},
      {"li", ",10002,", 1000, false},
      {"li", ",10002,", 100, false},
      {"li", ",10000,,10002,", 10002, true},
      {"li", ",100001,", 10000, false},
      {"li", "", 10004, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Login) + " " + c.Rights + " " + std::to_string(c.Right));
    TOperator op;
    op.LoginId = QString::fromLatin1(c.Login);
    op.Rights = QString::fromLatin1(c.Rights);
    EXPECT_EQ(op.HasRight(c.Right), c.Expected);
  }
}

TEST(Operator, CheckRightShowsTheMessageAndAborts) {
  // msgs collects every message shown while it lives, so the two refusals below are counted.
  TScriptedResponder msgs;
  TOperator op;
  op.LoginId = "li";
  op.Rights = ",10002,";
  EXPECT_TRUE(op.CheckRight(10002));
  EXPECT_TRUE(msgs.Shown().isEmpty());
  // With false as the second argument a refusal shows the message and returns false. Without it
  // the same message is shown and EAbort is thrown, which makes two shown messages.
  EXPECT_FALSE(op.CheckRight(10004, false));
  EXPECT_EQ(msgs.LastText(), QStringLiteral("\r\n对不起,您没有该功能的操作权限,请与管理员联系(10004).\t"));
  EXPECT_THROW(op.CheckRight(10008), EAbort);
  EXPECT_EQ(msgs.Shown().size(), 2);
}

TEST(Operator, PasswordsAreStoredAsSaltedHashes) {
  const QString a = TOperator::HashPassword("秘密1");
  const QString b = TOperator::HashPassword("秘密1");
  // Equal passwords give different texts because each hash carries its own salt.
  EXPECT_NE(a, b) << "each hash has its own salt";
  EXPECT_FALSE(a.contains(QStringLiteral("秘密1")));
  EXPECT_TRUE(TOperator::VerifyPassword("秘密1", a));
  EXPECT_FALSE(TOperator::VerifyPassword("秘密2", a));
  EXPECT_FALSE(TOperator::VerifyPassword("秘密1", "秘密1")) << "a text that is no hash never matches";
}

// A stored hash is trusted only in the program's own form: a count of 1 (a cheap hash to guess)
// or a huge one (a stalled login) is refused although the hash itself matches.
TEST(Operator, StoredHashOutsideTheProgramsParametersIsRefused) {
  // The count written in the text and the count actually used may differ: "huge count" writes
  // 2147483647 but derives with 1. So that refusal must come from the written count alone, not
  // from deriving with it.
  auto stored = [](const char* iterations, int count, int saltBytes) {
    const QByteArray salt(saltBytes, 's');
    const QByteArray hash =
        QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, "pw", salt, count, 32);
    return QStringLiteral("pbkdf2-sha256$%1$%2$%3")
        .arg(QString::fromLatin1(iterations), QString::fromLatin1(salt.toBase64()),
             QString::fromLatin1(hash.toBase64()));
  };
  struct TCase {
    const char* Name;
    QString Stored;
    bool Accepted;
  };
  const TCase cases[] = {
      {"the program's own count", stored("120000", 120000, 16), true},
      {"count of 1", stored("1", 1, 16), false},
      {"count just below", stored("119999", 119999, 16), false},
      {"huge count", stored("2147483647", 1, 16), false},
      {"negative count", stored("-5", 1, 16), false},
      {"short salt", stored("120000", 120000, 4), false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(TOperator::VerifyPassword("pw", c.Stored), c.Accepted);
  }
  QString truncated = stored("120000", 120000, 16);
  // Dropping the last 8 characters cuts the base64 hash so it no longer decodes to the full 32
  // bytes.
  truncated.chop(8);
  EXPECT_FALSE(TOperator::VerifyPassword("pw", truncated)) << "a cut hash";
}

TEST_P(OperatorTest, LoadCheckAndSavePassword) {
  TOperator op;
  // Load of an unknown login leaves the object untouched: empty here, and still "sa" further down.
  op.Load("nobody");
  EXPECT_TRUE(op.IsEmpty());
  EXPECT_FALSE(op.CheckPassword(""));

  op.Load("sa");
  ASSERT_EQ(op.LoginId, QStringLiteral("sa"));
  EXPECT_FALSE(op.HasPassword());
  EXPECT_TRUE(op.CheckPassword("")) << "a new database's sa has no password yet";

  // The quote and semicolon in the password must round-trip unchanged, and the check is
  // case-sensitive.
  op.SavePassword("a'b;c");
  TOperator again;
  again.Load("sa");
  EXPECT_TRUE(again.HasPassword());
  EXPECT_TRUE(again.CheckPassword("a'b;c"));
  EXPECT_FALSE(again.CheckPassword("A'b;c"));
  EXPECT_FALSE(again.CheckPassword(""));

  op.Load("nobody");
  EXPECT_EQ(op.LoginId, QStringLiteral("sa")) << "an unknown name leaves the object as it was";
}

}  // namespace
