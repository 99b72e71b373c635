#include <gtest/gtest.h>
#include <QAction>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QStackedWidget>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QTreeWidget>

#include "app/tapplication.h"
#include "app/tdbconfigfrm.h"
#include "app/tloginfrm.h"
#include "app/tmainfrm.h"
#include "app/tsplashfrm.h"
#include "app/tstartup.h"
#include "core/homefolder.h"
#include "data/messageservice.h"
#include "data/productinfo.h"
#include "data/tconfiger.h"
#include "data/tdatabase.h"
#include "data/tylclientdataset.h"
#include "framework/tdataexporterfrm.h"
#include "framework/thelpfrm.h"
#include "framework/tmall.h"
#include "framework/tmessageboxservice.h"
#include "framework/tshellopen.h"
#include "framework/tsortfrm.h"
#include "framework/tylcombobox.h"
#include "framework/tyledit.h"
#include "framework/tylpopupmenu.h"
#include "guitools.h"
#include "office/toperator.h"
#include "shellfixture.h"

namespace {

using TAnswer = IMessageService::TAnswer;

QAction* MenuAction(QMenuBar* bar, const QString& text) {
  for (QAction* menu : bar->actions())
    if (menu->menu())
      for (QAction* a : menu->menu()->actions())
        if (a->text() == text) return a;
  return nullptr;
}

// With a server that cannot be reached, the start-up shows the failure box, then the connection
// dialog, again and again until the user gives up. Each of them must be the active window and
// the splash must not lie over it (the real message boxes are used, not a scripted responder).
TEST(StartPrompts, EveryPromptOfAFailedStartIsInFrontOfTheSplash) {
  THomeFolder home;
  TMessageBoxService boxes;
  IMessageService* previous = SetMessageService(&boxes);
  SaveUnreachableServer();

  TStartup startup({});
  struct TSeen {
    QString Kind;
    bool Active;
    bool SplashShown;
  };
  QList<TSeen> seen;
  auto look = [&](QWidget* w, const QString& kind) {
    const bool active = QTest::qWaitForWindowActive(w, 2000);
    seen.append({kind, active, startup.Splash() && startup.Splash()->isVisible()});
  };
  TDialogDriver driver;
  driver
      .Then<QMessageBox>([&](QMessageBox* b) {
        look(b, "failure box");
        EXPECT_EQ(b->windowTitle(), QString::fromUtf16(ProductInfo::Title));
        EXPECT_TRUE(b->text().contains(QStringLiteral("连接时失败")));
        Shot(b, "start_failure_box");
        b->button(QMessageBox::Ok)->click();
      })
      .Then<TDBConfigFrm>([&](TDBConfigFrm* d) {
        look(d, "connection dialog");
        EXPECT_TRUE(d->Explanation1->text().startsWith(QStringLiteral("注意")));
        Shot(d, "start_dbconfig");
        d->Button1->click();  // the same settings again: the attempt fails once more
      })
      .Then<QMessageBox>([&](QMessageBox* b) {
        look(b, "second failure box");
        b->button(QMessageBox::Ok)->click();
      })
      .Then<TDBConfigFrm>([&](TDBConfigFrm* d) {
        look(d, "second connection dialog");
        d->Button2->click();
      });
  EXPECT_FALSE(startup.Start());
  EXPECT_TRUE(driver.Done()) << driver.Remaining() << " prompts never came";
  ASSERT_EQ(seen.size(), 4);
  for (const TSeen& s : seen) {
    EXPECT_TRUE(s.Active) << s.Kind.toStdString() << " is not the active window";
    EXPECT_FALSE(s.SplashShown) << "the splash covers the " << s.Kind.toStdString();
  }
  SetMessageService(previous);
}

// The splash comes back once the prompts are answered and the start goes on.
TEST(StartPrompts, SplashStepsBackForEachWindowAndReturns) {
  TSplashFrm splash;
  splash.show();
  QDialog first;
  QDialog second;
  first.show();
  EXPECT_FALSE(splash.isVisible());
  second.show();
  first.hide();
  EXPECT_FALSE(splash.isVisible()) << "another prompt is still shown";
  second.hide();
  EXPECT_TRUE(splash.isVisible());
  QMenu menu;
  menu.addAction("x");
  menu.popup(QPoint(10, 10));
  EXPECT_TRUE(splash.isVisible()) << "a menu is no prompt of its own";
  menu.close();
}

// The local home folder; the look of the running program (password fields echo "*").
class ConnectionSettings : public TLocalHomeTest {
 protected:
  void SetUp() override {
    TStartup::RequestRestart(false);
    TApplication::SetUpLook(*qApp);
    TLocalHomeTest::SetUp();
  }
  void TearDown() override {
    TStartup::RequestRestart(false);
    TLocalHomeTest::TearDown();
  }
  // Fills the server page with new settings and saves them.
  static void EnterServer(TDBConfigFrm* d) {
    EXPECT_FALSE(d->Explanation1->text().startsWith(QStringLiteral("注意")))
        << "opened by the user, the dialog does not say the connection failed";
    d->ComboBox1->setCurrentIndex(TConfiger::ServerProvider);
    d->mssqlServerEdit1->setText("db.office");
    d->mssqlPortEdit1->setText("5433");
    d->mssqlDbEdit1->setText("wy");
    d->mssqlUserEdit1->setText("office");
    d->mssqlPwEdit1->setText("pw-123");
    EXPECT_EQ(d->mssqlPwEdit1->displayText(), QStringLiteral("******")) << "the password echoes *";
    d->Button1->click();
  }
};

// A pasted connection string fills the fields of its provider and is not kept itself; "测试连接"
// tries what the fields say without saving it and tells the result.
TEST_F(ConnectionSettings, PastedStringAndTestConnection) {
  TDBConfigFrm d(nullptr, false);
  d.show();
  ASSERT_NE(d.edtConnStr1, nullptr);
  ASSERT_NE(d.btnTest1, nullptr);
  EXPECT_EQ(d.btnTest1->text(), QStringLiteral("测试连接(&T)"));
  d.edtConnStr1->setFocus();
  d.edtConnStr1->insert(QStringLiteral("postgresql://office:pw-9@db.office:5433/wy"));  // as a paste does
  EXPECT_EQ(d.ComboBox1->currentIndex(), TConfiger::ServerProvider);
  EXPECT_EQ(d.Notebook1->currentIndex(), TConfiger::ServerProvider);
  EXPECT_EQ(d.mssqlServerEdit1->text(), QStringLiteral("db.office"));
  EXPECT_EQ(d.mssqlPortEdit1->text(), QStringLiteral("5433"));
  EXPECT_EQ(d.mssqlDbEdit1->text(), QStringLiteral("wy"));
  EXPECT_EQ(d.mssqlUserEdit1->text(), QStringLiteral("office"));
  EXPECT_EQ(d.mssqlPwEdit1->text(), QStringLiteral("pw-9"));
  EXPECT_TRUE(d.edtConnStr1->text().isEmpty()) << "the text with its password is not kept";

  // Text that is no connection string is said when the field is left, the fields stay.
  d.edtConnStr1->setText(QStringLiteral("hello"));
  emit d.edtConnStr1->editingFinished();
  ASSERT_EQ(m_msgs.Shown().size(), 1);
  EXPECT_TRUE(m_msgs.LastText().contains(QStringLiteral("无法识别")));
  EXPECT_EQ(d.mssqlServerEdit1->text(), QStringLiteral("db.office"));

  // The local file of this home folder opens; the test saves nothing.
  m_msgs.Clear();
  d.ComboBox1->setCurrentIndex(TConfiger::FileProvider);
  d.jetDefaultCheckBox1->setChecked(true);
  d.btnTest1->click();
  ASSERT_EQ(m_msgs.Shown().size(), 1);
  EXPECT_TRUE(m_msgs.LastText().contains(QStringLiteral("连接成功"))) << m_msgs.LastText().toStdString();
  EXPECT_EQ(TConfiger().providerIdx, TConfiger::FileProvider);
  EXPECT_TRUE(TConfiger().mssqlServer.isEmpty()) << "nothing saved by the test";

  // A chosen file that does not exist is reported and not created.
  m_msgs.Clear();
  d.jetDefaultCheckBox1->setChecked(false);
  const QString missing = QDir(qEnvironmentVariable("YLFMS_HOME")).filePath("none.db");
  d.jetfileEdit1->setText(missing);
  d.btnTest1->click();
  EXPECT_TRUE(m_msgs.LastText().contains(QStringLiteral("不存在"))) << m_msgs.LastText().toStdString();
  EXPECT_FALSE(QFileInfo::exists(missing));
  Shot(&d, "dbconfig_test");
}

// From the file menu of the running program: the settings are saved, and the program starts again
// only when the user agrees (the restart happens after the exit steps).
TEST_F(ConnectionSettings, OpenedFromTheFileMenuSaveAndAskToRestart) {
  for (TAnswer answer : {TAnswer::No, TAnswer::Yes}) {
    SCOPED_TRACE(answer == TAnswer::Yes ? "restart now" : "restart later");
    Tmall mall;
    TmainFrm main(mall, {"sa", "sa-pw", "x"});
    ASSERT_TRUE(main.Login(true));
    main.show();
    QAction* item = MenuAction(main.MenuBar(), QStringLiteral("数据库连接设置"));
    ASSERT_NE(item, nullptr) << "the file menu offers the connection settings";
    m_msgs.Clear();
    m_msgs.Script({answer});
    bool closed = false;
    QObject::connect(&main, &TmainFrm::Closed, [&] { closed = true; });
    TDialogDriver driver;
    driver.Then<TDBConfigFrm>([&](TDBConfigFrm* d) {
      Shot(d, "dbconfig_from_menu");
      EnterServer(d);
    });
    item->trigger();
    EXPECT_TRUE(driver.Done());
    ASSERT_EQ(m_msgs.Shown().size(), 1);
    EXPECT_EQ(m_msgs.LastText(), TDBConfigFrm::RestartQuestion());

    const TConfiger saved;
    EXPECT_EQ(saved.providerIdx, TConfiger::ServerProvider);
    EXPECT_EQ(saved.mssqlServer, QStringLiteral("db.office"));
    EXPECT_EQ(saved.mssqlPort, 5433);
    EXPECT_EQ(saved.mssqlPw, QStringLiteral("pw-123"));
    EXPECT_EQ(TStartup::RestartRequested(), answer == TAnswer::Yes);
    EXPECT_EQ(closed, answer == TAnswer::Yes) << "a restart closes the program with its exit steps";
    EXPECT_EQ(main.isVisible(), answer == TAnswer::No);
    if (!TheDatabase().IsConnected()) {
      TConfiger local;
      local.providerIdx = TConfiger::FileProvider;
      local.defaultCon = true;
      local.Save();
      ASSERT_TRUE(local.ConnectDatabase(TheDatabase()));
    }
  }
}

// Before logging in: the login dialog opens the settings; cancelling them keeps the login going,
// saving them with a restart ends the login.
TEST_F(ConnectionSettings, OpenedFromTheLoginDialog) {
  Tmall mall;
  TmainFrm main(mall);
  m_msgs.Script({TAnswer::Yes});
  TDialogDriver driver;
  driver
      .Then<TLoginFrm>([](TLoginFrm* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("登陆"));
        d->edtPassword1->setText("abc");
        EXPECT_EQ(d->edtPassword1->displayText(), QStringLiteral("***"));
        Shot(d, "login_with_settings");
        // Clicked once this step is over: the settings dialog it opens is the driver's next step.
        QTimer::singleShot(0, d->btnDBConfig1, &QPushButton::click);
      })
      .Then<TDBConfigFrm>([](TDBConfigFrm* d) { d->Button2->click(); })
      .Then<TLoginFrm>([](TLoginFrm* d) {
        EXPECT_TRUE(d->isVisible()) << "cancelled settings leave the login open";
        QTimer::singleShot(0, d->btnDBConfig1, &QPushButton::click);
      })
      .Then<TDBConfigFrm>([](TDBConfigFrm* d) { EnterServer(d); });
  EXPECT_FALSE(main.Login(true));
  EXPECT_TRUE(driver.Done());
  EXPECT_TRUE(TStartup::RestartRequested());
  EXPECT_EQ(m_msgs.LastText(), TDBConfigFrm::RestartQuestion());
  EXPECT_EQ(TConfiger().mssqlServer, QStringLiteral("db.office"));
  EXPECT_TRUE(CurrentOperator().IsEmpty()) << "nobody logged in";
}

