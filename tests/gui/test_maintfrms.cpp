/*
 * GUI tests that drive the maintenance forms against a test database. They cover the operator list
 * and editor, the rights checks on facade commands, the backup and restore dialog, data clearing
 * with a restart, and the links dialog with the tools menu built from it. Each modal dialog is
 * handled by a TDialogDriver, whose Then handlers take the next dialog of the given type in queue
 * order. Msgs() records every message shown and can be scripted with answers that are used up in
 * order. Static hooks on the forms, such as the restarter, URL opener and program starter, are
 * replaced with recorders and put back at the end of each test.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "data/trecordset.h"
#include "forms/maintscreens.h"
#include "forms/tcleardatafrm.h"
#include "forms/tfrmbackup.h"
#include "forms/toperatoreditorfrm.h"
#include "forms/toperatorsfrm.h"
#include "forms/ttooleditorfrm.h"
#include "forms/ttoolsfrm.h"
#include "framework/commandguard.h"
#include "framework/tmall.h"
#include "framework/tyledit.h"
#include "guitools.h"
#include "maint/tbackupsettings.h"
#include "maint/tlink.h"
#include "maint/toperatorset.h"
#include "office/toperator.h"
#include "reportfixture.h"

namespace {

// Builds on the database GUI fixture and gives each test its own temporary home folder, exported
// as YLFMS_HOME, so files written during a test, such as backups, land in a folder that is
// discarded afterwards.
class MaintFrmsTest : public TGuiDbTest {
 protected:
  void SetUp() override {
    TGuiDbTest::SetUp();
    // Runs after the base setup and before the test body, so the code under test sees the
    // temporary folder for the whole test.
    qputenv("YLFMS_HOME", m_home.path().toLocal8Bit());
  }
  void TearDown() override {
    // Unset before the base teardown; the folder itself goes when m_home is destroyed with the
    // fixture.
    qunsetenv("YLFMS_HOME");
    TGuiDbTest::TearDown();
  }
  // Returns the first column of the first row, or an invalid QVariant when there is no row; on
  // that invalid value toInt() gives 0 and toString() an empty string.
  static QVariant Value(const QString& sql) {
    TRecordSet rs;
    rs.Open(sql);
    return rs.RecordCount() > 0 ? rs.Fields(0).Value() : QVariant();
  }
  // Processes events for the given time so that posted work, such as showing or refreshing a form,
  // is done before the assertions that follow.
  static void Settle(int ms = 50) { QTest::qWait(ms); }
  // Waits longer than Settle so layout and painting finish before Shot captures the widget under
  // the given name.
  static void Snap(QWidget* w, const QString& name) {
    Settle(100);
    Shot(w, name);
  }
  QString HomeFile(const QString& name) const { return m_home.filePath(name); }

 private:
  QTemporaryDir m_home;
};

// Sets all four fields each time, so every attempt overwrites what the previous one left,
// including the password fields the editor empties after a mismatch.
void Fill(TOperatorEditorFrm* e, const QString& login, const QString& p1, const QString& p2,
          const QString& name) {
  e->edtUserId1->setText(login);
  e->edtPassword1->setText(p1);
  e->edtPassword2->setText(p2);
  e->edtName1->setText(name);
}

// Checks each item whose caption matches exactly and never unchecks anything; a caption that is
// not in the list changes nothing.
void Tick(TOperatorEditorFrm* e, const QString& caption) {
  for (int i = 0; i < e->CheckListBox1->count(); ++i)
    if (e->CheckListBox1->item(i)->text() == caption) e->CheckListBox1->item(i)->setCheckState(Qt::Checked);
}

// The operator inserted up front has a hashed password, so the edit step below can show that
// leaving the password fields empty keeps that stored hash.
TEST_F(MaintFrmsTest, OperatorsAreAddedEditedAndDeletedThroughTheDialog) {
  TheDatabase().Execute(
      "insert into operator(LoginId,[Password],Name,Rights)values('wang',:P,'王出纳',',10002,')",
      {MakeParam("P", TOperator::HashPassword("旧密码"))});
  TOperatorsFrm frm;
  frm.show();
  Settle();
  // The count is 1 because only the inserted operator is listed.
  ASSERT_EQ(frm.ListView1->count(), 1) << "sa is never listed";
  EXPECT_EQ(frm.ListView1->item(0)->text(), QStringLiteral("wang"));
  EXPECT_FALSE(frm.btnProp1->isEnabled());
  // Every right the program checks, the bill audit among them, from the one list.
  EXPECT_EQ(frm.Editor()->RightCount(), Rights::All().size());
  // The first and last captions pin the order of the rights list, which decides the order in which
  // codes are saved.
  EXPECT_EQ(frm.Editor()->CheckListBox1->item(0)->text(), QStringLiteral("清除数据"));
  EXPECT_EQ(frm.Editor()->CheckListBox1->item(frm.Editor()->RightCount() - 1)->text(),
            QStringLiteral("物业费单审核"));

  // Add: a login name without text, then two passwords that differ, then a taken name, then one
  // that goes through.
  TDialogDriver driver;
  QStringList seen;
  // The first handler ends by pressing OK with a login that is already taken; the editor then
  // comes back, and the second handler reads that message and completes a valid entry.
  driver
      .Then<TOperatorEditorFrm>([&](TOperatorEditorFrm* e) {
        EXPECT_TRUE(e->edtUserId1->isEnabled());
        Fill(e, "", "a", "a", "无名");
        e->OkBtn1->click();
        // Read right after each click, so each entry in seen is the message that click raised.
        seen << Msgs().LastText();
        Fill(e, "li", "一", "二", "李会计");
        e->OkBtn1->click();
        seen << Msgs().LastText();
        // A mismatch empties both password fields but keeps the editor open.
        EXPECT_TRUE(e->edtPassword1->text().isEmpty());
        EXPECT_TRUE(e->edtPassword2->text().isEmpty());
        EXPECT_TRUE(e->isVisible());
        Fill(e, "wang", "", "", "重名");
        e->OkBtn1->click();
      })
      .Then<TOperatorEditorFrm>([&](TOperatorEditorFrm* e) {
        seen << Msgs().LastText();
        EXPECT_EQ(e->edtName1->text(), QStringLiteral("重名")) << "the editor comes back with what was typed";
        Fill(e, "li", "密码", "密码", "李会计");
        Tick(e, "打印");
        Tick(e, "清除数据");
        Snap(e, "operator-editor-new");
        e->OkBtn1->click();
      });
  // The click returns only after both handlers have run, which is why Done() can be checked
  // straight away.
  frm.Button2->click();
  EXPECT_TRUE(driver.Done());
  ASSERT_EQ(seen.size(), 3);
  EXPECT_EQ(seen[0], QStringLiteral("\r\n必须填写登陆名.\t"));
  EXPECT_EQ(seen[1], QStringLiteral("\r\n两次输入的密码不一样,请重新输入.\t"));
  EXPECT_EQ(seen[2], QStringLiteral("\r\n登陆名 wang 已经存在,请换一个登陆名.\t"));
  ASSERT_EQ(frm.ListView1->count(), 2);
  TOperator li;
  li.Load("li");
  // Codes are saved in list order, each wrapped in commas, not in the order they were ticked: the
  // clear-data right (100) was ticked second but comes first, then 10002.
  EXPECT_EQ(li.Rights, QStringLiteral(",100,,10002,"));
  EXPECT_TRUE(li.CheckPassword("密码"));
  Snap(&frm, "operators-list");

  // Edit: the password fields start empty and empty keeps the stored password.
  frm.ListView1->item(0)->setSelected(true);
  EXPECT_TRUE(frm.btnProp1->isEnabled());
  TDialogDriver edit;
  edit.Then<TOperatorEditorFrm>([&](TOperatorEditorFrm* e) {
    EXPECT_EQ(e->edtUserId1->text(), QStringLiteral("wang"));
    EXPECT_FALSE(e->edtUserId1->isEnabled());
    EXPECT_TRUE(e->edtPassword1->text().isEmpty());
    EXPECT_TRUE(e->edtPassword2->text().isEmpty());
    // The ticks loaded into the editor reproduce the stored rights text exactly.
    EXPECT_EQ(e->GetRightsText(), QStringLiteral(",10002,"));
    e->edtName1->setText("王会计");
    Tick(e, "数据导出");
    Tick(e, "收款");
    Tick(e, "收款优惠");
    e->edtDiscount1->setText("150");
    e->OkBtn1->click();
    // A limit of 150 is refused and the editor stays open; the retry with 5 is accepted.
    EXPECT_TRUE(e->isVisible()) << "a limit above 100 % is refused";
    e->edtDiscount1->setText("5");
    Snap(e, "operator-editor-edit");
    e->OkBtn1->click();
  });
  frm.btnProp1->click();
  EXPECT_TRUE(edit.Done());
  TOperator wang;
  wang.Load("wang");
  EXPECT_EQ(wang.Name, QStringLiteral("王会计"));
  // The existing code stays first and the three newly ticked codes follow it in list order.
  EXPECT_EQ(wang.Rights, QStringLiteral(",10002,,10004,,1002,,1003,"));
  EXPECT_DOUBLE_EQ(wang.DiscountLimit.toDouble(), 5);
  // A 5 % limit on an amount of 200 caps the discount at 200 × 5 / 100 = 10.
  EXPECT_DOUBLE_EQ(wang.DiscountCap(200), 10);
  EXPECT_TRUE(wang.CheckPassword("旧密码"));

  // Delete asks first; Cancel keeps the operator.
  Msgs().Script({IMessageService::TAnswer::Cancel, IMessageService::TAnswer::Ok});
  frm.btnDelete1->click();
  EXPECT_EQ(Msgs().LastText(), QStringLiteral("\r您确定要删除 wang 吗?\t\t"));
  EXPECT_EQ(frm.ListView1->count(), 2);
  frm.btnDelete1->click();
  EXPECT_EQ(frm.ListView1->count(), 1);
  EXPECT_EQ(Value("select count(*) from operator where LoginId='wang'").toInt(), 0);
}

// The row is selected in the list and then deleted directly in the database; pressing OK in the
// editor finds no operator, reports it and leaves the list empty.
TEST_F(MaintFrmsTest, EditingAnOperatorDeletedElsewhereSaysSo) {
  TheDatabase().Execute("insert into operator(LoginId,Name,Rights)values('wang','王出纳','')");
  TOperatorsFrm frm;
  frm.show();
  frm.ListView1->item(0)->setSelected(true);
  TheDatabase().Execute("delete from operator where LoginId='wang'");
  TDialogDriver driver;
  driver.Then<TOperatorEditorFrm>([](TOperatorEditorFrm* e) { e->OkBtn1->click(); });
  frm.btnProp1->click();
  EXPECT_EQ(Msgs().LastText(), QStringLiteral("\r\n操作员 wang 已不存在,可能已被其他工作站删除.\t"));
  EXPECT_EQ(frm.ListView1->count(), 0);
}

// Each command is first run by an operator without its right, which shows no dialog and reports
// the missing code. It is then run with exactly that right, which opens the dialog once; the
// handler then rejects it.
TEST_F(MaintFrmsTest, FacadeCommandsCheckTheirRights) {
  Tmall mall;
  RegisterMaintScreens(mall);
  struct TCase {
    TMallCommand Command;
    int Right;
  };
  // Pairs each command with the right code it is expected to check.
  const TCase cases[] = {{TMallCommand::Operators, 100001},
                         {TMallCommand::BackupSettings, 10005},
                         {TMallCommand::ClearData, 100}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Right);
    EXPECT_TRUE(mall.IsAvailable(c.Command));
    LoginAs("li", ",10002,");
    int shown = 0;
    TDialogDriver driver;
    driver.Then<TaFrm>([&](TaFrm* d) {
      ++shown;
      d->reject();
    });
    RunCommand([&] { mall.Run(c.Command); });
    Settle();
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(Msgs().LastText(),
              QStringLiteral("\r\n对不起,您没有该功能的操作权限,请与管理员联系(%1).\t").arg(c.Right));
    LoginAs("li", QStringLiteral(",%1,").arg(c.Right));
    RunCommand([&] { mall.Run(c.Command); });
    EXPECT_EQ(shown, 1);
  }
  // RegisterMaintScreens also makes the backup-on-exit command available.
  EXPECT_TRUE(mall.IsAvailable(TMallCommand::BackupOnExit));
}

TEST_F(MaintFrmsTest, BackupDialogStoresTheSettingsAndBacksUpAndRestores) {
  TheDatabase().Execute("delete from [backup]");
  TFrmBackup frm;
  // With the backup table emptied, the dialog starts on plan 0 with an empty folder.
  EXPECT_EQ(frm.Plan(), 0);
  EXPECT_TRUE(frm.edtBackDir1->text().isEmpty());
  frm.SetPlan(2);
  const QString dir = QDir::toNativeSeparators(HomeFile("bak"));
  QDir().mkpath(dir);
  frm.edtBackDir1->setText(dir);
  frm.show();
  Snap(&frm, "backup-settings");

  // An immediate backup to a file chosen in the folder typed.
  const QString file = QDir(dir).filePath("手工.bak");
  TDialogDriver driver;
  QString startedIn;
  driver.Then<QFileDialog>([&](QFileDialog* d) {
    startedIn = d->directory().absolutePath();
    ChooseFile(d, file);
  });
  // The immediate backup opens its file dialog in the folder typed in the form.
  frm.Button3->click();
  EXPECT_TRUE(driver.Done());
  EXPECT_EQ(startedIn, QDir(dir).absolutePath());
  EXPECT_EQ(Msgs().LastText(), QStringLiteral("\r\n备份操作执行成功!\t"));
  EXPECT_TRUE(QFileInfo::exists(file));

  // A restore brings the data of the backup back after a warning.
  TheDatabase().Execute("insert into community(Id,Name)values(1,'备份后')");
  Msgs().Script({IMessageService::TAnswer::Ok});
  TDialogDriver open;
  open.Then<QFileDialog>([&](QFileDialog* d) {
    Shot(d, "restore-open");
    ChooseFile(d, file);
  });
  frm.Button1->click();
  EXPECT_TRUE(open.Done());
  // The confirmation is the second-to-last message shown and the success report is the last.
  ASSERT_GE(Msgs().Shown().size(), 2);
  EXPECT_EQ(Msgs().Shown()[Msgs().Shown().size() - 2].Text,
            QStringLiteral("\r\n您确定要进行数据恢复操作吗?\t"));
  EXPECT_TRUE(Msgs().LastText().startsWith(QStringLiteral("\r\n恢复操作执行成功!")))
      << Msgs().LastText().toStdString();
  EXPECT_EQ(Value("select count(*) from community").toInt(), 0);

  // A garbage file is refused and the data stays.
  QFile garbage(QDir(dir).filePath("坏.bak"));
  ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
  garbage.write(QByteArray(4096, 'z'));
  garbage.close();
  TheDatabase().Execute("insert into community(Id,Name)values(2,'留下')");
  TDialogDriver bad;
  bad.Then<QFileDialog>([&](QFileDialog* d) { ChooseFile(d, garbage.fileName()); });
  frm.Button1->click();
  EXPECT_TRUE(Msgs().LastText().contains(QStringLiteral("不是本系统的备份文件")))
      << Msgs().LastText().toStdString();
  EXPECT_EQ(Value("select count(*) from community").toInt(), 1);

  // OK stores plan and folder, inserting the row the empty table lacked.
  frm.OkBtn1->click();
  EXPECT_EQ(Value("select count(*) from [backup]").toInt(), 1);
  EXPECT_EQ(Value("select TypeId from [backup]").toInt(), 2);
  EXPECT_EQ(Value("select BackDir from [backup]").toString(), dir + QDir::separator());
}

TEST_F(MaintFrmsTest, ClearDataNeedsAScopeAndAConfirmationThenRestarts) {
  TheDatabase().Execute("insert into community(Id,Name)values(1,'翠湖')");
  TheDatabase().Execute("insert into farebill(Id,Code)values(1,'SF1')");
  int restarts = 0;
  // SetRestarter returns the hook it replaces; it is put back at the end so later tests get the
  // original.
  const auto previous = TClearDataFrm::SetRestarter([&] {
    ++restarts;
    return true;
  });
  TClearDataFrm frm;
  frm.show();
  Snap(&frm, "clear-data");
  // Neither scope button is checked at first, so the first OK only asks for a scope.
  EXPECT_FALSE(frm.RadioButton1->isChecked());
  EXPECT_FALSE(frm.RadioButton2->isChecked());
  frm.OkBtn1->click();
  EXPECT_EQ(Msgs().LastText(), QStringLiteral("\r\n必须选择要清除的数据范围!\t"));
  EXPECT_TRUE(frm.isVisible());

  frm.RadioButton1->setChecked(true);
  // Cancelling the confirmation keeps the form open, keeps the chosen scope and deletes nothing.
  Msgs().Script({IMessageService::TAnswer::Cancel});
  frm.OkBtn1->click();
  EXPECT_EQ(Msgs().LastText(), QStringLiteral("\r您确定要删除 所选中的数据 吗?\t\t"));
  EXPECT_TRUE(frm.isVisible());
  EXPECT_TRUE(frm.RadioButton1->isChecked());
  EXPECT_EQ(Value("select count(*) from farebill").toInt(), 1);

  // The confirmed clear closes the form, calls the restarter once and empties the bills. It keeps
  // the community register and first writes a backup named like bak*_clear.bak into the home
  // folder.
  frm.OkBtn1->click();
  EXPECT_FALSE(frm.isVisible());
  EXPECT_EQ(Msgs().LastText(), QStringLiteral("\r\n操作已完成,软件将需要重新启动!\t"));
  EXPECT_EQ(restarts, 1);
  EXPECT_EQ(Value("select count(*) from farebill").toInt(), 0);
  EXPECT_EQ(Value("select count(*) from community").toInt(), 1) << "the narrow scope keeps the register";
  EXPECT_FALSE(QDir(HomeFile("")).entryList({"bak*_clear.bak"}).isEmpty()) << "a backup came first";

  // A restart that fails says what to do.
  TClearDataFrm::SetRestarter([] { return false; });
  TClearDataFrm again;
  again.show();
  // The wider scope also removes the community rows; the restarter returning false produces the
  // manual-restart message.
  again.RadioButton2->setChecked(true);
  again.OkBtn1->click();
  EXPECT_EQ(Msgs().LastText(),
            QStringLiteral("\r\n数据已经清除,但软件未能自动重新启动,请手动重新启动本软件.\t"));
  EXPECT_EQ(Value("select count(*) from community").toInt(), 0);
  TClearDataFrm::SetRestarter(previous);
}

TEST_F(MaintFrmsTest, LinksDialogAndEditor) {
  TToolsFrm frm;
  frm.show();
  Settle();
  // No selection: the two commands only say so.
  frm.Button2->click();
  EXPECT_EQ(Msgs().LastText(), QStringLiteral("请先从列表中选中一个项目再操作."));
  EXPECT_EQ(Msgs().Shown().last().Title, QStringLiteral("提示"));

  TDialogDriver driver;
  driver
      .Then<TToolEditorFrm>([&](TToolEditorFrm* e) {
        EXPECT_TRUE(e->RadioButton1->isChecked());
        EXPECT_EQ(e->edtUrl->text(), QStringLiteral("http://"));
        EXPECT_FALSE(e->edtFile->isEnabled());
        e->edtUrl->clear();
        e->OkBtn1->click();
        // An empty title and an empty address are both listed in a single message.
        EXPECT_EQ(Msgs().LastText(),
                  QStringLiteral("请按以下提示完成各项内容:\t\r\r\"标题\" 不能为空\r\"网址\" 不能为空且应以 "
                                 "\"http://\" 开头."));
        EXPECT_EQ(Msgs().Shown().last().Title, QStringLiteral("提示"));
        e->edtTitle->setText("物业协会");
        e->edtUrl->setText("https://example.org");
        e->edtNote->setText("行业新闻");
        Snap(e, "tool-editor");
        e->OkBtn1->click();
      })
      .Then<TToolEditorFrm>([&](TToolEditorFrm* e) {
        e->edtTitle->setText("计算器");
        e->RadioButton2->click();
        EXPECT_TRUE(e->edtFile->isEnabled());
        EXPECT_FALSE(e->edtUrl->isEnabled());
        EXPECT_EQ(e->edtUrl->text(), QStringLiteral("http://")) << "the address keeps its text";
        e->edtFile->setText("/bin/sh");
        e->OkBtn1->click();
      });
  // Each click opens one editor, and each editor is taken by the next handler in order.
  frm.Button1->click();
  frm.Button1->click();
  EXPECT_TRUE(driver.Done());
  ASSERT_EQ(frm.ListBox1->count(), 2);
  // A web link is stored as a fixed program name in lpFile with the address in lpParameters; the
  // program link keeps the untouched address text in lpParameters.
  EXPECT_EQ(Value("select lpFile from link where Title='物业协会'").toString(),
            QStringLiteral("IEXPLORE.EXE"));
  EXPECT_EQ(Value("select lpParameters from link where Title='计算器'").toString(),
            QStringLiteral("http://"));
  Snap(&frm, "tools-links");

  // A file in other letters opens as a document or program.
  TheDatabase().Execute("update link set lpFile='iexplore.exe' where Title='物业协会'");
  frm.ListBox1->setCurrentRow(0);
  TDialogDriver edit;
  edit.Then<TToolEditorFrm>([&](TToolEditorFrm* e) {
    EXPECT_TRUE(e->RadioButton2->isChecked());
    EXPECT_EQ(e->edtUrl->text(), QStringLiteral("https://example.org"));
    e->RadioButton1->click();
    EXPECT_EQ(e->edtFile->text(), QStringLiteral("IEXPLORE.EXE"));
    e->edtTitle->setText("协会网站");
    e->OkBtn1->click();
  });
  frm.Button2->click();
  EXPECT_TRUE(edit.Done());
  EXPECT_EQ(frm.ListBox1->item(0)->text(), QStringLiteral("协会网站"));
  EXPECT_EQ(Value("select lpFile from link where Title='协会网站'").toString(),
            QStringLiteral("IEXPLORE.EXE"));

  Msgs().Script({IMessageService::TAnswer::Ok});
  frm.ListBox1->setCurrentRow(1);
  frm.Button3->click();
  EXPECT_EQ(Msgs().LastText(), QStringLiteral("\r您确定要删除 计算器 吗?\t\t"));
  EXPECT_EQ(frm.ListBox1->count(), 1);
  EXPECT_EQ(Value("select count(*) from link").toInt(), 1);
}

TEST_F(MaintFrmsTest, ToolsMenuRunsLinksWithoutAShell) {
  QList<QUrl> opened;
  QStringList started;
  // Both hooks are replaced with recorders; the starter returns false so the failure message can
  // be checked.
  const auto oldUrl = TToolsFrm::SetUrlOpener([&](const QUrl& u) {
    opened << u;
    return true;
  });
  const auto oldStart = TToolsFrm::SetProgramStarter([&](const QString& p, const QStringList& a) {
    started << p + u' ' + a.join(u'|');
    return false;
  });
  for (const char* sql :
       {"insert into "
        "link(GroupId,Title,lpFile,lpParameters,[Note])values(0,'协会','IEXPLORE.EXE','https://"
        "example.org','新闻')",
        "insert into "
        "link(GroupId,Title,lpFile,lpParameters)values(0,'坏链接','IEXPLORE.EXE','javascript:alert(1)')",
        "insert into link(GroupId,Title,lpFile,lpParameters)values(0,'外壳','/bin/sh','-c \"rm x\"')"})
    TheDatabase().Execute(QString::fromUtf8(sql));

  QMenu menu;
  menu.addAction("记事本");
  menu.addAction("计算器");
  menu.addSeparator();
  int changed = 0;
  // The menu keeps its first three actions; building twice replaces the entries added by the first
  // build instead of adding them again, and the callback runs once per build.
  TToolsFrm::BuildToolsMenu(&menu, 3, [&] { ++changed; });
  TToolsFrm::BuildToolsMenu(&menu, 3, [&] { ++changed; });
  // Actions removed by the second build are deleted later, so deferred deletions are flushed
  // before the actions are counted.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  const QList<QAction*> actions = menu.actions();
  ASSERT_EQ(actions.size(), 3 + 3 + 2) << "fixed entries, links, separator and the settings entry, once";
  EXPECT_EQ(actions[3]->text(), QStringLiteral("协会"));
  EXPECT_EQ(actions[3]->statusTip(), QStringLiteral("新闻"));
  EXPECT_EQ(actions.last()->text(), QStringLiteral("工具菜单设置..."));
  EXPECT_EQ(changed, 2);

  actions[3]->trigger();
  ASSERT_EQ(opened.size(), 1);
  EXPECT_EQ(opened[0], QUrl("https://example.org"));
  // A link whose address is not http or https never reaches the opener and only shows a message.
  actions[4]->trigger();
  EXPECT_EQ(opened.size(), 1);
  EXPECT_TRUE(Msgs().LastText().contains(QStringLiteral("只能打开以 http:// 或 https:// 开头的网址")));
  // The parameters are split into separate arguments, with the quoted part kept whole, and passed
  // straight to the program.
  actions[5]->trigger();
  EXPECT_EQ(started, QStringList{"/bin/sh -c|rm x"})
      << "arguments are handed over as they are, never to a shell";
  EXPECT_EQ(Msgs().LastText(), QStringLiteral("\r\n无法打开 /bin/sh.\t"));

  // A link deleted meanwhile does nothing.
  TheDatabase().Execute("delete from link");
  Msgs().Clear();
  // When the link row is gone, the stale action opens nothing and shows nothing.
  actions[3]->trigger();
  EXPECT_EQ(opened.size(), 1);
  EXPECT_TRUE(Msgs().Shown().isEmpty());

  // The settings entry needs right 10007.
  LoginAs("li", ",10002,");
  actions.last()->trigger();
  EXPECT_EQ(Msgs().LastText(), QStringLiteral("\r\n对不起,您没有该功能的操作权限,请与管理员联系(10007).\t"));
  TToolsFrm::SetUrlOpener(oldUrl);
  TToolsFrm::SetProgramStarter(oldStart);
}

}  // namespace
