/*
 * Builds one of two reading-query windows, chosen by isPublic. A filter panel (dates, fee item,
 * community, building, reader, meter number, usage range) goes above the grid, and either a
 * room-reading list or a public-reading list backs the grid. Find resets the chosen list's filter,
 * copies each input into it and opens the list, while Clear only empties the inputs. Where and
 * OpenList route to whichever list m_public selects. Only one of PosList and PubList is created
 * per window. The building combo fills lazily on drop-down.
 */
#include "forms/tmeterposqueryfrm.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "framework/commandguard.h"
#include "framework/screenkeys.h"
#include "framework/tmall.h"
#include "framework/tyldatetimepicker.h"
#include "framework/tyledit.h"
#include "office/tpicklistset.h"
#include "uis/tcombobox.h"
#include "uis/tdbgrid.h"
#include "uis/tmeterpicklist.h"
#include "uis/tmeterposlist.h"

namespace {

// Puts a right-aligned caption in grid column 2*column and its input in 2*column+1, so logical
// column 2 uses grid columns 4 and 5. The buddy link lets a caption mnemonic move focus to the
// input.
void AddPair(QGridLayout* g, int row, int column, const QString& label, QWidget* w) {
  auto* l = new QLabel(label);
  l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  l->setBuddy(w);
  g->addWidget(l, row, column * 2);
  g->addWidget(w, row, column * 2 + 1);
}

// An invalid variant, or one whose text is empty, becomes a null QVariant. An empty input then
// leaves its condition unset instead of matching an empty string. For example "  ", trimmed by the
// caller to "", gives null.
QVariant NullIfEmpty(const QVariant& v) {
  return v.isValid() && !v.toString().isEmpty() ? v : QVariant();
}

}  // namespace

TMeterposQueryFrm* TMeterposQueryFrm::Open(bool isPublic, QWidget* parent) {
  auto* frm = ShowNew<TMeterposQueryFrm>(isPublic, parent);
  frm->showMaximized();
  return frm;
}

// Both commands use this one class; the flag alone picks the title, input names, grid layout and
// list.
void TMeterposQueryFrm::Register(Tmall& mall) {
  mall.Register(TMallCommand::ReadingQuery, [] { Open(false); });
  mall.Register(TMallCommand::ShareQuery, [] { Open(true); });
}

