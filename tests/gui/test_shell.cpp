/*
 * Tests the application shell through its widgets: startup through the connection and login
 * dialogs, the first password, the main window's icon desktop and its stored layout, commands
 * guarded by rights, hover hints, help, the splash and the command guard. Modal dialogs are
 * answered by a TDialogDriver whose steps are queued with Then<T> before the call that opens them;
 * each step handles the next dialog of that type in turn, and Done() reports whether every step
 * ran. Messages go to a scripted responder, so tests compare the shown texts instead of clicking
 * real boxes. ShellTest calls Reconnect after closing a main window, which leaves the database
 * disconnected, so the stored desktop text can be read back.
 */
#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTcpServer>
#include <QTest>
#include <QTextBrowser>

#include "app/taboutfrm.h"
#include "app/tdbconfigfrm.h"
#include "app/tloginfrm.h"
#include "app/tmainfrm.h"
#include "app/tpasswordchangerfrm.h"
#include "app/tsplashfrm.h"
#include "app/tstartup.h"
#include "core/homefolder.h"
#include "data/eylerror.h"
#include "data/messageservice.h"
#include "data/tconfiger.h"
#include "data/tdatabase.h"
#include "data/trecordset.h"
#include "forms/tcompanyinfofrm.h"
#include "framework/commandguard.h"
#include "framework/tafrm.h"
#include "framework/thelpfrm.h"
#include "framework/tmall.h"
#include "framework/twinfrm.h"
#include "framework/tylcombobox.h"
#include "framework/tyledit.h"
#include "framework/tylimgbtn.h"
#include "framework/tyllistview.h"
#include "guitools.h"
#include "office/tdesktop.h"
#include "office/toperator.h"
#include "shellfixture.h"

