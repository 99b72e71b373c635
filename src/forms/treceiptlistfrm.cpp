/*
 * Builds the receipt list: filter fields over a TReceiptSet shown read-only in a grid with money
 * totals, and toolbar actions for the receipt under the cursor, the whole list and the day-end
 * report. Find copies the fields into the set's where object and reopens the set, while Reset only
 * clears the fields and does not search again. Opening and reprinting read the current row's Id
 * and do nothing while the set is closed or empty. The day-end report searches first, so it gets
 * the same where object the list was opened with.
 */
#include "forms/treceiptlistfrm.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "bizs/treceiptset.h"
#include "forms/tdayendfrm.h"
#include "forms/treceiptfrm.h"
#include "framework/printreport.h"
#include "framework/screenkeys.h"
#include "framework/tlayoutkit.h"
#include "framework/tmall.h"
#include "framework/tyldatetimepicker.h"
#include "framework/tyledit.h"
#include "framework/tylgridcx.h"
#include "uis/tcombobox.h"

TReceiptListFrm* TReceiptListFrm::Open(QWidget* parent) {
  return ShowNew<TReceiptListFrm>(parent);
}

void TReceiptListFrm::Register(Tmall& mall) {
  mall.Register(TMallCommand::ReceiptList, [] { Open(); });
}

// m_set is created with the form as its parent before the grid, which is bound to it a few lines
// below.
TReceiptListFrm::TReceiptListFrm(QWidget* parent) : TWinFrm(parent), m_set(new TReceiptSet(this)) {
  setObjectName(QStringLiteral("ReceiptListFrm"));
  setWindowTitle(QStringLiteral("收款记录"));
  auto* root = new QVBoxLayout(this);
  root->addWidget(CaptionToolBar(this, {{&tbOpen1, QStringLiteral("打开")},
                                        {&tbPrint1, QStringLiteral("打印")},
                                        {&tbPrintList1, QStringLiteral("打印列表")},
                                        {&tbDayEnd1, QStringLiteral("收款日报")},
                                        {&tbClose1, QStringLiteral("  退出  ")}}));
  tbPrint1->setToolTip(QStringLiteral("打印所选收款单的收据(补打)"));
  tbDayEnd1->setToolTip(QStringLiteral("按当前条件汇总每天每个收款人的收款, 按收款方式分列"));
  auto* grid = new QGridLayout;
  edtBizdate1 = new TylDateTimePicker(this);
  edtBizdate2 = new TylDateTimePicker(this);
  edtCommunity1 = new TComboBox(this);
  edtCommunity1->FillCommunity();
  edtHouse1 = new TComboBox(this);
  edtRoomkey1 = new TylEdit(etFree, this);
  edtBillman1 = new TComboBox(this, true);
  edtBillman1->FillOperators();
  TFieldGrid(grid).Rows({{{QStringLiteral("收费日期"), edtBizdate1},
                          {QStringLiteral("截止日期"), edtBizdate2},
                          {QStringLiteral("所在小区"), edtCommunity1}},
                         {{QStringLiteral("所在楼幢"), edtHouse1},
                          {QStringLiteral("房号/住户"), edtRoomkey1},
                          {QStringLiteral("制单人"), edtBillman1}}});
  btnFind1 = new QPushButton(QStringLiteral("查找"), this);
  btnClear1 = new QPushButton(QStringLiteral("重置"), this);
  // The two buttons take column 6 of the two filter rows, to the right of the labelled fields.
  grid->addWidget(btnFind1, 0, 6);
  grid->addWidget(btnClear1, 1, 6);
  root->addLayout(grid);
  QWidget* gridPanel = AddGridHolder(root, this);
  DBGrid1 = new TylGridcx(this, GridLayout::ReceiptList, m_set, gridPanel);
  DBGrid1->SetReadOnly(true);
  // The totals row: the money of the receipts listed.
  for (const char* f : {"Farefund", "Finefund", "Disfund", "Payfund", "Retfund"})
    DBGrid1->AddFooterSum(QString::fromLatin1(f));
  resize(1100, 600);

  // The building list is refilled on each drop-down from the community chosen at that moment, so a
  // change of community needs no handler of its own.
  connect(edtHouse1, &TComboBox::DropDown, this,
          [this] { edtHouse1->FillHouse(edtCommunity1->CommunityId()); });
  connect(btnFind1, &QPushButton::clicked, this, [this] { Find(); });
  connect(btnClear1, &QPushButton::clicked, this, [this] { Reset(); });
  connect(tbOpen1, &QToolButton::clicked, this, [this] { OpenCurrent(); });
  connect(DBGrid1, &TylGridcx::DblClick, this, [this] { OpenCurrent(); });
  connect(tbPrint1, &QToolButton::clicked, this, [this] { PrintCurrent(); });
  connect(tbPrintList1, &QToolButton::clicked, this,
          [this] { PrintReport({m_set}, ReportGroup::ReceiptList, this); });
  connect(tbDayEnd1, &QToolButton::clicked, this, [this] { OpenDayEnd(); });
  connect(tbClose1, &QToolButton::clicked, this, &QWidget::close);
  // The screen starts with both dates unticked and the other fields empty; the set stays closed
  // until the first Find, so open and reprint do nothing before that.
  Reset();
}

void TReceiptListFrm::Reset() {
  edtBizdate1->SetChecked(false);
  edtBizdate2->SetChecked(false);
  edtCommunity1->setCurrentIndex(-1);
  edtHouse1->setCurrentIndex(-1);
  edtRoomkey1->clear();
  edtBillman1->setCurrentIndex(-1);
  // The cashier box is editable (the true passed at construction), so typed text is cleared as
  // well as the index.
  edtBillman1->setEditText(QString());
}

void TReceiptListFrm::Find() {
  TReceiptWhere& w = *m_set->Where();
  // The where object is reset first so a filter left out this time does not carry over from the
  // previous search.
  w.Reset();
  // A date bound is set only when its picker is ticked, and it carries the time 00:00 of the
  // picked day.
  if (edtBizdate1->Checked()) w.SetValue("Bizdate1", QDateTime(edtBizdate1->AsDate(), QTime(0, 0)));
  if (edtBizdate2->Checked()) w.SetValue("Bizdate2", QDateTime(edtBizdate2->AsDate(), QTime(0, 0)));
  // The other four filters are set on every search, even when the box or field is empty or
  // unchosen.
  w.SetValue("CommunityId", edtCommunity1->CommunityId());
  w.SetValue("HouseId", edtHouse1->HouseId());
  w.SetValue("Roomkey", edtRoomkey1->text());
  w.SetValue("Billman", edtBillman1->currentText());
  m_set->Open();
}

void TReceiptListFrm::PrintCurrent() {
  if (!m_set->Active() || m_set->IsEmpty()) return;
  // true marks the slip as a reprint ("补打"); atOnce keeps its default false, so it is not sent
  // straight to the printer.
  TReceiptFrm::PrintReceipt(m_set->FieldByName(QStringLiteral("Id")).AsInteger(), true, this);
}

void TReceiptListFrm::OpenCurrent() {
  if (!m_set->Active() || m_set->IsEmpty()) return;
  // Nothing opens when the receipt with this Id is not found.
  TReceiptFrm::OpenReceiptFor(m_set->FieldByName(QStringLiteral("Id")).AsInteger(), this);
}

TDayEndFrm* TReceiptListFrm::OpenDayEnd() {
  // Searching first makes the report use the fields as they are now, even if they were edited
  // after the last search, and it also reopens the list.
  Find();
  return TDayEndFrm::Open(*m_set->Where(), this);
}