// Qt's own texts are Chinese: the standard buttons and dialogs.
TEST(QtTexts, StandardDialogsAndButtonsAreChinese) {
  ASSERT_TRUE(TApplication::LoadTranslations(*qApp)) << "qt6-translations-l10n is missing";
  QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Save |
                       QDialogButtonBox::Close);
  EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("取消"));
  EXPECT_EQ(box.button(QDialogButtonBox::Save)->text(), QStringLiteral("保存"));
  EXPECT_EQ(box.button(QDialogButtonBox::Close)->text(), QStringLiteral("关闭"));
  QColorDialog colours;
  colours.setOption(QColorDialog::DontUseNativeDialog);
  EXPECT_EQ(colours.windowTitle(), QStringLiteral("选择颜色"));
  Shot(&colours, "qt_colour_dialog");
}

// Window titles are the window's own: the product title is not appended by the window system,
// and every window shows Chinese in the Simplified Chinese face.
TEST(Look, TitlesFontAndPasswordEcho) {
  TStartup::SetProcessFormats();
  EXPECT_NE(QGuiApplication::applicationDisplayName(), QString::fromUtf16(ProductInfo::Title))
      << "a display name would be appended to every title";
  TApplication::SetUpLook(*qApp);
  EXPECT_EQ(QFontInfo(QApplication::font()).family(), QStringLiteral("Noto Sans CJK SC"));
  TylEdit password;
  password.setEchoMode(QLineEdit::Password);
  password.setText("secret");
  EXPECT_EQ(password.displayText(), QStringLiteral("******"));
}

