/*
 * Shows every fee item in a grid inside a TListPane, with the pane's list buttons configured below
 * (delete and close captions, report group). It runs modally over the main form when the mall's
 * fee item command fires.
 */
#include "forms/tfareiteminfofrm.h"

#include <QVBoxLayout>

#include "framework/screenkeys.h"
#include "framework/tmall.h"
#include "uis/tdbgridcx.h"
#include "uis/tfareitemlist.h"
#include "uis/tlistpane.h"

TFareitemInfoFrm::TFareitemInfoFrm(QWidget* parent) : TaFrm(parent) {
  setObjectName(QStringLiteral("FareitemInfoFrm"));
  setWindowTitle(QStringLiteral("费用项目"));
  resize(860, 480);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  Pane1 = new TListPane(this, false);
  layout->addWidget(Pane1);
  FareitemList = new TFareitemList(this);
  DBGrid1 = new TDBGridcx(this, GridLayout::FareItems, FareitemList, Pane1->GridPanel());
  DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
  TListButtons buttons;
  buttons.deleteCaption = QStringLiteral(" 删除 ");
  buttons.reportGroup = ReportGroup::FareItems;
  buttons.closeCaption = QStringLiteral("  退出  ");
  // The pane is given the list, the grid and the button settings before the list is opened, so
  // everything is wired up before the first read.
  Pane1->SetList(*FareitemList, DBGrid1, buttons);
  FareitemList->Open(0);
  DBGrid1->setFocus();
}

void TFareitemInfoFrm::Execute(QWidget* parent) {
  TFareitemInfoFrm frm(parent);
  // exec blocks until the window closes; the stack-held frame and its list live exactly that long.
  frm.exec();
}

void TFareitemInfoFrm::Register(Tmall& mall) {
  mall.Register(TMallCommand::FareItems, [] { Execute(TaFrm::MainForm()); });
}
