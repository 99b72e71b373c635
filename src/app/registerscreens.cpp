#include "app/registerscreens.h"

#include "forms/tcheckinlistfrm.h"
#include "forms/tcompanyinfofrm.h"
#include "forms/tfarequeryfrm.h"
#include "forms/treceiptfrm.h"
#include "forms/treceiptlistfrm.h"
#include "forms/troominfofrm.h"
#include "forms/tsalelistfrm.h"
#include "framework/tmall.h"

void RegisterScreens(Tmall& mall) {
  // Each module that brings a screen registers itself here through its own Register(mall),
  // which tells the facade what its command opens and adds any work it has at start, after the
  // main window is shown or at exit (AddStartupStep, AddMainShownStep, AddMainClosingStep). A
  // command left out is shown disabled in the main window.
  TCompanyInfoFrm::Register(mall);
  TRoomInfoFrm::Register(mall);
  TSaleListFrm::Register(mall);
  TCheckinListFrm::Register(mall);
  TFareQueryFrm::Register(mall);
  TReceiptFrm::Register(mall);
  TReceiptListFrm::Register(mall);
}
