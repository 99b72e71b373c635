#include "app/registerscreens.h"

#include "app/tmall.h"
#include "forms/tcheckinlistfrm.h"
#include "forms/troominfofrm.h"
#include "forms/tsalelistfrm.h"

void RegisterScreens(Tmall& mall) {
  // Each module that brings a screen registers it here with mall.Register and the command it
  // answers; modules with work at start, after the main window is shown or at exit add it with
  // AddStartupStep, AddMainShownStep or AddMainClosingStep. A command left out is shown
  // disabled in the main window.
  mall.Register(TMallCommand::RoomInfo, [] { TRoomInfoFrm::OpenRooms(); });
  mall.Register(TMallCommand::SaleList, [] { TSaleListFrm::Open(); });
  mall.Register(TMallCommand::CheckinList, [] { TCheckinListFrm::Open(); });
}
