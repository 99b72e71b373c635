#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QLockFile>
#include <QProgressDialog>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>
#include <functional>

#include "data/trecordset.h"
#include "forms/maintscreens.h"
#include "forms/tfrmbackup.h"
#include "framework/commandguard.h"
#include "framework/tmall.h"
#include "guitools.h"
#include "maint/tbackupsettings.h"
#include "maint/tdbbackup.h"
#include "reportfixture.h"

namespace {

// Backup and restore on their screen and on closing: the copy runs off the interface thread
// behind a progress dialog that can be cancelled.
class BackupFrmTest : public TGuiDbTest {
 protected:
  void SetUp() override {
    TGuiDbTest::SetUp();
    qputenv("YLFMS_HOME", m_home.path().toLocal8Bit());
    // Four megabytes of report templates: about a thousand pages, eight copy steps.
    QByteArray big(1 << 20, '\0');
    for (int i = 0; i < big.size(); ++i) big[i] = static_cast<char>((i * 7919) % 251);
    for (int id = 1; id <= 4; ++id)
      TheDatabase().Execute(
          QStringLiteral("insert into report(Id,GrpId,Title,Fr3File)values(:Id,1,'大模板',:Fr3File)"),
          {MakeParam("Id", 900 + id)}, {TxDBParameter{QStringLiteral("Fr3File"), big}});
  }
  void TearDown() override {
    TDbBackup::SetStepPause(0);
    qunsetenv("YLFMS_HOME");
    TGuiDbTest::TearDown();
  }
  QString HomeFile(const QString& name) const { return m_home.filePath(name); }
  // "备份" to the file, with the progress dialog (when one shows) handed to onProgress.
  static void BackUp(TFrmBackup& frm, const QString& file,
                     const std::function<void(QProgressDialog*)>& onProgress = {}) {
    TDialogDriver driver;
    driver.Then<QFileDialog>([&](QFileDialog* d) { ChooseFile(d, file); });
    if (onProgress) driver.Then<QProgressDialog>(onProgress);
    frm.Button3->click();
    EXPECT_TRUE(driver.Done());
  }
  // What is left in the home folder besides the configuration and the error log.
  QStringList Leftovers() const {
    return QDir(m_home.path()).entryList({"*.bak", "*.tmp", "*.lock"}, QDir::Files, QDir::Name);
  }
  static int Communities() {
    TRecordSet rs;
    rs.Open(QStringLiteral("select count(*) from community"));
    return rs.Fields(0).AsInteger();
  }

 private:
  QTemporaryDir m_home;
};

void PressCancel(QProgressDialog* d) {
  auto* cancel = d->findChild<QPushButton*>();
  ASSERT_NE(cancel, nullptr);
  EXPECT_EQ(cancel->text(), QStringLiteral("取消"));
  QTest::mouseClick(cancel, Qt::LeftButton);
}

// Watches the event loop while work runs: ticks counted while a progress dialog shows.
class TPaintWatch {
 public:
  TPaintWatch() {
    m_timer.setInterval(10);
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
      auto* d = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
      if (!d || !d->isVisible()) return;
      ++TicksWhileShown;
      if (d->maximum() > 0 && d->value() > 0) ++TicksWithPages;
    });
    m_timer.start();
  }
  int TicksWhileShown = 0;
  int TicksWithPages = 0;

 private:
  QTimer m_timer;
};

TEST_F(BackupFrmTest, BackupShowsItsProgressWhileTheWindowsGoOnPainting) {
  TDbBackup::SetStepPause(200);
  TFrmBackup frm;
  frm.show();
  const QString file = HomeFile("手工.bak");
  TPaintWatch watch;
  QString label;
  BackUp(frm, file, [&](QProgressDialog* d) {
    label = d->labelText();
    Shot(d, "backup-progress");
  });
  EXPECT_EQ(label, QStringLiteral("正在备份数据,请稍候..."));
  EXPECT_EQ(Msgs().LastText(), QStringLiteral("\r\n备份操作执行成功!\t"));
  EXPECT_GT(watch.TicksWhileShown, 10) << "the event loop ran while the copy did";
  EXPECT_GT(watch.TicksWithPages, 0) << "the bar showed the pages copied";
  EXPECT_EQ(Leftovers(), QStringList{"手工.bak"});
  EXPECT_EQ(TDbBackup::CheckFile(file), QString());
}

TEST_F(BackupFrmTest, CancelledBackupWritesNothingAndTheScreenGoesOn) {
  TDbBackup::SetStepPause(200);
  TFrmBackup frm;
  frm.show();
  const QString file = HomeFile("取消.bak");
  BackUp(frm, file, PressCancel);
  EXPECT_EQ(Msgs().LastText(), QStringLiteral("\r\n备份已取消,没有写入备份文件.\t"));
  EXPECT_EQ(Leftovers(), QStringList()) << "no backup file and no temporary file";

  TDbBackup::SetStepPause(0);
  BackUp(frm, file);
  EXPECT_EQ(Msgs().LastText(), QStringLiteral("\r\n备份操作执行成功!\t"));
  EXPECT_EQ(Leftovers(), QStringList{"取消.bak"});
}

