#include "app/registerscreens.h"

#include "app/tmainfrm.h"
#include "forms/maintscreens.h"
#include "forms/tcheckinlistfrm.h"
#include "forms/tcompanyinfofrm.h"
#include "forms/tfarebillfrm.h"
#include "forms/tfareiteminfofrm.h"
#include "forms/tfarequeryfrm.h"
#include "forms/tfaretotalfrm.h"
#include "forms/tmeterlistfrm.h"
#include "forms/tmeterposqueryfrm.h"
#include "forms/tposeditfrm.h"
#include "forms/treceiptfrm.h"
#include "forms/treceiptlistfrm.h"
#include "forms/trectotalfrm.h"
#include "forms/troominfofrm.h"
#include "forms/tsalelistfrm.h"
#include "forms/ttoolsfrm.h"
#include "framework/tmall.h"

void RegisterScreens(Tmall& mall) {
  // Each module that brings a screen registers itself here through its own Register(mall),
  // which tells the facade what its command opens and adds any work it has at start, after the
  // main window is shown or at exit (AddStartupStep, AddMainShownStep, AddMainClosingStep). A
  // command left out is shown disabled in the main window.
  TCompanyInfoFrm::Register(mall);
  TRoomInfoFrm::Register(mall);
  TFareBillFrm::Register(mall);
  TSaleListFrm::Register(mall);
  TCheckinListFrm::Register(mall);
  TFareitemInfoFrm::Register(mall);
  TMeterListFrm::Register(mall);
  TPosEditFrm::Register(mall);
  TMeterposQueryFrm::Register(mall);
  RegisterMaintScreens(mall);
  // The links of the tools menu follow its fixed entries.
  mall.AddMainShownStep([] {
    if (auto* main = qobject_cast<TmainFrm*>(TaFrm::MainForm()))
      TToolsFrm::BuildToolsMenu(main->ToolsMenu(), main->FixedToolsEntries(),
                                [main] { main->RefreshToolsMenu(); });
  });
  TFareQueryFrm::Register(mall);
  TReceiptFrm::Register(mall);
  TReceiptListFrm::Register(mall);
  TFareTotalFrm::Register(mall);
  TRecTotalFrm::Register(mall);
}
