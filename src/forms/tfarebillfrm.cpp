/*
 * Builds the fee-bill window over one TFareBill: a toolbar, a title and header labels, a line grid
 * over the bill's details, and a footer with the maker and the auditor. A TState value (Empty,
 * New, Saved, Modified or Audited) decides through SetState which buttons are enabled and whether
 * the lines and title can be edited. Every bill replacement (NewBill, Load, Generate, Save,
 * ToggleAudit) runs with m_quiet set, so the model signals it causes do not mark the bill
 * Modified. Afterwards ShowMaster redraws the header, and StoredState or SetState sets the state.
 * m_remembered keeps the bill shown before a generation, so Cancel can return to it.
 */
#include "forms/tfarebillfrm.h"

#include <QBoxLayout>
#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>

#include "bizs/farelinerule.h"
#include "bizs/tbillpaper.h"
#include "bizs/tfarebill.h"
#include "bizs/tfarebillset.h"
#include "data/formats.h"
#include "data/messageservice.h"
#include "forms/tbillgrid.h"
#include "forms/tfarebilldlgfrm.h"
#include "forms/tfarebillopenfrm.h"
#include "framework/commandguard.h"
#include "framework/printreport.h"
#include "framework/screenkeys.h"
#include "framework/tlayoutkit.h"
#include "framework/tmall.h"
#include "framework/treadprogress.h"
#include "framework/tyltoolbar.h"
#include "uis/tpickers.h"

namespace {

// Gives empty text for a null or invalid value, so a bill that is not yet audited shows a blank
// audit time.
QString DateTimeText(const QVariant& v) {
  return v.isNull() || !v.isValid() ? QString() : Formats::DateTimeText(TDataTable::ToDateTime(v));
}

// One caption and its value label in the header or footer row.
QLabel* AddPair(QHBoxLayout* row, QWidget* owner, const QString& caption, const char* name) {
  row->addWidget(new QLabel(caption, owner));
  auto* value = new QLabel(owner);
  value->setObjectName(QString::fromLatin1(name));
  value->setMinimumWidth(90);
  row->addWidget(value);
  row->addSpacing(18);
  return value;
}

}  // namespace

void TFareBillFrm::Register(Tmall& mall) {
  mall.Register(TMallCommand::FareBill, [] { Open(); });
}

TFareBillFrm* TFareBillFrm::Open(QWidget* parent) {
  return ShowNew<TFareBillFrm>(parent);
}

