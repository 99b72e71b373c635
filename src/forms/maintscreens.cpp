/*
 * Binds each maintenance command of the facade to a function that opens its screen over the main
 * form, and adds one step run at startup.
 */
#include "forms/maintscreens.h"

#include "forms/tbackupprogress.h"
#include "forms/tcleardatafrm.h"
#include "forms/tfrmbackup.h"
#include "forms/toperatorsfrm.h"
#include "framework/tmall.h"
#include "maint/tbackupsettings.h"
#include "maint/tdbbackup.h"

void RegisterMaintScreens(Tmall& mall) {
  mall.Register(TMallCommand::Operators, [] { TOperatorsFrm::OpenOperators(TaFrm::MainForm()); });
  mall.Register(TMallCommand::BackupSettings, [] { TFrmBackup::OpenBackupSettings(TaFrm::MainForm()); });
  mall.Register(TMallCommand::ClearData, [] { TClearDataFrm::OpenClearData(TaFrm::MainForm()); });
  // The exit backup runs under a parentless progress dialog with a cancel button, which lives only
  // until AutoBackup returns.
  mall.Register(TMallCommand::BackupOnExit, [] {
    TBackupProgress progress(nullptr, QStringLiteral("正在自动备份数据,请稍候..."), QStringLiteral("取消"));
    AutoBackup(&progress);
  });
  // Temporary files of backups and restores that were killed are removed once the database is
  // open.
  mall.AddStartupStep([] { TDbBackup::RemoveStaleTemporaryFiles(); });
}
