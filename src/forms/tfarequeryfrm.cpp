/*
 * Builds one window in two modes over a single TFareQuery: a fee query and a payment notice
 * screen. The constructor adds the mode's toolbar and filter inputs, then a read-only grid with
 * footer sums of Farefund and FinefundCalc. Find resets the query's where clause, fills it from
 * the inputs of the current mode, and reads the rows on a worker thread behind a progress dialog.
 * Print reports the same query and where clause. In notice mode, the rooms found in the grid's
 * rows feed a notice book, which prints one notice paper per entry. Reset, Find and the
 * constructor branch on m_mode, so each touches only the inputs its mode built.
 */
#include "forms/tfarequeryfrm.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <vector>

#include "bizs/tfarequery.h"
#include "bizs/tnoticepaper.h"
#include "data/messageservice.h"
#include "data/tbackgroundread.h"
#include "data/tclock.h"
#include "data/trecordset.h"
#include "framework/printpaperrun.h"
#include "framework/printreport.h"
#include "framework/screenkeys.h"
#include "framework/tlayoutkit.h"
#include "framework/tmall.h"
#include "framework/treadprogress.h"
#include "framework/tylcombobox.h"
#include "framework/tyldatetimepicker.h"
#include "framework/tyledit.h"
#include "framework/tylgridcx.h"
#include "uis/tcombobox.h"

namespace {

// Every fee item, by key; nothing chosen at first.
void FillFareItems(QComboBox* box) {
  // Clearing first lets the box be refilled without duplicating items.
  box->clear();
  TRecordSet items;
  // If the read fails, the box stays empty because it was already cleared.
  if (items.Open(QStringLiteral("select Id, Name from fareitems order by Id")) < 0) return;
  for (items.First(); !items.Eof(); items.Next())
    box->addItem(items.Fields(1).AsString(), items.Fields(0).AsInteger());
  // Index -1 shows no choice, so the fee item filter starts unset.
  box->setCurrentIndex(-1);
}

QVariant ItemKey(const QComboBox* box) {
  // Index -1 gives null instead of any row's key.
  return box->currentIndex() < 0 ? QVariant() : box->currentData();
}

QVariant DateOf(const TylDateTimePicker* picker) {
  // An unchecked picker gives null. A checked one gives its date at midnight, with the time part
  // always dropped.
  return picker->Checked() ? QVariant(QDateTime(picker->AsDate(), QTime(0, 0))) : QVariant();
}

QVariant NumberOf(const TylEdit* edit) {
  // Blank or spaces-only text gives null, e.g. "  " becomes null rather than whatever AsVariant
  // makes of it.
  return edit->text().trimmed().isEmpty() ? QVariant() : edit->AsVariant();
}

}  // namespace

TFareQueryFrm* TFareQueryFrm::Open(TMode mode, QWidget* parent) {
  auto* frm = ShowNew<TFareQueryFrm>(mode, parent);
  // Only the query mode opens maximized; the notice mode keeps the 1100 by 640 size set in the
  // constructor.
  if (mode == TMode::Query) frm->showMaximized();
  return frm;
}

void TFareQueryFrm::Register(Tmall& mall) {
  // The two commands open the same class, each in its own mode.
  mall.Register(TMallCommand::FareQuery, [] { Open(TMode::Query); });
  mall.Register(TMallCommand::FareNotice, [] { Open(TMode::Notice); });
}