TFareBillFrm::TFareBillFrm(QWidget* parent) : TWinFrm(parent), m_bill(new TFareBill(this)) {
  setObjectName(QStringLiteral("FareBillFrm"));
  setWindowTitle(QStringLiteral("物业费"));
  resize(1080, 640);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 4);

  ToolBar1 = new TylToolBar(this);
  tbNew1 = ToolBar1->AddButton(QStringLiteral("tbNew1"), QStringLiteral("新建"), QStringLiteral("add"),
                               [this] { NewClick(); });
  tbDrop1 = ToolBar1->AddButton(QStringLiteral("tbDrop1"), QStringLiteral("删除"), QStringLiteral("delete"),
                                [this] { DropClick(); });
  tbCheck1 = ToolBar1->AddButton(QStringLiteral("tbCheck1"), QStringLiteral("审核"), QStringLiteral("ok"),
                                 [this] { CheckClick(); });
  tbFind1 = ToolBar1->AddButton(QStringLiteral("tbFind1"), QStringLiteral("查找"), QStringLiteral("find"),
                                [this] { FindClick(); });
  ToolBar1->addSeparator();
  tbPrior1 = ToolBar1->AddButton(QStringLiteral("tbPrior1"), QStringLiteral("前一张"), QString(),
                                 [this] { PriorClick(); });
  tbNext1 = ToolBar1->AddButton(QStringLiteral("tbNext1"), QStringLiteral("后一张"), QString(),
                                [this] { NextClick(); });
  tbPrint1 = ToolBar1->AddButton(QStringLiteral("tbPrint1"), QStringLiteral("打印"), QStringLiteral("print"),
                                 [this] { PrintClick(); });
  ToolBar1->addSeparator();
  tbSave1 = ToolBar1->AddButton(QStringLiteral("tbSave1"), QStringLiteral("保存"), QStringLiteral("save"),
                                [this] { SaveClick(); });
  tbCancel1 = ToolBar1->AddButton(QStringLiteral("tbCancel1"), QStringLiteral("取消"),
                                  QStringLiteral("cancel"), [this] { CancelClick(); });
  ToolBar1->addSeparator();
  ToolButton6 = ToolBar1->AddButton(QStringLiteral("ToolButton6"), QStringLiteral("  退出  "),
                                    QStringLiteral("close"), [this] { close(); });
  layout->addWidget(ToolBar1);

  lblTitle1 = TitleLabel(this, QString());
  lblTitle1->setObjectName(QStringLiteral("lblTitle1"));
  layout->addWidget(lblTitle1);

  auto* header = new QHBoxLayout;
  header->setContentsMargins(10, 2, 10, 2);
  lblHouse1 = AddPair(header, this, QStringLiteral("楼宇:"), "lblHouse1");
  lblFare1 = AddPair(header, this, QStringLiteral("费用名称:"), "lblFare1");
  lblKind1 = AddPair(header, this, QStringLiteral("计费方式:"), "lblKind1");
  lblPeriods1 = AddPair(header, this, QStringLiteral("收费周期:"), "lblPeriods1");
  header->addWidget(new QLabel(QStringLiteral("标题:"), this));
  edtTitle1 = new QLineEdit(this);
  edtTitle1->setObjectName(QStringLiteral("edtTitle1"));
  edtTitle1->setMaxLength(50);
  edtTitle1->setMinimumWidth(200);
  header->addWidget(edtTitle1);
  // A changed title is the bill's own, stored with the next save.
  connect(edtTitle1, &QLineEdit::textEdited, this, [this](const QString& text) {
    m_bill->SetTitle(text);
    lblTitle1->setText(text);
    LinesChanged();
  });
  header->addStretch();
  btnAddline1 = new QPushButton(QStringLiteral("添加"), this);
  btnAddline1->setObjectName(QStringLiteral("btnAddline1"));
  btnDeline1 = new QPushButton(QStringLiteral("删除"), this);
  btnDeline1->setObjectName(QStringLiteral("btnDeline1"));
  connect(btnAddline1, &QPushButton::clicked, this, Guarded([this] { AddLineClick(); }));
  connect(btnDeline1, &QPushButton::clicked, this, Guarded([this] { DeleteLineClick(); }));
  header->addWidget(btnAddline1);
  header->addWidget(btnDeline1);
  layout->addLayout(header);

  auto* panel = new QWidget(this);
  layout->addWidget(panel, 1);
  TFaredlSet* lines = m_bill->Details();
  DBGrid1 = new TBillGrid(this, GridLayout::BillLines, lines, panel);
  DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
  for (const char* f :
       {"RoomName", "RoomUnitNo", "HouseName", "CommunityName", "BuildArea", "UseArea", "Fund"})
    DBGrid1->SetColumnFocusing(QString::fromLatin1(f), false);
  DBGrid1->AddFooterSum(QStringLiteral("Fund"));

  auto* footer = new QHBoxLayout;
  footer->setContentsMargins(10, 2, 10, 2);
  lblBillman1 = AddPair(footer, this, QStringLiteral("制表人:"), "lblBillman1");
  lblBillTime1 = AddPair(footer, this, QStringLiteral("制表时间:"), "lblBillTime1");
  lblCheckman1 = AddPair(footer, this, QStringLiteral("审核人:"), "lblCheckman1");
  lblCheckTime1 = AddPair(footer, this, QStringLiteral("审核时间:"), "lblCheckTime1");
  footer->addStretch();
  layout->addLayout(footer);

  // Any change of a line of a stored bill makes the bill modified.
  connect(lines, &QAbstractItemModel::dataChanged, this, [this] { LinesChanged(); });
  connect(lines, &QAbstractItemModel::rowsInserted, this, [this] { LinesChanged(); });
  connect(lines, &QAbstractItemModel::rowsRemoved, this, [this] { LinesChanged(); });

  // NewBill runs quietly so clearing the lines is not counted as an edit; the window starts Empty,
  // then shows the latest stored bill if one exists.
  m_quiet = true;
  m_bill->NewBill();
  m_quiet = false;
  SetState(Empty);
  ShowMaster();
  // LatestId reports through its out argument; when it answers false, the empty state stays.
  int latest = 0;
  if (TFareBill::LatestId(latest)) LoadBill(latest);
  setTabOrder(btnAddline1, btnDeline1);
  setTabOrder(btnDeline1, DBGrid1);
  DBGrid1->setFocus();
}