TMeterposQueryFrm::TMeterposQueryFrm(bool isPublic, QWidget* parent)
    : TListFrm(false, parent), m_public(isPublic) {
  setObjectName(QStringLiteral("MeterposQueryFrm"));
  setWindowTitle(isPublic ? QStringLiteral("公摊抄表查询") : QStringLiteral("抄表查询"));
  resize(1100, 680);
  // The %1 takes n and the trailing 1 stays literal: "edtItem%11" with n "2" gives edtItem21, and
  // with n empty gives edtItem1.
  const QString n = isPublic ? QStringLiteral("2") : QString();  // the public inputs end in 2x
  auto* panel = new QWidget(this);
  panel->setObjectName(isPublic ? QStringLiteral("pnlPub1") : QStringLiteral("pnlPrivate1"));
  (isPublic ? pnlPub1 : pnlPrivate1) = panel;
  auto* g = new QGridLayout(panel);
  edtBilldate1 = new TylDateTimePicker(panel, true);
  edtBilldate1->setObjectName(isPublic ? QStringLiteral("edtBillDate21") : QStringLiteral("edtBilldate1"));
  edtBilldate2 = new TylDateTimePicker(panel, true);
  edtBilldate2->setObjectName(isPublic ? QStringLiteral("edtBillDate22") : QStringLiteral("edtBilldate2"));
  edtItem1 = new TylComboBox(panel);
  edtItem1->setObjectName(QStringLiteral("edtItem%11").arg(n));
  edtCommunity1 = new TComboBox(panel);
  edtCommunity1->setObjectName(QStringLiteral("edtCommunity%11").arg(n));
  edtHouse1 = new TComboBox(panel);
  edtHouse1->setObjectName(QStringLiteral("edtHouse%11").arg(n));
  edtReadman1 = new TComboBox(panel, true);
  edtReadman1->setObjectName(QStringLiteral("edtReadman%11").arg(n));
  edtMeterCode1 = new TylEdit(etFree, panel);
  edtMeterCode1->setObjectName(QStringLiteral("edtMeterCode%11").arg(n));
  edtUsepos1 = new TylEdit(etNumber, panel);
  edtUsepos1->setObjectName(QStringLiteral("edtUsepos%11").arg(n));
  edtUsepos2 = new TylEdit(etNumber, panel);
  edtUsepos2->setObjectName(QStringLiteral("edtUsepos%12").arg(n));
  btnFind1 = new QPushButton(QStringLiteral("查找"), panel);
  btnFind1->setObjectName(isPublic ? QStringLiteral("Button1") : QStringLiteral("btnFind1"));
  btnClear1 = new QPushButton(QStringLiteral("重置"), panel);
  btnClear1->setObjectName(isPublic ? QStringLiteral("btnReset2") : QStringLiteral("btnClear1"));

  AddPair(g, 0, 0, QStringLiteral("抄表日期"), edtBilldate1);
  AddPair(g, 0, 1, QStringLiteral("截止日期"), edtBilldate2);
  AddPair(g, 0, 2, QStringLiteral("费用项目"), edtItem1);
  AddPair(g, 0, 3, QStringLiteral("所在小区"), edtCommunity1);
  AddPair(g, 1, 0, QStringLiteral("所在楼宇"), edtHouse1);
  // The room/resident filter exists only in the room query. In the public one edtRoomkey1 stays
  // nullptr, which Find and Clear test. The reader and meter-number pairs then shift one column
  // left to close the gap.
  if (!isPublic) {
    edtRoomkey1 = new TylEdit(etFree, panel);
    edtRoomkey1->setObjectName(QStringLiteral("edtRoomkey1"));
    AddPair(g, 1, 1, QStringLiteral("房号/住户"), edtRoomkey1);
  }
  AddPair(g, 1, isPublic ? 1 : 2, QStringLiteral("抄表人"), edtReadman1);
  AddPair(g, 1, isPublic ? 2 : 3, QStringLiteral("仪表号码"), edtMeterCode1);
  auto* usage = new QWidget(panel);
  auto* h = new QHBoxLayout(usage);
  h->setContentsMargins(0, 0, 0, 0);
  h->addWidget(edtUsepos1);
  h->addWidget(new QLabel(QStringLiteral("至")));
  h->addWidget(edtUsepos2);
  AddPair(g, 2, 0, QStringLiteral("使用计量"), usage);
  g->addWidget(btnFind1, 2, 5);
  g->addWidget(btnClear1, 2, 7);
  // The odd grid columns hold the inputs (see AddPair); each gets at least 150 pixels.
  for (int c : {1, 3, 5, 7}) g->setColumnMinimumWidth(c, 150);
  // Index 0 puts the filter panel above whatever the pane's panel layout already holds.
  Pane1->PanelLayout()->insertWidget(0, panel);

  FillMeteredItems(edtItem1);
  // A blank first entry with a null value stands for any item. Find filters on the item only when
  // the index is above 0.
  edtItem1->insertItem(0, QString(), QVariant());
  edtCommunity1->FillCommunity();
  edtReadman1->FillPickList(TPickListSet::Employee);
  // The building list is filled on drop-down for the current community. It is refilled only when
  // the community differs from the last fill or the list is empty. Clear drops m_housesOf, so the
  // next drop-down always refills.
  connect(edtHouse1, &TComboBox::DropDown, this, [this] {
    const QVariant c = edtCommunity1->CommunityId();
    if (c == m_housesOf && edtHouse1->count() > 0) return;
    m_housesOf = c;
    edtHouse1->FillHouse(c);
  });
  connect(btnFind1, &QPushButton::clicked, this, Guarded([this] { Find(); }));
  connect(btnClear1, &QPushButton::clicked, this, [this] { Clear(); });

  TListButtons buttons;
  buttons.closeCaption = QStringLiteral("  退出  ");
  buttons.reportGroup = 0;
  if (isPublic) {
    PubList = new TMeterpospubList(this);
    DBGrid2 = new TDBGrid(this, GridLayout::PublicReadingQuery, PubList, Pane1->GridPanel());
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    SetList(*PubList, DBGrid2, buttons);
    // Only the public query gets this footer caption; it is appended to the pane's panel layout
    // below.
    lblFooter1 = new QLabel(QStringLiteral("公表记录"), this);
  } else {
    PosList = new TMeterposList(this);
    DBGrid1 = new TDBGrid(this, GridLayout::ReadingQuery, PosList, Pane1->GridPanel());
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    SetList(*PosList, DBGrid1, buttons);
  }
  if (lblFooter1) Pane1->PanelLayout()->addWidget(lblFooter1);
  // Starts with every input empty. Clear does not open the list.
  Clear();
}

