#include "app/registerscreens.h"

#include "app/tmainfrm.h"
#include "app/tmall.h"
#include "forms/maintscreens.h"
#include "forms/tcheckinlistfrm.h"
#include "forms/tcompanyinfofrm.h"
#include "forms/troominfofrm.h"
#include "forms/tsalelistfrm.h"
#include "forms/ttoolsfrm.h"

void RegisterScreens(Tmall& mall) {
  // Each module that brings a screen registers it here with mall.Register and the command it
  // answers (the register window, fee items, meters, bills, readings, dues, receipts,
  // statistics, company settings, operators, backups, data initialisation); modules with work at
  // start, after the main window is shown or at exit add it with AddStartupStep,
  // AddMainShownStep or AddMainClosingStep. A command left out is shown disabled in the main
  // window.
  TCompanyInfoFrm::Register(mall);
  mall.Register(TMallCommand::RoomInfo, [] { TRoomInfoFrm::OpenRooms(); });
  mall.Register(TMallCommand::SaleList, [] { TSaleListFrm::Open(); });
  mall.Register(TMallCommand::CheckinList, [] { TCheckinListFrm::Open(); });
  RegisterMaintScreens(mall);
  // The links of the tools menu follow its fixed entries.
  mall.AddMainShownStep([] {
    if (auto* main = qobject_cast<TmainFrm*>(TaFrm::MainForm()))
      TToolsFrm::BuildToolsMenu(main->ToolsMenu(), main->FixedToolsEntries(),
                                [main] { main->RefreshToolsMenu(); });
  });
}
