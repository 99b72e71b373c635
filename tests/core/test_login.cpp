/*
 * Tests TLogin against the engine fixture's operator table. SetUp clears the current operator,
 * adds operator "li" with a hashed password and rights ",10002,", and gives the existing "sa" a
 * known password. TearDown clears the operator again. The tests cover command-line login, dialog
 * attempts that set the current operator and remember the last login id, and a name typed in
 * another case.
 */
#include <gtest/gtest.h>

#include "data/tconfiger.h"
#include "enginefixture.h"
#include "homefolder.h"
#include "office/tlogin.h"
#include "office/toperator.h"

namespace {

class LoginTest : public TEngineTest {
 protected:
  void SetUp() override {
    TEngineTest::SetUp();
    // When the fixture skipped this engine there is no database to fill.
    if (IsSkipped()) return;
    CurrentOperator().Clear();
    // The password column holds the hash, so logins must hash the typed password before comparing.
    Db().Execute("insert into operator(LoginId,[Password],Name,Rights)values(:L,:P,:N,:R)",
                 {MakeParam("L", "li"), MakeParam("P", TOperator::HashPassword("li-pw")),
                  MakeParam("N", "李"), MakeParam("R", ",10002,")});
    TOperator sa;
    sa.Load("sa");
    // "sa" already exists in the schema; only its password is set here.
    sa.SavePassword("sa-pw");
  }
  void TearDown() override {
    CurrentOperator().Clear();
    TEngineTest::TearDown();
  }
  // Held for each test's lifetime; the tests expect no remembered login id and no cfg.ini at the
  // start.
  THomeFolder m_home;
};
YL_ENGINE_SUITE(LoginTest);

TEST_P(LoginTest, CommandLineNeedsExactlyThreeArguments) {
  struct TCase {
    QStringList Args;
    bool Expected;
  };
  // The third argument's value does not matter, and may even be empty. Two or four arguments fail,
  // as do a wrong password or an unknown name.
  const TCase cases[] = {
      {{"sa", "sa-pw", "x"}, true},
      {{"li", "li-pw", ""}, true},
      {{"sa", "sa-pw"}, false},
      {{"sa", "sa-pw", "x", "y"}, false},
      {{"sa", "wrong", "x"}, false},
      {{"nobody", "", "x"}, false},
      {{}, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Args.join(' ').toStdString());
    CurrentOperator().Clear();
    EXPECT_EQ(TLogin::FromArguments(c.Args), c.Expected);
    // The current operator is set exactly when the login succeeds, and holds the given name.
    EXPECT_EQ(CurrentOperator().IsEmpty(), !c.Expected);
    if (c.Expected) {
      EXPECT_EQ(CurrentOperator().LoginId, c.Args.at(0));
    }
  }
  EXPECT_FALSE(QFile::exists(ConfigFilePath())) << "a command-line login does not touch cfg.ini";
}

TEST_P(LoginTest, DialogAttemptsAndTheRememberedName) {
  // With nothing remembered, the dialog starts with "sa", and the name list offers only "li".
  EXPECT_EQ(TLogin::InitialLoginId(), QStringLiteral("sa"));
  EXPECT_EQ(TLogin::LoginNames(), QStringList{"li"});

  EXPECT_FALSE(TLogin::Attempt("li", "LI-PW")) << "passwords compare exactly";
  EXPECT_TRUE(CurrentOperator().IsEmpty());
  EXPECT_FALSE(TLogin::Attempt("nobody", "")) << "an unknown name fails";
  EXPECT_FALSE(TLogin::Attempt("nobody", "li-pw")) << "also right after a failed attempt with a real name";
  // Failed attempts leave no remembered name behind.
  EXPECT_EQ(ReadLastLoginId(), QString());

  EXPECT_TRUE(TLogin::Attempt("li", "li-pw"));
  EXPECT_EQ(CurrentOperator().LoginId, QStringLiteral("li"));
  EXPECT_EQ(CurrentOperator().Rights, QStringLiteral(",10002,"));
  EXPECT_EQ(ReadLastLoginId(), QStringLiteral("li"));
  EXPECT_EQ(TLogin::InitialLoginId(), QStringLiteral("li"));

  // A failed re-login keeps the operator that is logged in.
  EXPECT_FALSE(TLogin::Attempt("sa", "li-pw"));
  EXPECT_EQ(CurrentOperator().LoginId, QStringLiteral("li"));
  EXPECT_TRUE(TLogin::Attempt("sa", "sa-pw"));
  EXPECT_TRUE(CurrentOperator().IsSuperUser());
  EXPECT_EQ(ReadLastLoginId(), QStringLiteral("sa"));
}

TEST_P(LoginTest, NameTypedInOtherCaseOnACaseBlindDatabase) {
  // SQLite compares text with case; PostgreSQL too. Either way the super-user rule looks at the
  // stored name, so "SA" never gains sa's rights by spelling alone.
  const bool ok = TLogin::Attempt("SA", "sa-pw");
  // Either outcome is allowed, but on success the operator carries the stored name "sa", not the
  // typed "SA".
  if (ok) {
    EXPECT_EQ(CurrentOperator().LoginId, QStringLiteral("sa"));
  } else {
    EXPECT_TRUE(CurrentOperator().IsEmpty());
  }
}

}  // namespace