TFareQueryFrm::TFareQueryFrm(TMode mode, QWidget* parent)
    : TWinFrm(parent), m_mode(mode), m_query(new TFareQuery(this)) {
  const bool query = mode == TMode::Query;
  setObjectName(QStringLiteral("FareQueryFrm"));
  setWindowTitle(query ? QStringLiteral("费用查询") : QStringLiteral("缴费通知"));
  auto* root = new QVBoxLayout(this);
  // The notice window adds the papers of one room and of every room listed.
  QToolBar* bar = query ? CaptionToolBar(this, {{&tbPrint1, QStringLiteral("打印")},
                                                {&tbExport1, QStringLiteral("导出")},
                                                {&tbClose1, QStringLiteral(" 退出 ")}})
                        : CaptionToolBar(this, {{&tbPrint1, QStringLiteral("打印")},
                                                {&tbNotice1, QStringLiteral("通知单(本户)")},
                                                {&tbNoticeAll1, QStringLiteral("通知单(全部)")},
                                                {&tbExport1, QStringLiteral("导出")},
                                                {&tbClose1, QStringLiteral(" 退出 ")}});
  // tbNotice1 and tbNoticeAll1 are created only by the notice toolbar, so they are touched only
  // when query is false.
  if (!query) {
    tbNotice1->setToolTip(QStringLiteral("打印当前行所在房间的缴费通知单"));
    tbNoticeAll1->setToolTip(QStringLiteral("为列表中的每个房间各打印一页缴费通知单"));
  }
  root->addWidget(bar);
  auto* panel = new QWidget(this);
  panel->setObjectName(query ? QStringLiteral("pnlQuery1") : QStringLiteral("pnlNotice1"));
  root->addWidget(panel);
  // The grid holder is added after the filter panel, so the grid sits below the filters.
  QWidget* gridPanel = AddGridHolder(root, this);
  // This must run before btnFind1 and btnClear1 are connected and before Reset, because both modes
  // create those buttons and their inputs here.
  if (query)
    BuildQuery(panel);
  else
    BuildNotice(panel);
  DBGrid1 =
      new TylGridcx(this, query ? GridLayout::FareQuery : GridLayout::PaymentNotice, m_query, gridPanel);
  DBGrid1->SetReadOnly(true);
  DBGrid1->AddFooterSum(QStringLiteral("Farefund"));
  DBGrid1->AddFooterSum(QStringLiteral("FinefundCalc"));
  connect(tbPrint1, &QToolButton::clicked, this, [this] { Print(); });
  if (!query) {
    connect(tbNotice1, &QToolButton::clicked, this, [this] { PrintNotices(false); });
    connect(tbNoticeAll1, &QToolButton::clicked, this, [this] { PrintNotices(true); });
  }
  connect(tbExport1, &QToolButton::clicked, this, [this] { DBGrid1->ExportClick(); });
  connect(tbClose1, &QToolButton::clicked, this, &QWidget::close);
  connect(btnFind1, &QPushButton::clicked, this, [this] { Find(); });
  connect(btnClear1, &QPushButton::clicked, this, [this] { Reset(); });
  // Sets the starting inputs. In notice mode this includes the notice date and the due date.
  Reset();
  // btnMore1 starts with the caption "<<精简", so this call takes ToggleMore's hiding branch.
  if (query) ToggleMore();  // the screen starts in its short form
  resize(1100, 640);
}