// Another program holds the write lock of the local file: the restore waits with its dialog up,
// and the cancel button ends the wait with nothing changed.
TEST_F(BackupFrmTest, RestoreWaitingForAnotherProgramCanBeCancelled) {
  const QString file = HomeFile("恢复.bak");
  TDbBackup::BackupDatabase(file);
  TheDatabase().Execute("insert into community(Id,Name)values(1,'备份后')");

  QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other-program"));
  other.setDatabaseName(TheDatabase().GetDataSource());
  ASSERT_TRUE(other.open());
  QSqlQuery hold(other);
  ASSERT_TRUE(hold.exec("begin immediate"));
  ASSERT_TRUE(hold.exec("insert into community(Id,Name)values(2,'另一个程序')"));
  const int oldWait = TDbBackup::SetLockWait(60000);

  TFrmBackup frm;
  frm.show();
  Msgs().Script({IMessageService::TAnswer::Ok});
  QString label;
  TDialogDriver driver;
  driver.Then<QFileDialog>([&](QFileDialog* d) { ChooseFile(d, file); })
      .Then<QProgressDialog>([&](QProgressDialog* d) {
        // The dialog says what it waits for before the cancel is pressed.
        QElapsedTimer t;
        t.start();
        while (!d->labelText().contains(QStringLiteral("等待")) && t.elapsed() < 5000) QTest::qWait(20);
        label = d->labelText();
        Shot(d, "restore-waiting");
        PressCancel(d);
      });
  QElapsedTimer clock;
  clock.start();
  frm.Button1->click();
  const qint64 took = clock.elapsed();
  TDbBackup::SetLockWait(oldWait);
  EXPECT_TRUE(driver.Done());
  EXPECT_TRUE(label.contains(QStringLiteral("另一个程序正在使用数据文件"))) << label.toStdString();
  EXPECT_EQ(Msgs().LastText(), QStringLiteral("\r\n恢复已取消,数据未作任何改变.\t"));
  EXPECT_LT(took, 30000) << "cancelled long before the wait ran out";
  EXPECT_EQ(Leftovers(), QStringList{"恢复.bak"}) << "no copy of the unchanged data is kept";
  EXPECT_EQ(Communities(), 1);

  ASSERT_TRUE(hold.exec("rollback"));
  hold.finish();
  other.close();
  other = QSqlDatabase();
  QSqlDatabase::removeDatabase(QStringLiteral("other-program"));

  // Without the other program the restore goes through on the same screen.
  Msgs().Script({IMessageService::TAnswer::Ok});
  TDialogDriver again;
  again.Then<QFileDialog>([&](QFileDialog* d) { ChooseFile(d, file); });
  frm.Button1->click();
  EXPECT_TRUE(Msgs().LastText().startsWith(QStringLiteral("\r\n恢复操作执行成功!")))
      << Msgs().LastText().toStdString();
  EXPECT_EQ(Communities(), 0);
}

TEST_F(BackupFrmTest, AutomaticBackupOnClosingShowsProgressAndCanBeCancelled) {
  Tmall mall;
  RegisterMaintScreens(mall);
  TBackupSettings settings;
  settings.TypeId = TBackupSettings::EveryExit;
  settings.BackDir = TBackupSettings::NormalizedDir(HomeFile(""));
  settings.Save();
  TDbBackup::SetStepPause(200);

  TDialogDriver cancel;
  cancel.Then<QProgressDialog>([&](QProgressDialog* d) {
    EXPECT_EQ(d->labelText(), QStringLiteral("正在自动备份数据,请稍候..."));
    PressCancel(d);
  });
  RunCommand([&] { mall.BackupOnExit(); });
  EXPECT_TRUE(cancel.Done());
  EXPECT_EQ(Msgs().LastText(), QStringLiteral("\r\n备份已取消,没有写入备份文件.\t"));
  EXPECT_EQ(Leftovers(), QStringList());

  TDbBackup::SetStepPause(0);
  RunCommand([&] { mall.BackupOnExit(); });
  const QStringList files = Leftovers();
  ASSERT_EQ(files.size(), 1);
  EXPECT_TRUE(files.constFirst().startsWith(QLatin1String("bak")));
}

// At start-up the temporary file of a backup that was killed goes; a file that only looks alike and
// one a running backup holds stay.
TEST_F(BackupFrmTest, StartUpRemovesLeftOverTemporaryFiles) {
  const QString stale = HomeFile("bak20261212.bak.ylfms-0123abcd.tmp");
  const QString held = HomeFile("bak20261213.bak.ylfms-89abcdef.tmp");
  const QString alike = HomeFile("bak20261212.bak.0123ab.tmp");
  for (const QString& f : {stale, held, alike}) {
    QFile file(f);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
  }
  QLockFile running(held + ".lock");
  ASSERT_TRUE(running.tryLock(0));
  Tmall mall;
  RegisterMaintScreens(mall);
  RunCommand([&] { mall.OnStartup(); });
  EXPECT_FALSE(QFileInfo::exists(stale));
  EXPECT_TRUE(QFileInfo::exists(held));
  EXPECT_TRUE(QFileInfo::exists(alike));
}

}  // namespace
