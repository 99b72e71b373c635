#include "forms/maintscreens.h"

#include "forms/tcleardatafrm.h"
#include "forms/tfrmbackup.h"
#include "forms/toperatorsfrm.h"
#include "framework/tmall.h"
#include "maint/tbackupsettings.h"

void RegisterMaintScreens(Tmall& mall) {
  mall.Register(TMallCommand::Operators, [] { TOperatorsFrm::OpenOperators(TaFrm::MainForm()); });
  mall.Register(TMallCommand::BackupSettings, [] { TFrmBackup::OpenBackupSettings(TaFrm::MainForm()); });
  mall.Register(TMallCommand::ClearData, [] { TClearDataFrm::OpenClearData(TaFrm::MainForm()); });
  mall.Register(TMallCommand::BackupOnExit, [] { AutoBackup(); });
}