void TFareQueryFrm::BuildQuery(QWidget* panel) {
  auto* outer = new QVBoxLayout(panel);
  auto* grid = new QGridLayout;
  edtCommunity1 = new TComboBox(panel);
  edtCommunity1->FillCommunity();
  edtHouse1 = new TComboBox(panel);
  edtItem1 = new TylComboBox(panel);
  // The query's fee item box and the notice's edtFareItems1 are filled the same way.
  FillFareItems(edtItem1);
  edtRoomkey1 = new TylEdit(etFree, panel);
  edtPaid1 = new TComboBox(panel);
  edtPaid1->FillPaidFilter();
  edtPayline12 = new TylDateTimePicker(panel);
  TFieldGrid(grid).Rows({{{QStringLiteral("小区"), edtCommunity1},
                          {QStringLiteral("楼宇"), edtHouse1},
                          {QStringLiteral("费用"), edtItem1}},
                         {{QStringLiteral("房号/住户"), edtRoomkey1},
                          {QStringLiteral("收款"), edtPaid1},
                          {QStringLiteral("缴费期限"), edtPayline12}}});
  btnFind1 = new QPushButton(QStringLiteral("查找"), panel);
  btnClear1 = new QPushButton(QStringLiteral("重置"), panel);
  // The caption is also ToggleMore's state: "<<精简" means the advanced panel is showing.
  btnMore1 = new QPushButton(QStringLiteral("<<精简"), panel);
  grid->addWidget(btnFind1, 0, 6);
  grid->addWidget(btnClear1, 1, 6);
  grid->addWidget(btnMore1, 1, 7);
  outer->addLayout(grid);
  auto* line = new QFrame(panel);
  line->setFrameShape(QFrame::HLine);
  outer->addWidget(line);
  pnlAdvanced1 = new QWidget(panel);
  auto* adv = new QGridLayout(pnlAdvanced1);
  adv->setContentsMargins(0, 0, 0, 0);
  edtUsepos1 = new TylEdit(etNumber, pnlAdvanced1);
  edtUsepos2 = new TylEdit(etNumber, pnlAdvanced1);
  edtFund1 = new TylEdit(etNumber, pnlAdvanced1);
  edtFund2 = new TylEdit(etNumber, pnlAdvanced1);
  edtPaydate1 = new TylDateTimePicker(pnlAdvanced1);
  edtPaydate2 = new TylDateTimePicker(pnlAdvanced1);
  TFieldGrid(adv).Rows(
      {{{QStringLiteral("用量"), edtUsepos1}, {QStringLiteral("至"), edtUsepos2}},
       {{QStringLiteral("费用金额"), edtFund1}, {QStringLiteral("至"), edtFund2}},
       {{QStringLiteral("缴费日期"), edtPaydate1}, {QStringLiteral("截止日期"), edtPaydate2}}});
  // The bounds keep a modest width; the rest of the line stays free.
  adv->setColumnStretch(4, 1);
  // The casts let one braced list hold inputs of two different types as QWidget pointers.
  for (QWidget* w : {static_cast<QWidget*>(edtUsepos1), static_cast<QWidget*>(edtUsepos2),
                     static_cast<QWidget*>(edtFund1), static_cast<QWidget*>(edtFund2),
                     static_cast<QWidget*>(edtPaydate1), static_cast<QWidget*>(edtPaydate2)})
    w->setMinimumWidth(160);
  outer->addWidget(pnlAdvanced1);
  // The house list is filled each time it drops down, from the community selected at that moment.
  // A community change takes effect at the next drop-down.
  connect(edtHouse1, &TComboBox::DropDown, this,
          [this] { edtHouse1->FillHouse(edtCommunity1->CommunityId()); });
  connect(btnMore1, &QPushButton::clicked, this, [this] { ToggleMore(); });
}

void TFareQueryFrm::BuildNotice(QWidget* panel) {
  auto* grid = new QGridLayout(panel);
  edtPayline2 = new TylDateTimePicker(panel);
  edtFareItems1 = new TylComboBox(panel);
  FillFareItems(edtFareItems1);
  edtBizdate1 = new TylDateTimePicker(panel);
  edtBizdate2 = new TylDateTimePicker(panel);
  edtCommunity21 = new TComboBox(panel);
  edtCommunity21->FillCommunity();
  edtHouse21 = new TComboBox(panel);
  edtRoomDwell21 = new TylEdit(etFree, panel);
  edtNoticeDate1 = new TylDateTimePicker(panel, false);
  edtNoticeDate1->setObjectName(QStringLiteral("edtNoticeDate1"));
  edtDueBy1 = new TylDateTimePicker(panel, false);
  edtDueBy1->setObjectName(QStringLiteral("edtDueBy1"));
  TFieldGrid(grid).Rows({{{QStringLiteral("费用期限"), edtPayline2},
                          {QStringLiteral("费用项目"), edtFareItems1},
                          {QStringLiteral("生成日期"), edtBizdate1},
                          {QStringLiteral("截止日期"), edtBizdate2}},
                         {{QStringLiteral("所在小区"), edtCommunity21},
                          {QStringLiteral("所在楼宇"), edtHouse21},
                          {QStringLiteral("房号/住户"), edtRoomDwell21}},
                         {{QStringLiteral("通知日期"), edtNoticeDate1}, {QStringLiteral("缴费截止"), edtDueBy1}}});
  btnFind1 = new QPushButton(QStringLiteral("查找"), panel);
  btnClear1 = new QPushButton(QStringLiteral("重置"), panel);
  grid->addWidget(btnFind1, 0, 8);
  grid->addWidget(btnClear1, 1, 8);
  // Same lazy fill as the query's house list, keyed on the notice mode's community.
  connect(edtHouse21, &TComboBox::DropDown, this,
          [this] { edtHouse21->FillHouse(edtCommunity21->CommunityId()); });
}