void TFareBillFrm::SetState(TState state) {
  m_state = state;
  // in tells whether the new state is one of the listed states.
  auto in = [state](std::initializer_list<TState> states) {
    return std::find(states.begin(), states.end(), state) != states.end();
  };
  // New, find, navigation and print are offered only when nothing is pending; save and cancel only
  // in New or Modified, so unsaved edits must be saved or cancelled first.
  tbNew1->setEnabled(in({Audited, Empty, Saved}));
  tbDrop1->setEnabled(in({Saved}));
  tbCheck1->setEnabled(in({Audited, Saved}));
  tbFind1->setEnabled(in({Audited, Empty, Saved}));
  tbPrior1->setEnabled(in({Audited, Saved}));
  tbNext1->setEnabled(in({Audited, Saved}));
  tbPrint1->setEnabled(in({Audited, Saved}));
  // Adding and deleting lines is allowed in Saved too; the first such change moves the state to
  // Modified through LinesChanged.
  btnAddline1->setEnabled(in({New, Modified, Saved}));
  btnDeline1->setEnabled(in({New, Modified, Saved}));
  tbSave1->setEnabled(in({New, Modified}));
  tbCancel1->setEnabled(in({New, Modified}));
  DBGrid1->SetReadOnly(in({Audited, Empty}));
  edtTitle1->setReadOnly(in({Audited, Empty}));
  // Edit triggers are reapplied whenever the grid is editable, so typing opens a cell editor at
  // once.
  if (!DBGrid1->ReadOnly()) DBGrid1->setEditTriggers(QAbstractItemView::AllEditTriggers);
  // The audit button switches to its un-audit caption once the bill has a check time.
  tbCheck1->setText(m_bill->Master().CheckTime.isNull() || !m_bill->Master().CheckTime.isValid()
                        ? QStringLiteral("审核")
                        : QStringLiteral("反审"));
}

void TFareBillFrm::StoredState() {
  // A stored bill is Audited when it has a check time, otherwise Saved.
  const QVariant& checked = m_bill->Master().CheckTime;
  SetState(checked.isNull() || !checked.isValid() ? Saved : Audited);
}

void TFareBillFrm::ShowMaster() {
  const RFare& m = m_bill->Master();
  lblTitle1->setText(m.Title);
  edtTitle1->setText(m.Title);
  // The community and building names are joined with no separator.
  lblHouse1->setText(m.CommunityName + m.HouseName);
  lblFare1->setText(m.FareName);
  lblKind1->setText(m.FarekindName);
  lblPeriods1->setText(QStringLiteral("%1个月").arg(m.Periods));
  lblBillman1->setText(m.Billman);
  lblBillTime1->setText(DateTimeText(m.BillTime));
  lblCheckman1->setText(m.Checkman);
  lblCheckTime1->setText(DateTimeText(m.CheckTime));
  // The price column takes focus only for fee kinds that PriceTypedPerLine accepts for the item's
  // kind.
  DBGrid1->SetColumnFocusing(QStringLiteral("Price"), PriceTypedPerLine(m_bill->Item().KindId));
}

bool TFareBillFrm::LoadBill(int id) {
  // No cell editor opens while the lines are replaced; the loaded bill's state decides after.
  DBGrid1->SetReadOnly(true);
  m_quiet = true;
  // Ids below 1 are not looked up and count as not found.
  const bool found = id > 0 && m_bill->Load(id);
  m_quiet = false;
  if (!found) {
    // On failure the current state is applied again, which also undoes the read-only setting made
    // above.
    SetState(m_state);
    return false;
  }
  ShowMaster();
  StoredState();
  return true;
}

void TFareBillFrm::LinesChanged() {
  // Only a Saved bill becomes Modified; a New bill stays New, and quiet replacements are ignored.
  if (!m_quiet && m_state == Saved) SetState(Modified);
}

void TFareBillFrm::Error(const QString& text) {
  Messages().Ask(text, IMessageService::TIcon::Error, IMessageService::TButtons::Ok);
}

void TFareBillFrm::NewClick() {
  TFareBillDlgFrm dlg(this);
  if (dlg.exec() != QDialog::Accepted) return;
  GenerateFrom(dlg.Header());
}

void TFareBillFrm::GenerateFrom(const RFare& header) {
  // The id shown before generating, kept so Cancel can return to it.
  const int shown = m_bill->Master().Id;
  QString message;
  m_quiet = true;
  const bool made = m_bill->Generate(header, &message);
  m_quiet = false;
  // When Generate refuses, only its message is shown; the state and the remembered id are left
  // unchanged.
  if (!made) {
    ShowInfo(message);
    return;
  }
  m_remembered = shown;
  ShowMaster();
  SetState(New);
}