namespace {

using TAnswer = IMessageService::TAnswer;

// Reads one operator's stored desktop text; the tests split it on "\r\n" into one "ActionName=x,y"
// line per action.
QString MenusOf(const QString& loginId) {
  TRecordSet rs;
  rs.Open("select Menus from operator where LoginId=:L", {MakeParam("L", loginId)});
  return rs.Fields(0).AsString();
}

// The local home folder with a second operator li (password "li-pw", right 10002).
class ShellTest : public TLocalHomeTest {
 protected:
  // Adds operator li next to the home folder's sa, then clears the responder so each test sees
  // only its own messages.
  void SetUp() override {
    TLocalHomeTest::SetUp();
    if (HasFatalFailure()) return;
    // The password goes in through TOperator::HashPassword, so the login dialog and CheckPassword
    // accept "li-pw"; the rights are written wrapped in commas, the same form later tests append
    // to.
    TheDatabase().Execute(
        "insert into operator(LoginId,[Password],Name,Rights)values('li',:P,'李',',10002,')",
        {MakeParam("P", TOperator::HashPassword("li-pw"))});
    m_msgs.Clear();
  }
  // A failed ASSERT here returns only from this helper, so the calling test goes on and then fails
  // at its next database read.
  void Reconnect() {
    TConfiger cfg;
    ASSERT_TRUE(cfg.ConnectDatabase(TheDatabase()));
  }
};

// With the saved server unreachable, startup first shows a failure box, then the connection
// dialog; cancelling it makes Start return false without a main window.
TEST(StartupTest, FailedConnectionShowsTheBoxThenTheDialogAndCancelEnds) {
  THomeFolder home;
  TScriptedResponder msgs;
  SaveUnreachableServer();

  int boxesBeforeDialog = -1;
  TDialogDriver driver;
  // Records the box count at the moment the dialog appears: 1 here proves the failure box was
  // shown before the dialog.
  driver.Then<TDBConfigFrm>([&](TDBConfigFrm* d) {
    boxesBeforeDialog = msgs.Shown().size();
    EXPECT_EQ(d->ComboBox1->currentIndex(), 0);
    EXPECT_EQ(d->Notebook1->currentWidget()->objectName(), QStringLiteral("mssql"));
    EXPECT_EQ(d->mssqlServerEdit1->text(), QStringLiteral("127.0.0.1"));
    Shot(d, "dbconfig");
    // Button2 leaves the dialog; the test expects startup to end with no message beyond the first
    // box.
    d->Button2->click();
  });
  TStartup startup({});
  EXPECT_FALSE(startup.Start());
  EXPECT_TRUE(driver.Done());
  EXPECT_EQ(boxesBeforeDialog, 1) << "the failure box comes first";
  ASSERT_EQ(msgs.Shown().size(), 1) << "cancel ends without a further message";
  // Only the fixed opening of the failure text is compared.
  EXPECT_TRUE(msgs.Shown().first().Text.startsWith(QStringLiteral("\r\n连接时失败,提示如下:\r\n")));
  EXPECT_EQ(startup.MainFrm(), nullptr);
}

// The saved settings point at a closed port, so the first connection fails; the dialog then
// switches to the local file and OK retries with those settings, reaching the login dialog.
TEST(StartupTest, OkInTheDialogTriesAgainWithTheNewSettings) {
  THomeFolder home;
  TScriptedResponder msgs;
  TConfiger cfg;
  cfg.providerIdx = TConfiger::ServerProvider;
  cfg.mssqlServer = "127.0.0.1";
  cfg.mssqlPort = ClosedPort();
  cfg.Save();

  TDialogDriver driver;
  driver
      .Then<TDBConfigFrm>([](TDBConfigFrm* d) {
        // Enter moves on and never confirms.
        d->mssqlServerEdit1->setFocus();
        // Return in the server field must move focus to the port field, not press the default
        // button.
        QTest::keyClick(d->mssqlServerEdit1, Qt::Key_Return);
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(d->focusWidget(), d->mssqlPortEdit1);
        // A port that is no number keeps the dialog open.
        d->mssqlPortEdit1->clear();
        d->Button1->click();
        EXPECT_TRUE(d->isVisible());
        d->mssqlPortEdit1->setText("5432");
        // Choosing the file provider flips the stacked page to "jet4"; ticking the default-file
        // box disables the file and password edits, unticking enables them again.
        d->ComboBox1->setCurrentIndex(TConfiger::FileProvider);
        EXPECT_EQ(d->Notebook1->currentWidget()->objectName(), QStringLiteral("jet4"));
        d->jetDefaultCheckBox1->setChecked(false);
        EXPECT_TRUE(d->jetfileEdit1->isEnabled());
        d->jetDefaultCheckBox1->setChecked(true);
        EXPECT_FALSE(d->jetfileEdit1->isEnabled());
        EXPECT_FALSE(d->jetPwEdit1->isEnabled());
        // OK with the default file: the retry creates ylfms.db in the home folder before the login
        // dialog, which is cancelled.
        d->Button1->click();
      })
      .Then<TLoginFrm>([](TLoginFrm* d) { d->CancelBtn1->click(); });
  TStartup startup({});
  EXPECT_FALSE(startup.Start()) << "the login was cancelled";
  EXPECT_TRUE(driver.Done());
  EXPECT_TRUE(QFile::exists(home.File("ylfms.db"))) << "the local default file was created";
  TConfiger saved;
  EXPECT_EQ(saved.providerIdx, TConfiger::FileProvider);
  EXPECT_TRUE(saved.defaultCon);
  ASSERT_EQ(msgs.Shown().size(), 2);
  // Index 1 is the port message; index 0 is the failed connection's box.
  EXPECT_EQ(msgs.Shown().at(1).Text, QStringLiteral("\r\n\"\" 不是有效的端口号.\t"));
}

// A fresh home has sa with no password: OK in the login dialog leads straight to setting a first
// password, then to the company information dialog, and Start shows the main window.
TEST(StartupTest, FreshHomeFirstLoginSetsThePasswordAndShowsTheDesktop) {
  THomeFolder home;
  TScriptedResponder msgs;
  CurrentOperator().Clear();
  TDialogDriver driver;
  driver
      .Then<TLoginFrm>([](TLoginFrm* d) {
        EXPECT_EQ(d->edtLoginId1->currentText(), QStringLiteral("sa"));
        Shot(d, "login");
        d->OkBtn1->click();
      })
      .Then<TPasswordChangerFrm>([&](TPasswordChangerFrm* d) {
        EXPECT_FALSE(d->edtPassword1->isEnabled()) << "no current password yet";
        EXPECT_EQ(d->edtUserId1->text(), QStringLiteral("sa"));
        // Typed as a user would: Enter moves to the confirmation, Enter there confirms.
        d->edtNewPassword1->setFocus();
        // Keys are typed so the Enter handling is exercised: Return in the first field only moves
        // focus, Return in the confirmation confirms.
        QTest::keyClicks(d->edtNewPassword1, "Secret-1");
        QTest::keyClick(d->edtNewPassword1, Qt::Key_Return);
        EXPECT_EQ(d->focusWidget(), d->edtNewPassword2);
        QTest::keyClicks(d->edtNewPassword2, "Secret-1");
        Shot(d, "password_first");
        QTest::keyClick(d->edtNewPassword2, Qt::Key_Return);
        EXPECT_FALSE(d->isVisible()) << "Enter in the confirmation closes the dialog";
      })
      .Then<TCompanyInfoFrm>([](TCompanyInfoFrm* d) {
        // sa may set the company information and none is filled in yet: asked for once.
        d->CancelBtn1->click();
      });
  TStartup startup({});
  ASSERT_TRUE(startup.Start());
  EXPECT_TRUE(driver.Done());
  // The only message is the success box of the password change; the cancelled company dialog adds
  // none.
  ASSERT_EQ(msgs.Shown().size(), 1);
  EXPECT_EQ(msgs.LastText(), QStringLiteral("\r\n密码更改成功! 下次登陆时请使用新密码.\t"));

  TmainFrm* main = startup.MainFrm();
  ASSERT_NE(main, nullptr);
  EXPECT_TRUE(main->isVisible());
  EXPECT_EQ(main->windowTitle(), QStringLiteral("筠栎物业管理系统 - 单机版 2013.1.0.0322 - 本地数据库文件 ") +
                                     QDir::toNativeSeparators(home.File("ylfms.db")))
      << "the title names the database that is open";
  // Expected item counts of the two desktop lists for a new database's sa.
  EXPECT_EQ(main->ListView1->count(), 11);
  EXPECT_EQ(main->ListView2->count(), 5);
  EXPECT_EQ(main->lblHint1->text(), QStringLiteral("sa: 您好! 欢迎您使用本系统."));
  EXPECT_EQ(main->lblHint2->text(), QStringLiteral("请从桌面或菜单中选择您要的操作."));
  EXPECT_FALSE(main->imgFinance1->isVisible());
  // Positions go into a set: two icons on one spot would leave fewer than 11 entries, so a size of
  // 11 means every icon has its own place.
  QSet<QPair<int, int>> spots;
  for (int i = 0; i < main->ListView1->count(); ++i) {
    const QPoint p = main->ListView1->ItemPosition(main->ListView1->item(i));
    spots.insert({p.x(), p.y()});
  }
  EXPECT_EQ(spots.size(), 11) << "a new database's sa starts with a tidy desktop";
  // The register, fee item, meter, bill, reading, dues and statistics screens are registered;
  // every other command is not offered yet.
  const QSet<QString> offered{
      "RoomInfoAction1",         "SaleListAction1",         "CheckinListAction1",  "FareitemListAction1",
      "MeterListAction1",        "FareBillAction1",         "MeterposEditAction1", "MeterposQueryAction1",
      "MeterpoShareEditAction1", "MeterpoShareListAction1", "FareQueryAction1",    "FareNoticeAction1",
      "ReceiptAction1",          "ReceiptListAction1",      "FareTotalAction1",    "RecTotalAction1"};
  // Each action must be enabled exactly when its name is in the offered set; the failing action's
  // name is printed.
  for (QAction* a : main->Actions())
    EXPECT_EQ(a->isEnabled(), offered.contains(a->objectName())) << a->objectName().toStdString();
  // Lets the window paint before the screenshot.
  QTest::qWait(50);
  Shot(main, "main");

  TOperator sa;
  sa.Load("sa");
  EXPECT_TRUE(sa.CheckPassword("Secret-1"));
  EXPECT_EQ(ReadLastLoginId(), QStringLiteral("sa"));

  main->close();
  // Run returns 0 once the main window is closed, and the database is disconnected by then.
  EXPECT_EQ(startup.Run(), 0);
  EXPECT_FALSE(TheDatabase().IsConnected()) << "disconnected at exit";
}

// Hooks registered on the mall record their order; each also checks the state it runs in, so a
// hook called too early or too late fails its own expectation as well as the order check.
TEST(StartupTest, HooksRunInTheOrderOfStartAndExit) {
  THomeFolder home;
  TScriptedResponder msgs;
  CurrentOperator().Clear();
  QStringList steps;
  // Set right after construction; the lambdas capture it by reference, so they read the live
  // pointer when they run.
  TStartup* running = nullptr;
  auto registration = [&](Tmall& mall) {
    mall.AddStartupStep([&] {
      steps << "startup";
      EXPECT_TRUE(TheDatabase().IsConnected());
      EXPECT_EQ(running->MainFrm(), nullptr) << "before the main window exists";
    });
    mall.AddMainShownStep([&] {
      steps << "shown";
      EXPECT_TRUE(running->MainFrm()->isVisible());
      EXPECT_EQ(CurrentOperator().LoginId, QStringLiteral("sa"));
    });
    mall.AddMainClosingStep([&](bool flag) {
      steps << QStringLiteral("closing(%1)").arg(flag);
      EXPECT_FALSE(running->MainFrm()->isVisible()) << "the window hides first";
      // 16 stored lines, one per action, show the desktop text is written before the closing hooks
      // run.
      EXPECT_EQ(MenusOf("sa").split("\r\n").size(), 16) << "the desktop is stored before";
    });
    mall.Register(TMallCommand::BackupOnExit, [&] {
      steps << "backup";
      EXPECT_TRUE(TheDatabase().IsConnected()) << "the backup runs before the database is closed";
    });
  };
  TDialogDriver driver;
  driver.Then<TPasswordChangerFrm>([](TPasswordChangerFrm* d) {
    d->edtNewPassword1->setText("pw");
    d->edtNewPassword2->setText("pw");
    d->OkBtn1->click();
  });
  // Three arguments log sa in without the login dialog; the empty password leads to the
  // first-password dialog answered by the driver.
  TStartup startup({"sa", "", "x"}, registration);
  running = &startup;
  ASSERT_TRUE(startup.Start()) << "three arguments: no login dialog, only the first password";
  EXPECT_TRUE(driver.Done());
  // After Start only the first two hooks have run; the closing hooks and the backup wait for the
  // window to close.
  EXPECT_EQ(steps, (QStringList{"startup", "shown"}));
  startup.MainFrm()->close();
  // Closing runs the closing hook, then the backup while still connected, then disconnects.
  EXPECT_EQ(steps, (QStringList{"startup", "shown", "closing(0)", "backup"}));
  EXPECT_FALSE(TheDatabase().IsConnected());
}

// The login list offers li but not sa, while the edit text falls back to "sa" when no login is
// remembered.
TEST_F(ShellTest, LoginDialogAttempts) {
  TLoginFrm dialog;
  EXPECT_EQ(dialog.edtLoginId1->currentText(), QStringLiteral("sa")) << "nothing remembered yet";
  ASSERT_EQ(dialog.edtLoginId1->count(), 1);
  EXPECT_EQ(dialog.edtLoginId1->itemText(0), QStringLiteral("li")) << "sa is not listed";
  dialog.show();

  struct TCase {
    const char* Login;
    const char* Password;
  };
  // Three failures: wrong password, unknown login and "LI", which fails although "li" exists, so
  // the login id match is case-sensitive.
  for (const TCase& c : {TCase{"li", "wrong"}, TCase{"nobody", "li-pw"}, TCase{"LI", "li-pw"}}) {
    dialog.edtLoginId1->setEditText(QString::fromLatin1(c.Login));
    dialog.edtPassword1->setText(QString::fromLatin1(c.Password));
    dialog.OkBtn1->click();
    EXPECT_TRUE(dialog.isVisible()) << c.Login;
    // After each failure the password text is selected so the next typing replaces it.
    EXPECT_EQ(dialog.edtPassword1->selectedText(), QString::fromLatin1(c.Password)) << "password selected";
    EXPECT_TRUE(CurrentOperator().IsEmpty());
  }
  EXPECT_TRUE(m_msgs.Shown().isEmpty()) << "no message for a failed login";

  dialog.edtLoginId1->setEditText("li");
  dialog.edtPassword1->setText("li-pw");
  // Return in the password field presses OK and accepts the dialog.
  QTest::keyClick(dialog.edtPassword1, Qt::Key_Return);
  EXPECT_FALSE(dialog.isVisible()) << "Enter in the password presses OK";
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(CurrentOperator().LoginId, QStringLiteral("li"));
  EXPECT_EQ(ReadLastLoginId(), QStringLiteral("li"));

  // A new dialog starts with the login id remembered by the accepted login.
  TLoginFrm again;
  EXPECT_EQ(again.edtLoginId1->currentText(), QStringLiteral("li")) << "the remembered name";
}

// Mismatched new passwords are handled inside the first step; a wrong current password is answered
// in a second driver step, with the fields kept as typed.
TEST_F(ShellTest, PasswordChangeMessagesAndRetry) {
  CurrentOperator().Load("li");
  TDialogDriver driver;
  driver
      .Then<TPasswordChangerFrm>([&](TPasswordChangerFrm* d) {
        EXPECT_TRUE(d->edtPassword1->isEnabled());
        EXPECT_FALSE(d->edtUserId1->isEnabled());
        d->edtPassword1->setText("li-pw");
        d->edtNewPassword1->setText("new-1");
        d->edtNewPassword2->setText("new-2");
        d->OkBtn1->click();
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(m_msgs.LastText(), QStringLiteral("两次输入的新密码不一样,请确认并重新输入."))
            << "a plain box";
        // After the mismatch both new-password fields are cleared and focus returns to the first
        // one.
        EXPECT_TRUE(d->edtNewPassword1->text().isEmpty());
        EXPECT_TRUE(d->edtNewPassword2->text().isEmpty());
        EXPECT_EQ(d->focusWidget(), d->edtNewPassword1);
        d->edtPassword1->setText("not-it");
        d->edtNewPassword1->setText("new-1");
        d->edtNewPassword2->setText("new-1");
        Shot(d, "password_change");
        d->OkBtn1->click();
      })
      .Then<TPasswordChangerFrm>([&](TPasswordChangerFrm* d) {
        EXPECT_EQ(m_msgs.LastText(), QStringLiteral("\r\n当前密码验证失败,请确认并重新输入.\t"));
        EXPECT_EQ(d->edtPassword1->text(), QStringLiteral("not-it")) << "the fields as they were";
        EXPECT_EQ(d->edtNewPassword1->text(), QStringLiteral("new-1"));
        d->edtPassword1->setText("li-pw");
        d->OkBtn1->click();
      });
  // Returns true on success and updates the operator passed in, as the check on CurrentOperator
  // below shows.
  EXPECT_TRUE(TPasswordChangerFrm::ChangePassword(CurrentOperator()));
  EXPECT_TRUE(driver.Done());
  EXPECT_EQ(m_msgs.LastText(), QStringLiteral("\r\n密码更改成功! 下次登陆时请使用新密码.\t"));
  TOperator li;
  li.Load("li");
  EXPECT_TRUE(li.CheckPassword("new-1"));
  EXPECT_TRUE(CurrentOperator().CheckPassword("new-1")) << "the current operator holds the new password";

  TDialogDriver cancel;
  cancel.Then<TPasswordChangerFrm>([](TPasswordChangerFrm* d) { d->CancelBtn1->click(); });
  // Cancel makes ChangePassword return false.
  EXPECT_FALSE(TPasswordChangerFrm::ChangePassword(CurrentOperator()));
}

// Each session of the main window stores one "Name=x,y" line per action at close; stored lines
// that are broken or out of range load as a fallback spot, and a later move is stored again.
TEST_F(ShellTest, DesktopTextAtExit) {
  Tmall mall;
  {
    TmainFrm main(mall, {"li", "li-pw", "x"});
    ASSERT_TRUE(main.Login(true)) << "three arguments log in without the dialog";
    main.show();
    main.close();
  }
  // The close disconnected the database; reconnect before reading the stored text.
  Reconnect();
  const QStringList lines = MenusOf("li").split("\r\n");
  ASSERT_EQ(lines.size(), 16) << "one line per action";
  EXPECT_TRUE(lines.first().startsWith(QStringLiteral("RoomInfoAction1="))) << "in action-list order";
  EXPECT_TRUE(lines.contains(QStringLiteral("FareBillAction1=10,10")));
  EXPECT_FALSE(lines.contains(QStringLiteral("FareQueryAction1=10,10")));

  // Stored "0,0", "abc" and a lone "5" are all expected back at (10,10); "300,200" is kept as
  // written.
  TheDatabase().Execute(
      "update operator set Menus=:M where LoginId='li'",
      {MakeParam(
          "M",
          "FareBillAction1=0,0\r\nFareQueryAction1=abc\r\nReceiptAction1=300,200\r\nRecTotalAction1=5")});
  CurrentOperator().Clear();
  {
    TmainFrm main(mall, {"li", "li-pw", "x"});
    ASSERT_TRUE(main.Login(true));
    auto at = [&](const char* name) {
      return main.ListView1->ItemPosition(main.ListView1->FindAction(QString::fromLatin1(name)));
    };
    EXPECT_EQ(at("FareBillAction1"), QPoint(10, 10));
    EXPECT_EQ(at("FareQueryAction1"), QPoint(10, 10));
    EXPECT_EQ(at("ReceiptAction1"), QPoint(300, 200));
    EXPECT_EQ(at("RecTotalAction1"), QPoint(10, 10));
    // An icon with no stored line is expected at the first place the arrangement gives a list
    // holding only that icon.
    const RListItems arranged = TDesktop::Arranged(TDesktop::FromText({"MeterposEditAction1"}, {}));
    EXPECT_EQ(at("MeterposEditAction1"), QPoint(arranged[0].X, arranged[0].Y))
        << "an icon the stored text leaves out takes its arranged place";
    main.show();
    main.ListView1->clearSelection();
    main.ListView1->FindAction("ReceiptAction1")->setSelected(true);
    // Moving ReceiptAction1 by (20,-50) from (300,200) gives (320,150), which the close must
    // store.
    main.ListView1->MoveSelectedBy(QPoint(20, -50));
    main.close();
  }
  Reconnect();
  EXPECT_TRUE(MenusOf("li").split("\r\n").contains(QStringLiteral("ReceiptAction1=320,150")));
}

// A new operator's desktop opens in the tidy arrangement: every business icon in its own place,
// none covering another, as the window shows them.
TEST_F(ShellTest, ANewOperatorsDesktopIsLaidOut) {
  // Registers an empty handler for every command value from 0 through RecTotal.
  Tmall mall;
  for (int c = 0; c <= static_cast<int>(TMallCommand::RecTotal); ++c)
    mall.Register(static_cast<TMallCommand>(c), [] {});
  TmainFrm main(mall, {"li", "li-pw", "x"});
  ASSERT_TRUE(main.Login(true));
  main.resize(1024, 700);
  main.show();
  QTest::qWait(20);
  TylListView* desk = main.ListView1;
  ASSERT_EQ(desk->count(), 11);
  QStringList names;
  for (int i = 0; i < desk->count(); ++i) names << TylListView::ActionName(desk->item(i));
  // Expected places come from the desk's own item order, so arranged[i] pairs with item i.
  const RListItems arranged = TDesktop::Arranged(TDesktop::FromText(names, {}));
  for (int i = 0; i < desk->count(); ++i) {
    SCOPED_TRACE(names.at(i).toStdString());
    EXPECT_EQ(desk->ItemPosition(desk->item(i)), QPoint(arranged[i].X, arranged[i].Y));
    const QRect box = desk->visualItemRect(desk->item(i));
    EXPECT_TRUE(desk->viewport()->rect().contains(box)) << "the icon is in sight";
    // Each icon is compared with every earlier one, so every pair is checked once.
    for (int j = 0; j < i; ++j)
      EXPECT_FALSE(box.intersects(desk->visualItemRect(desk->item(j)))) << names.at(j).toStdString();
  }
  Shot(&main, "main_new_operator");
}

// A re-login as another operator keeps the icons where they are, and the new operator's stored
// text takes those positions at close.
TEST_F(ShellTest, ReloginKeepsTheIconsAndStoresThemForTheNewOperator) {
  Tmall mall;
  TmainFrm main(mall, {"sa", "sa-pw", "x"});
  ASSERT_TRUE(main.Login(true));
  main.show();
  const QPoint saSpot = main.ListView1->ItemPosition(main.ListView1->FindAction("FareBillAction1"));

  TDialogDriver driver;
  driver.Then<TLoginFrm>([](TLoginFrm* d) {
    d->edtLoginId1->setEditText("li");
    d->edtPassword1->setText("li-pw");
    d->OkBtn1->click();
  });
  ASSERT_TRUE(main.Login(false));
  EXPECT_EQ(CurrentOperator().LoginId, QStringLiteral("li"));
  EXPECT_EQ(main.lblHint1->text(), QStringLiteral("li: 您好! 欢迎您使用本系统."));
  EXPECT_EQ(main.ListView1->ItemPosition(main.ListView1->FindAction("FareBillAction1")), saSpot)
      << "the icons stay where they are";

  TDialogDriver cancel;
  cancel.Then<TLoginFrm>([](TLoginFrm* d) { d->CancelBtn1->click(); });
  // A cancelled re-login returns false and leaves li logged in.
  EXPECT_FALSE(main.Login(false));
  EXPECT_EQ(CurrentOperator().LoginId, QStringLiteral("li")) << "a cancelled re-login keeps the operator";

  main.close();
  Reconnect();
  EXPECT_TRUE(MenusOf("li").split("\r\n").contains(
      QStringLiteral("FareBillAction1=%1,%2").arg(saSpot.x()).arg(saSpot.y())));
}

// An action is enabled only while a handler is registered and the operator holds its right;
// registering a handler enables it at once.
TEST_F(ShellTest, RegisteredCommandsAreOfferedAndGuardedByRights) {
  Tmall mall;
  TmainFrm main(mall, {"li", "li-pw", "x"});
  ASSERT_TRUE(main.Login(true));
  QAction* rooms = main.Action("RoomInfoAction1");
  ASSERT_NE(rooms, nullptr);
  EXPECT_FALSE(rooms->isEnabled()) << "no screen registered: not offered";
  // The desktop item stays enabled even while its action is not offered.
  EXPECT_TRUE(main.ListView2->FindAction("RoomInfoAction1")->flags() & Qt::ItemIsEnabled);

  int opened = 0;
  mall.Register(TMallCommand::RoomInfo, [&] { ++opened; });
  EXPECT_TRUE(rooms->isEnabled());
  main.OpenIcon("RoomInfoAction1");
  rooms->trigger();
  // Both the desktop icon and the action run the registered handler: two opens.
  EXPECT_EQ(opened, 2);

  // A command with a right the operator lacks is shown disabled, in the menu as on the desktop;
  // run anyway, the facade refuses it and the screen is not opened.
  int company = 0;
  int bills = 0;
  mall.Register(TMallCommand::CompanyInfo, [&] { ++company; });
  mall.Register(TMallCommand::FareBill, [&] { ++bills; });
  QAction* item = nullptr;
  // The company item is found by its caption in the first top-level menu.
  for (QAction* a : main.MenuBar()->actions().first()->menu()->actions())
    if (a->text() == QStringLiteral("公司信息")) item = a;
  ASSERT_NE(item, nullptr);
  EXPECT_FALSE(item->isEnabled());
  QAction* makeBills = main.Action("FareBillAction1");
  EXPECT_FALSE(makeBills->isEnabled()) << "li may not make bills";
  // A desktop icon the operator may not run is drawn in the palette's disabled text colour.
  const QColor grey = QApplication::palette().color(QPalette::Disabled, QPalette::Text);
  EXPECT_EQ(main.ListView1->FindAction("FareBillAction1")->foreground().color(), grey);
  main.OpenIcon("FareBillAction1");
  EXPECT_EQ(bills, 0);
  // Running the command directly still checks the right: the handler is not called and one box
  // shows the refusal.
  RunCommand([&] { mall.Run(TMallCommand::CompanyInfo); });
  EXPECT_EQ(company, 0);
  ASSERT_EQ(m_msgs.Shown().size(), 1);
  EXPECT_EQ(m_msgs.LastText(), QStringLiteral("\r\n对不起,您没有该功能的操作权限,请与管理员联系(10000).\t"));

  // The super user logs in: the same menu and icon are offered.
  TDialogDriver driver;
  driver.Then<TLoginFrm>([](TLoginFrm* d) {
    d->edtLoginId1->setEditText("sa");
    d->edtPassword1->setText("sa-pw");
    d->OkBtn1->click();
  });
  // After sa logs in, the same menu item and desktop icon are enabled and open the screen.
  ASSERT_TRUE(main.Login(false));
  EXPECT_TRUE(item->isEnabled());
  EXPECT_TRUE(makeBills->isEnabled());
  EXPECT_NE(main.ListView1->FindAction("FareBillAction1")->foreground().color(), grey);
  main.OpenIcon("FareBillAction1");
  EXPECT_EQ(bills, 1);

  // An error inside a command is shown and the program goes on.
  mall.Register(TMallCommand::FareQuery, [] { throw EYlError("写入失败\r\nupdate x"); });
  // The exception thrown by the handler is shown with its text unchanged and the error icon, and
  // the test goes on.
  main.Action("FareQueryAction1")->trigger();
  EXPECT_EQ(m_msgs.LastText(), QStringLiteral("写入失败\r\nupdate x"));
  EXPECT_EQ(m_msgs.Shown().last().Icon, IMessageService::TIcon::Error);
}

// The first hint label shows the current icon's hint and falls back to the greeting when nothing
// is selected.
TEST_F(ShellTest, DesktopPopupAndHints) {
  Tmall mall;
  TmainFrm main(mall, {"li", "li-pw", "x"});
  ASSERT_TRUE(main.Login(true));
  main.show();
  TylListView* desk = main.ListView1;
  QListWidgetItem* bill = desk->FindAction("FareBillAction1");
  desk->setCurrentItem(bill);
  EXPECT_EQ(main.lblHint1->text(), QStringLiteral("生成物业费"));
  desk->clearSelection();
  EXPECT_EQ(main.lblHint1->text(), QStringLiteral("li: 您好! 欢迎您使用本系统."));

  // Arranging keeps every icon on a spot of its own.
  desk->SetItemPosition(bill, QPoint(10, 10));
  desk->SetItemPosition(desk->FindAction("ReceiptAction1"), QPoint(10, 10));
  main.ArrangeDesktop();
  QSet<QPair<int, int>> spots;
  for (int i = 0; i < desk->count(); ++i) {
    const QPoint p = desk->ItemPosition(desk->item(i));
    spots.insert({p.x(), p.y()});
  }
  EXPECT_EQ(spots.size(), desk->count());

  // Hover on the exit button shows its picture and hint.
  QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
  QApplication::sendEvent(main.imgExit1, &enter);
  EXPECT_TRUE(main.imgExit1->ShowsHover());
  EXPECT_EQ(main.lblHint2->text(), QStringLiteral("退出系统"));
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(main.imgExit1, &leave);
  EXPECT_FALSE(main.imgExit1->ShowsHover());
  EXPECT_TRUE(main.lblHint2->text().isEmpty());
  EXPECT_TRUE(main.imgJxc1->ShowsHover()) << "the business tab keeps its hover picture";

  // With every screen registered the icons show in colour (for an operator who holds the
  // counter's rights; without them those icons stay disabled).
  for (QAction* a : main.Actions()) EXPECT_FALSE(a->isEnabled());
  // Appends right codes in the stored comma-wrapped form.
  CurrentOperator().Rights += QStringLiteral(",1002,,1006,,1007,,1008,");
  for (int c = 0; c <= static_cast<int>(TMallCommand::RecTotal); ++c)
    mall.Register(static_cast<TMallCommand>(c), [] {});
  for (QAction* a : main.Actions()) EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString();
  desk->setCurrentItem(desk->FindAction("ReceiptAction1"));
  QTest::qWait(20);
  Shot(&main, "main_offered");
}

// The expected values are fixed per case; for the first, cursor (640,400) and a 200x100 window
// give (540,350), the window centred on the cursor; the other cases cover each screen edge.
TEST(TaFrmTest, CursorPlacement) {
  struct TCase {
    QPoint Cursor;
    QPoint Expected;
  };
  const QSize window(200, 100);
  const QSize screen(1280, 800);
  const TCase cases[] = {
      {{640, 400}, {540, 350}}, {{50, 30}, {20, 20}}, {{1270, 400}, {1060, 350}},
      {{640, 790}, {540, 650}}, {{100, 60}, {0, 10}},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(TaFrm::CursorPlacement(c.Cursor, window, screen), c.Expected)
        << c.Cursor.x() << "," << c.Cursor.y();
}

// For a 300x200 window the side bands are under 5 pixels wide (x=4 is the left edge, x=5 is none,
// x=296 is the right edge), while corners reach 9 pixels in ((9,9) and (291,191) are corners,
// (10,10) is none).
TEST(TaFrmTest, EdgesOfABorderlessWindow) {
  struct TCase {
    QPoint At;
    Qt::Edges Expected;
  };
  const QSize size(300, 200);
  const TCase cases[] = {
      {{9, 9}, Qt::TopEdge | Qt::LeftEdge},
      {{291, 9}, Qt::TopEdge | Qt::RightEdge},
      {{291, 191}, Qt::BottomEdge | Qt::RightEdge},
      {{9, 191}, Qt::BottomEdge | Qt::LeftEdge},
      {{4, 100}, Qt::LeftEdge},
      {{150, 4}, Qt::TopEdge},
      {{296, 100}, Qt::RightEdge},
      {{150, 196}, Qt::BottomEdge},
      {{150, 100}, {}},
      {{5, 100}, {}},
      {{10, 10}, {}},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(TaFrm::EdgesAt(c.At, size), c.Expected) << c.At.x() << "," << c.At.y();
}

TEST(HelpTest, F1OpensThePageOfTheWindow) {
  // Drops any help window left by an earlier test so Current() returns the one F1 opens here.
  if (THelpFrm* old = THelpFrm::Current()) delete old;
  TaFrm frm;
  frm.setObjectName("mainFrm");
  // Object name "mainFrm" gives topic "main"; an explicit name is used as given.
  EXPECT_EQ(frm.HelpTopic(), QStringLiteral("main"));
  EXPECT_EQ(frm.HelpTopic("faq"), QStringLiteral("faq"));
  frm.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&frm));
  frm.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&frm));
  QTest::keyClick(&frm, Qt::Key_F1);
  THelpFrm* help = THelpFrm::Current();
  ASSERT_NE(help, nullptr) << "F1 opened the help window";
  EXPECT_EQ(help->CurrentTopic(), QStringLiteral("main"));
  EXPECT_TRUE(help->Browser()->toPlainText().contains(QStringLiteral("业务桌面")));
  Shot(help, "help_main");
  help->Open("NoSuchScreen");
  // An unknown topic falls back to the contents page "index".
  EXPECT_EQ(help->CurrentTopic(), QStringLiteral("index")) << "an unknown topic shows the contents";
  for (const char* topic : {"DBConfig", "Login", "PasswordChanger", "faq", "readme", "whatsnew"})
    EXPECT_FALSE(THelpFrm::TopicPage(QString::fromLatin1(topic)).isEmpty()) << topic;
  help->close();
}