bool TFareQueryFrm::AdvancedShown() const {
  // False both when the panel was never built (notice mode) and when it is hidden.
  return pnlAdvanced1 && !pnlAdvanced1->isHidden();
}

void TFareQueryFrm::ToggleMore() {
  // The caption "高级>>" means the panel is currently hidden, so this branch shows it again.
  if (btnMore1->text() == QStringLiteral("高级>>")) {
    pnlAdvanced1->show();
    btnMore1->setText(QStringLiteral("<<精简"));
    return;
  }
  // Hidden inputs never filter.
  pnlAdvanced1->hide();
  btnMore1->setText(QStringLiteral("高级>>"));
  // Clearing and unchecking make NumberOf and DateOf return null, so hidden bounds cannot narrow a
  // Find.
  for (TylEdit* e : {edtUsepos1, edtUsepos2, edtFund1, edtFund2}) e->clear();
  edtPaydate1->SetChecked(false);
  edtPaydate2->SetChecked(false);
}

void TFareQueryFrm::Reset() {
  if (m_mode == TMode::Query) {
    // Index -1 clears the selection in each combo box.
    for (TComboBox* c : {edtCommunity1, edtHouse1, edtPaid1}) c->setCurrentIndex(-1);
    edtItem1->setCurrentIndex(-1);
    edtRoomkey1->clear();
    // Unchecking makes each picker read as null in DateOf.
    for (TylDateTimePicker* d : {edtPayline12, edtPaydate1, edtPaydate2}) d->SetChecked(false);
    for (TylEdit* e : {edtUsepos1, edtUsepos2, edtFund1, edtFund2}) e->clear();
  } else {
    for (TylDateTimePicker* d : {edtPayline2, edtBizdate1, edtBizdate2}) d->SetChecked(false);
    edtFareItems1->setCurrentIndex(-1);
    edtCommunity21->setCurrentIndex(-1);
    edtHouse21->setCurrentIndex(-1);
    edtRoomDwell21->clear();
    // The dates follow the business clock, not the system clock. The due date is always 15 days
    // after it, e.g. a business day plus 15 gives the "缴费截止" default.
    edtNoticeDate1->SetAsDate(BusinessToday());
    edtDueBy1->SetAsDate(BusinessToday().addDays(15));
  }
}

