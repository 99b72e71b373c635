/*
 * Lists the bill set in a grid so the operator can pick a bill to open. The constructor opens the
 * set at once, and the caller reads BillId once the dialog is accepted.
 */
#include "forms/tfarebillopenfrm.h"

#include <QVBoxLayout>

#include "bizs/tfarebillset.h"
#include "framework/screenkeys.h"
#include "uis/tdbgridcx.h"

TFareBillOpenFrm::TFareBillOpenFrm(QWidget* parent) : TADlgFrm(parent) {
  setObjectName(QStringLiteral("FareBillOpenFrm"));
  setWindowTitle(QStringLiteral("打开"));
  resize(900, 480);
  Bills = new TFareBillSet(this);
  Bills->Open();
  auto* panel = new QWidget(Body());
  panel->setMinimumSize(860, 380);
  auto* layout = new QVBoxLayout(Body());
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(panel);
  DBGrid1 = new TDBGridcx(this, GridLayout::BillOpen, Bills, panel);
  DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
  // A double click accepts only when a row with a positive key is current. A click on an empty
  // grid leaves the dialog open.
  connect(DBGrid1, &TylGridcx::DblClick, this, [this] {
    if (BillId() > 0) accept();
  });
  DBGrid1->setFocus();
}

int TFareBillOpenFrm::BillId() {
  // Gives 0 when the set is closed or has no rows, so callers can treat 0 as "nothing chosen".
  return Bills->Active() && !Bills->IsEmpty() ? Bills->FieldByName(QStringLiteral("Id")).AsInteger() : 0;
}