// Information dialogs close on Esc; work windows keep their chosen size, ignore Esc and delete
// themselves when closed.
TEST(TaFrmTest, DialogBasesAndTheAboutBox) {
  TAboutFrm about;
  EXPECT_EQ(about.CloseBtn1->text(), QStringLiteral("关闭"));
  EXPECT_EQ(about.HelpBtn1->text(), QStringLiteral("帮助"));
  bool hasEdition = false;
  for (QLabel* l : about.findChildren<QLabel*>())
    hasEdition = hasEdition || l->text().contains(QStringLiteral("单机版 2013.1.0.0322"));
  EXPECT_TRUE(hasEdition);
  about.show();
  QTest::keyClick(&about, Qt::Key_Escape);
  EXPECT_FALSE(about.isVisible()) << "Esc closes an information dialog";

  TWinFrm* work = new TWinFrm;
  QPointer<TWinFrm> alive(work);
  work->resize(640, 480);
  work->show();
  EXPECT_EQ(work->size(), QSize(640, 480)) << "a window that chose its size keeps it";
  QTest::keyClick(work, Qt::Key_Escape);
  EXPECT_TRUE(work->isVisible()) << "Esc does not close a work window";
  work->close();
  // Delivers the pending deferred deletion queued by the close, so the guarded pointer becomes
  // null.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(alive.isNull()) << "a work window frees itself when closed";
}

// SetStatus with no argument appends one "." to the current status, as the expected text shows.
TEST(SplashTest, StatusLine) {
  TSplashFrm splash;
  EXPECT_EQ(splash.Status(), QStringLiteral("正在创建数据连接..."));
  splash.SetStatus("正在创建主程序,请稍候...");
  splash.SetStatus();
  EXPECT_EQ(splash.Status(), QStringLiteral("正在创建主程序,请稍候...."));
  splash.show();
  Shot(&splash, "splash");
}

// EAbort ends a command with no message; other errors show their text, and both return false,
// while a normal command runs once and returns true.
TEST(CommandGuardTest, AbortIsSilentOtherErrorsAreShown) {
  TScriptedResponder msgs;
  EXPECT_FALSE(RunCommand([] { throw EAbort(); }));
  EXPECT_TRUE(msgs.Shown().isEmpty());
  EXPECT_FALSE(RunCommand([] { throw EDatabaseError("唯一约束\r\ninsert into t"); }));
  EXPECT_EQ(msgs.LastText(), QStringLiteral("唯一约束\r\ninsert into t"));
  int ran = 0;
  EXPECT_TRUE(RunCommand([&] { ++ran; }));
  EXPECT_EQ(ran, 1);
}

}  // namespace