// Returns the filter of the list that was created; the other list pointer is nullptr.
TMeterposWhere* TMeterposQueryFrm::Where() {
  return m_public ? PubList->Where() : PosList->Where();
}

int TMeterposQueryFrm::OpenList() {
  return m_public ? PubList->Open() : PosList->Open();
}

void TMeterposQueryFrm::Find() {
  TMeterposWhere* w = Where();
  // Reset comes first so that the date and item conditions from an earlier search do not linger
  // when those inputs are now unset.
  w->Reset();
  // A date is sent only when its tick box is checked, as midnight of the chosen day.
  if (edtBilldate1->Checked())
    w->SetValue(QStringLiteral("ReadDate1"), QDateTime(edtBilldate1->AsDate(), QTime()));
  if (edtBilldate2->Checked())
    w->SetValue(QStringLiteral("ReadDate2"), QDateTime(edtBilldate2->AsDate(), QTime()));
  if (edtItem1->currentIndex() > 0) w->SetValue(QStringLiteral("ItemId"), edtItem1->currentData());
  // Community and building are always sent, whatever the combos return when nothing is chosen.
  w->SetValue(QStringLiteral("CommunityId"), edtCommunity1->CommunityId());
  w->SetValue(QStringLiteral("HouseId"), edtHouse1->HouseId());
  if (edtRoomkey1) w->SetValue(QStringLiteral("Roomkey"), NullIfEmpty(edtRoomkey1->text().trimmed()));
  w->SetValue(QStringLiteral("Readman"), NullIfEmpty(edtReadman1->currentText().trimmed()));
  w->SetValue(QStringLiteral("MeterCode"), NullIfEmpty(edtMeterCode1->text().trimmed()));
  // The usage bounds go through AsVariant as typed, without NullIfEmpty.
  w->SetValue(QStringLiteral("Usepos1"), edtUsepos1->AsVariant());
  w->SetValue(QStringLiteral("Usepos2"), edtUsepos2->AsVariant());
  OpenList();
}

void TMeterposQueryFrm::Clear() {
  edtBilldate1->SetChecked(false);
  edtBilldate2->SetChecked(false);
  edtItem1->setCurrentIndex(0);
  // Index -1 shows no community. The building list is emptied and its cache key dropped, so the
  // next drop-down refills it.
  edtCommunity1->setCurrentIndex(-1);
  edtHouse1->clear();
  m_housesOf = QVariant();
  if (edtRoomkey1) edtRoomkey1->clear();
  edtReadman1->setCurrentText(QString());
  edtMeterCode1->clear();
  edtUsepos1->clear();
  edtUsepos2->clear();
}