bool TFareBillFrm::SaveClick() {
  // A cell that is still being edited is posted first, so its value is part of the save.
  m_bill->Details()->PostPendingEdit();
  QString message;
  bool saved = false;
  m_quiet = true;
  const bool ran = RunCommand([&] {
    // A bill of a whole estate takes a few seconds on a server: the windows keep painting.
    TStatementProgress progress(this, QStringLiteral("正在保存, 请稍候..."));
    saved = m_bill->Save(&message);
  });
  m_quiet = false;
  // If RunCommand reports that the block did not run, the save counts as failed and no error
  // message of its own is shown.
  if (!ran) return false;
  if (!saved) {
    Error(message);
    return false;
  }
  ShowMaster();
  StoredState();
  ShowInfo(QStringLiteral("保存成功!"));
  return true;
}

void TFareBillFrm::CancelClick() {
  if (!ConfirmWarning(QStringLiteral("\r\n确定要取消所做的修改吗?\t"))) return;
  // A bill never saved (Id 0) goes back to the bill shown before generation if that still loads,
  // otherwise to an empty bill; a stored bill is reloaded, which drops the edits.
  if (m_bill->Master().Id == 0) {
    if (m_remembered >= 1 && LoadBill(m_remembered)) return;
    m_quiet = true;
    m_bill->NewBill();
    m_quiet = false;
    ShowMaster();
    SetState(Empty);
    return;
  }
  LoadBill(m_bill->Master().Id);
}

void TFareBillFrm::DropClick() {
  if (!ConfirmWarning(QStringLiteral("\r\n您确定要删除本单据吗?\t"))) return;
  QString message;
  // If deletion fails, only the error is shown and the state is kept.
  if (!m_bill->Delete(&message)) {
    Error(message);
    return;
  }
  m_quiet = true;
  m_bill->NewBill();
  m_quiet = false;
  ShowMaster();
  SetState(Empty);
}

void TFareBillFrm::CheckClick() {
  m_quiet = true;
  // The scope guard clears m_quiet even if ToggleAudit throws.
  const auto done = qScopeGuard([this] { m_quiet = false; });
  m_bill->ToggleAudit();
  ShowMaster();
  // After the toggle, the presence of a check time decides between Saved and Audited.
  StoredState();
}

void TFareBillFrm::FindClick() {
  TFareBillOpenFrm dlg(this);
  if (dlg.exec() != QDialog::Accepted) return;
  LoadBill(dlg.BillId());
}

void TFareBillFrm::PriorClick() {
  // PriorId and NextId step from the current id; an id below 1 makes LoadBill leave the window as
  // it is.
  LoadBill(TFareBill::PriorId(m_bill->Master().Id));
}

void TFareBillFrm::NextClick() {
  LoadBill(TFareBill::NextId(m_bill->Master().Id));
}

void TFareBillFrm::PrintClick() {
  // The header is read again by id through TFareBillSet for the printout, while the lines come
  // from the bill in memory.
  TFareBillSet header;
  header.Where()->SetValue(QStringLiteral("Id"), m_bill->Master().Id);
  // A negative Open result stops printing.
  if (header.Open() < 0) return;
  Papers::TBillPaper paper(m_bill->Master(), m_bill->Details()->AsDatas());
  const TRepTemplate layout = Papers::TBillPaper::Layout();
  PrintReport({&header, m_bill->Details(), paper.Summary()}, ReportGroup::Bill, this, &layout);
}

void TFareBillFrm::AddLineClick() {
  // The room picker opens with no community or building preset; each room passed to the callback
  // adds one bill line.
  TPickers::Rooms(
      QVariant(), QVariant(),
      [this](const RRoom& room) {
        m_bill->AddRoomLine(room);
        return true;
      },
      this);
}

void TFareBillFrm::DeleteLineClick() {
  TFaredlSet* lines = m_bill->Details();
  if (!lines->Active() || lines->IsEmpty()) return;
  if (lines->CurrentIsPaid()) {
    ShowInfo(QStringLiteral("该房间的费用已经收款,不允许删除."));
    return;
  }
  lines->Delete();
}

void TFareBillFrm::closeEvent(QCloseEvent* event) {
  // An enabled save button means the state is New or Modified, that is, there is unsaved work.
  if (tbSave1->isEnabled()) {
    const auto answer =
        Messages().Ask(QStringLiteral("\r\n单据已修改, 是否需要保存?\t"), IMessageService::TIcon::Warning,
                       IMessageService::TButtons::YesNoCancel);
    // A failed save keeps the bill on screen, so nothing typed is lost.
    if (answer == IMessageService::TAnswer::Cancel ||
        (answer == IMessageService::TAnswer::Yes && !SaveClick())) {
      event->ignore();
      return;
    }
  }
  TWinFrm::closeEvent(event);
}