// The help window opens over the window it explains, inside the screen's work area.
TEST(HelpPlacement, CentredOverItsWindowInsideTheWorkArea) {
  const QRect area(0, 30, 1280, 770);  // a panel along the top
  const struct {
    QRect Owner;
    QPoint TopLeft;
  } cases[] = {
      {QRect(0, 30, 1280, 770), QPoint(320, 155)},  // a maximised window: the middle of the screen
      {QRect(), QPoint(320, 155)},                  // no owner: the middle of the work area
      {QRect(-200, 0, 300, 200), QPoint(0, 30)},    // an owner off the left top: kept inside
      {QRect(1100, 700, 300, 200), QPoint(640, 280)},
  };
  for (const auto& c : cases)
    EXPECT_EQ(THelpFrm::Placement(QSize(640, 520), c.Owner, area).topLeft(), c.TopLeft) << c.Owner.x();
}

// The desktop popup's separators are plain lines, and the hint bar's icon never covers the
// greeting however wide the window is.
TEST_F(ConnectionSettings, DesktopPopupSeparatorsAndTheHintBar) {
  Tmall mall;
  TmainFrm main(mall, {"sa", "sa-pw", "x"});
  ASSERT_TRUE(main.Login(true));
  int separators = 0;
  for (QAction* a : main.PopupMenu1->actions())
    if (a->isSeparator()) {
      ++separators;
      EXPECT_TRUE(a->text().isEmpty()) << "a separator shows its text in the menu";
    }
  EXPECT_EQ(separators, 2);
  main.PopupMenu1->popup(QPoint(200, 200));
  QTest::qWait(30);
  Shot(main.PopupMenu1, "desktop_popup");
  main.PopupMenu1->close();

  main.resize(1900, 700);
  main.show();
  QTest::qWait(20);
  QWidget* footer = main.lblHint1->parentWidget();
  main.lblHint1->hide();
  main.lblHint2->hide();
  const QImage band = footer->grab().toImage();
  main.lblHint1->show();
  main.lblHint2->show();
  int iconRight = -1;
  for (int x = 0; x < band.width(); ++x)
    for (int y = 0; y < band.height(); ++y) {
      const QColor c = band.pixelColor(x, y);
      if (c.blue() > 150 && c.red() < 90) iconRight = x;  // the icon's blue disc
    }
  ASSERT_GE(iconRight, 0) << "the footer shows its icon";
  EXPECT_LT(iconRight, main.lblHint1->x()) << "the icon reaches into the greeting";
  Shot(footer, "main_footer_wide");
}