void TFareQueryFrm::Find() {
  TFareWhere& w = *m_query->Where();
  // Clearing the where clause first keeps a value from an earlier Find from carrying over when its
  // input is now empty.
  w.Reset();
  if (m_mode == TMode::Query) {
    w.SetValue("CommunityId", edtCommunity1->CommunityId());
    w.SetValue("HouseId", edtHouse1->HouseId());
    w.SetValue("FareItemId", ItemKey(edtItem1));
    // The text is passed as typed, including an empty string.
    w.SetValue("Roomkey", edtRoomkey1->text());
    w.SetValue("IsPaid", edtPaid1->PaidFilter());
    w.SetValue("Payline2", DateOf(edtPayline12));
    w.SetValue("Usepos1", NumberOf(edtUsepos1));
    w.SetValue("Usepos2", NumberOf(edtUsepos2));
    w.SetValue("Fund1", NumberOf(edtFund1));
    w.SetValue("Fund2", NumberOf(edtFund2));
    w.SetValue("Paydate1", DateOf(edtPaydate1));
    w.SetValue("Paydate2", DateOf(edtPaydate2));
  } else {
    // The notice mode always restricts to unpaid charges, whatever the other inputs are.
    w.SetValue("IsPaid", false);
    w.SetValue("Payline2", DateOf(edtPayline2));
    w.SetValue("FareItemId", ItemKey(edtFareItems1));
    w.SetValue("Bizdate1", DateOf(edtBizdate1));
    w.SetValue("Bizdate2", DateOf(edtBizdate2));
    w.SetValue("CommunityId", edtCommunity21->CommunityId());
    w.SetValue("HouseId", edtHouse21->HouseId());
    w.SetValue("Roomkey", edtRoomDwell21->text());
  }
  // A whole estate's charges take seconds: they are read on a worker thread while the window
  // paints and the read can be cancelled; the grid keeps the last result until the new one is
  // complete.
  const std::unique_ptr<TBackgroundRead> read = m_query->StartOpen();
  RunReadWithProgress(this, *read, QStringLiteral("正在查询, 请稍候..."));
}

void TFareQueryFrm::Print() {
  // Prints exactly the rows and conditions of the last Find, under the report group of the current
  // mode.
  PrintReport({m_query, m_query->Where()},
              m_mode == TMode::Query ? ReportGroup::FareQuery : ReportGroup::PaymentNotice, this);
}

QList<int> TFareQueryFrm::NoticeRooms(bool all) {
  QList<int> rooms;
  // No result or no rows gives an empty list, which PrintNotices reports to the user.
  if (!m_query->Active() || m_query->IsEmpty()) return rooms;
  const int column = m_query->FieldIndex(QStringLiteral("RoomId"));
  if (!all) {
    // qMax turns a negative RecNo (no current row) into row 0, so "本户" then uses the first row.
    const int room = m_query->Cell(qMax(0, m_query->RecNo()), column).toInt();
    // Keys of 0 or less are skipped; a null RoomId converts to 0 here.
    if (room > 0) rooms.append(room);
    return rooms;
  }
  QSet<int> seen;
  // Keeps the rooms in the order they first appear and drops repeats, e.g. rows with rooms 7, 3, 7
  // give 7, 3.
  for (int r = 0; r < m_query->RecordCount(); ++r) {
    const int room = m_query->Cell(r, column).toInt();
    if (room > 0 && !seen.contains(room)) {
      seen.insert(room);
      rooms.append(room);
    }
  }
  return rooms;
}

void TFareQueryFrm::PrintNotices(bool all) {
  const QList<int> rooms = NoticeRooms(all);
  if (rooms.isEmpty()) {
    ShowInfo(QStringLiteral("请先查找要通知的房间."));
    return;
  }
  const QDate day = edtNoticeDate1->AsDate();
  const QDate dueBy = edtDueBy1->AsDate();
  // The notice date is passed to the book as well as to each paper.
  const Papers::TNoticeBook book(rooms, day);
  // On failure it returns without printing and without a message of its own.
  if (book.Failed()) return;
  if (book.Count() == 0) {
    ShowInfo(QStringLiteral("所选房间没有未缴的费用."));
    return;
  }
  // The papers are owned here and stay alive through PrintPaperRun, which reaches them through the
  // lambda's reference capture.
  std::vector<std::unique_ptr<Papers::TNoticePaper>> papers;
  papers.reserve(book.Count());
  for (int i = 0; i < book.Count(); ++i)
    papers.push_back(std::make_unique<Papers::TNoticePaper>(book.At(i), day, dueBy));
  PrintPaperRun(
      book.Count(),
      [&papers](int i) {
        // Page i is printed from paper i's header and lines tables.
        return QList<TDataTable*>{papers[i]->Header(), papers[i]->Lines()};
      },
      ReportGroup::NoticePaper, Papers::TNoticePaper::Layout(), QStringLiteral("缴费通知单"), this);
}
