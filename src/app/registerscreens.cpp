#include "app/registerscreens.h"

#include "app/tmainfrm.h"
#include "forms/maintscreens.h"
#include "forms/tcheckineditfrm.h"
#include "forms/tcheckinlistfrm.h"
#include "forms/tcommunityeditfrm.h"
#include "forms/tcompanyinfofrm.h"
#include "forms/tfarebillfrm.h"
#include "forms/tfareitemeditfrm.h"
#include "forms/tfareiteminfofrm.h"
#include "forms/tfarequeryfrm.h"
#include "forms/tfaretotalfrm.h"
#include "forms/thouseeditfrm.h"
#include "forms/tlistitemeditfrm.h"
#include "forms/tmetereditfrm.h"
#include "forms/tmeterlistfrm.h"
#include "forms/tmeterposqueryfrm.h"
#include "forms/tposeditfrm.h"
#include "forms/treceiptfrm.h"
#include "forms/treceiptlistfrm.h"
#include "forms/trectotalfrm.h"
#include "forms/troomeditfrm.h"
#include "forms/troominfofrm.h"
#include "forms/tsaleeditfrm.h"
#include "forms/tsalelistfrm.h"
#include "forms/ttoolsfrm.h"
#include "framework/tmall.h"
#include "uis/editdialogs.h"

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

namespace {

// A record dialog with the static Execute(record, save handler, parent) of TRecordDlgFrm.
template <class Dlg, class R>
void RegisterEditDialog() {
  TEditDialog<R>::Register([](const R& record, const TSaveHandler<R>& save, QWidget* parent) {
    return Dlg::Execute(record, save, parent);
  });
}

}  // namespace

void RegisterEditDialogs() {
  RegisterEditDialog<TCommunityEditFrm, RCommunity>();
  RegisterEditDialog<THouseEditFrm, RHouse>();
  RegisterEditDialog<TRoomEditFrm, RRoom>();
  RegisterEditDialog<TSaleEditFrm, RSale>();
  RegisterEditDialog<TCheckinEditFrm, RCheckin>();
  RegisterEditDialog<TFareitemEditFrm, RFareItem>();
  RegisterEditDialog<TMeterEditFrm, RMeter>();
  TRoomStepDialog::Register(
      [](const RRoom& record, const TNextRowProvider<RRoom>& next, const TSaveHandler<RRoom>& save,
         QWidget* parent) { return TRoomEditFrm::Execute(record, next, save, parent); });
  TPickListEditor::Register([](const QString& title, QStringList& items, QWidget* parent) {
    return TListItemEditFrm::Execute(title, items, parent);
  });
  TNewRoomReadings::Register(&TPosEditFrm::NewRoomReadings);
  TEditRoomReading::Register(&TPosEditFrm::EditRoomReading);
  TNewPublicReadings::Register(&TPosEditFrm::NewPublicReadings);
  TEditPublicReading::Register(&TPosEditFrm::EditPublicReading);
}