// Every screen opens its own help page: the topic of each window (its object name without
// "Frm") has a page, so a new screen without one is noticed here.
TEST(HelpTopics, EveryScreenHasItsPage) {
  // Object names are given to setObjectName or to a list window's constructor.
  const QRegularExpression named(QStringLiteral("QStringLiteral\\(\"(\\w+)Frm\"\\)"));
  const QSet<QString> noHelp{"Help", "Splash"};
  QStringList topics;
  QDirIterator it(QStringLiteral(YLFMS_SOURCE_DIR), {"*.cpp"}, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    QFile f(it.next());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QRegularExpressionMatchIterator m = named.globalMatch(QString::fromUtf8(f.readAll()));
    while (m.hasNext()) {
      const QString topic = m.next().captured(1);
      if (!noHelp.contains(topic)) topics << topic;
    }
  }
  EXPECT_GE(topics.size(), 15) << "the screens were found";
  // The grid's, export's and report's dialogs name their topics themselves.
  topics << "Sort"
         << "Fltr"
         << "xVisible"
         << "BatchUpdate"
         << "DataExporter"
         << "Reporter"
         << "RepPreview"
         << "RepDesigner";
  for (const QString& topic : topics) {
    const QString page = THelpFrm::TopicPage(topic);
    EXPECT_FALSE(page.isEmpty()) << topic.toStdString() << " has no help page";
    EXPECT_NE(page, THelpFrm::TopicPage("index")) << topic.toStdString();
  }
}

// F1 in a dialog of the grid opens the grid's page, not the contents.
TEST(HelpTopics, F1InTheSortDialogOpensTheGridPage) {
  if (THelpFrm* old = THelpFrm::Current()) delete old;
  TSortFrm frm(QVector<TSortFrm::TField>{{"RoomNo", "房号"}});
  frm.show();
  frm.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&frm));
  QTest::keyClick(&frm, Qt::Key_F1);
  THelpFrm* help = THelpFrm::Current();
  ASSERT_NE(help, nullptr);
  EXPECT_TRUE(help->Browser()->source().toString().endsWith(QStringLiteral("Grid.htm")))
      << help->Browser()->source().toString().toStdString();
  EXPECT_TRUE(help->Browser()->toPlainText().contains(QStringLiteral("列选择")));
  Shot(help, "help_grid");
  help->close();
}

// Pictures for a person to look at ($YLFMS_SHOTS): the export message without a program to open
// the file, the desktop menu, and the sort dialog and export wizard after rows were moved.
TEST(ShellShots, MessagesMenusAndMovedRows) {
  if (qEnvironmentVariableIsEmpty("YLFMS_SHOTS")) GTEST_SKIP() << "YLFMS_SHOTS is not set";
  TApplication::SetUpLook(*qApp);
  TApplication::LoadTranslations(*qApp);
  TMessageBoxService boxes;
  IMessageService* previous = SetMessageService(&boxes);
  TDialogDriver driver;
  driver.Then<QMessageBox>([](QMessageBox* b) {
    QTest::qWait(50);
    Shot(b, "export_no_opener");
    b->button(QMessageBox::Ok)->click();
  });
  ShowInfo(NoOpenerText(QStringLiteral("/home/office/文档/房间列表.xlsx")));
  EXPECT_TRUE(driver.Done());
  SetMessageService(previous);

  TSortFrm sort(QVector<TSortFrm::TField>{
      {"Id", "Id"}, {"UnitNo", "单元"}, {"RoomNo", "房号"}, {"BuildArea", "建筑面积"}});
  sort.show();
  sort.CycleRow(2);
  sort.List()->setCurrentItem(sort.List()->topLevelItem(2));
  sort.UpButton()->click();
  sort.UpButton()->click();
  QTest::qWait(30);
  Shot(&sort, "sort_moved");

  TYlClientDataSet rooms;
  rooms.AddField(TFieldKind::Integer, "Id", true, "Id");
  rooms.AddField(TFieldKind::WideText, "RoomNo", true, "房号");
  rooms.AddField(TFieldKind::WideText, "OwnerTel", true, "业主电话");
  rooms.AddField(TFieldKind::Float, "BuildArea", true, "建筑面积");
  rooms.CreateDataSet();
  TDataExporterFrm wizard(&rooms);
  wizard.SetSelectedFields(QStringLiteral("业主电话\nId"));
  wizard.show();
  QTest::qWait(30);
  Shot(&wizard, "exporter_moved");
}

}  // namespace
