/*
 * Reading entry with two pages in a stacked widget, room and public (with share grid), showing the
 * one matching the mode. A reading starts from a typed or picked meter via StartReading, which
 * shows a record with the last reading and today's date through ShowRecord. Editing a reading
 * triggers Recalculate, deriving usage, price and amount from the fee item loaded with the record.
 * On the public page Allocate spreads them over the share lines. Confirm collects the fields,
 * checks the position and calls the save handler, then moves on, clears or closes by mode.
 */
#include "forms/tposeditfrm.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QCompleter>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QStackedWidget>
#include <QStringListModel>
#include <QToolButton>
#include <QVBoxLayout>

#include "bizs/tmeterposset.h"
#include "data/messageservice.h"
#include "data/tclock.h"
#include "data/tmoney.h"
#include "framework/commandguard.h"
#include "framework/screenkeys.h"
#include "framework/tlayoutkit.h"
#include "framework/tmall.h"
#include "framework/tyldatetimepicker.h"
#include "framework/tyledit.h"
#include "objs/tmeterset.h"
#include "office/toperator.h"
#include "office/tpicklistset.h"
#include "uis/tcombobox.h"
#include "uis/tdbgrid.h"
#include "uis/tmeterpicklist.h"
#include "uis/tmeterposlist.h"
#include "uis/tpickers.h"

namespace {

// An input and its button in a widget of their own: the dialog's focus chain and its first
// default button (确定) depend on the inputs being moved into the box.
QWidget* InBox(QLayout* row) {
  auto* box = new QWidget;
  box->setLayout(row);
  return box;
}

// The date of a picker without time of day; null when its tick box is clear.
QVariant DateOf(TylDateTimePicker* p) {
  // A picker without a tick box always yields its date.
  if (p->ShowCheckbox() && !p->Checked()) return {};
  // The time of day is dropped, so any picked moment on a day gives that day at 00:00.
  return QDateTime(p->AsDate(), QTime(0, 0));
}

void ShowDate(TylDateTimePicker* p, const QVariant& v) {
  // A null or invalid value only clears the tick and leaves the picker's shown date as it was.
  // Otherwise the date part is set and the tick is checked.
  if (v.isNull() || !v.isValid()) {
    p->SetChecked(false);
    return;
  }
  p->SetAsDate(v.toDateTime().date());
  p->SetChecked(true);
}

}  // namespace

TPosEditFrm::TPosEditFrm(TMode mode, const TSaveHandler<RMeterpos>& save, QWidget* parent)
    : TaFrm(parent, Qt::Dialog | Qt::WindowStaysOnTopHint), m_mode(mode), m_save(save) {
  setObjectName(QStringLiteral("PosEditFrm"));
  setWindowTitle(QStringLiteral("抄表"));
  SetPosition(poMainFormCenter);
  auto* layout = new QVBoxLayout(this);
  Pages1 = new QStackedWidget(this);
  layout->addWidget(Pages1);
  BuildRoomPanel();
  BuildPublicPanel();
  // Both pages are always built. IsPublic picks the page shown and which page's widgets the shared
  // methods read and write.
  Pages1->setCurrentWidget(IsPublic() ? pnlPub1 : pnlPrivate1);
  // Without a handler from the caller, saving goes straight to StoreReading.
  if (!m_save) m_save = [](RMeterpos& r) { return StoreReading(r); };
  // Editing a room reading locks the fee item and the meter. The skip box is unticked and hidden,
  // so Confirm never jumps to another meter in this mode.
  if (m_mode == TMode::EditRoom) {
    edtFare1->setEnabled(false);
    edtMeter1->setEnabled(false);
    btnMeter1->setEnabled(false);
    edtSkip1->setChecked(false);
    edtSkip1->setVisible(false);
  }
  // Editing a public reading likewise locks the fee item and the meter.
  if (m_mode == TMode::EditPublic) {
    edtItem21->setEnabled(false);
    edtMeter2->setEnabled(false);
    btnMeter21->setEnabled(false);
  }
  // Resets the stored record, the fee item and the current page's inputs. The edit entry points
  // then call ShowRecord over this state.
  ClearPanel();
}

void TPosEditFrm::BuildRoomPanel() {
  pnlPrivate1 = new QWidget;
  pnlPrivate1->setObjectName(QStringLiteral("pnlPrivate1"));
  auto* v = new QVBoxLayout(pnlPrivate1);
  v->addWidget(TitleLabel(nullptr, QStringLiteral("抄表录入"), 4, Qt::AlignLeft | Qt::AlignVCenter));
  auto* g = new QGridLayout;
  v->addLayout(g);
  edtFare1 = new TylComboBox(pnlPrivate1);
  edtFare1->setObjectName(QStringLiteral("edtFare1"));
  FillMeteredItems(edtFare1);
  // The meter number is typed (completed from the numbers of the chosen fee item) or picked.
  edtMeter1 = new QLineEdit(pnlPrivate1);
  edtMeter1->setObjectName(QStringLiteral("edtMeter1"));
  edtMeter1->setPlaceholderText(QStringLiteral("输入表号或点 ... 选择"));
  btnMeter1 = new QToolButton(pnlPrivate1);
  btnMeter1->setObjectName(QStringLiteral("btnMeter1"));
  btnMeter1->setText(QStringLiteral("..."));
  edtRoom1 = new QLineEdit(pnlPrivate1);
  edtRoom1->setObjectName(QStringLiteral("edtRoom1"));
  edtRoom1->setReadOnly(true);
  edtPrePos1 = NumberBox(pnlPrivate1, QStringLiteral("edtPrePos1"));
  edtThePos1 = NumberBox(pnlPrivate1, QStringLiteral("edtThePos1"));
  edtReadman1 = new TComboBox(pnlPrivate1, true);
  edtReadman1->setObjectName(QStringLiteral("edtReadman1"));
  edtReadman1->FillPickList(TPickListSet::Employee);
  Button5 = new QPushButton(QStringLiteral("抄表人"), pnlPrivate1);
  Button5->setObjectName(QStringLiteral("Button5"));
  edtReadTime1 = new TylDateTimePicker(pnlPrivate1, false);
  edtReadTime1->setObjectName(QStringLiteral("edtReadTime1"));
  edtUsePos1 = NumberBox(pnlPrivate1, QStringLiteral("edtUsePos1"));
  edtPrice1 = NumberBox(pnlPrivate1, QStringLiteral("edtPrice1"));
  edtFund1 = NumberBox(pnlPrivate1, QStringLiteral("edtFund1"));
  // Usage, price and amount are read-only here; only Recalculate fills them.
  for (TylEdit* e : {edtUsePos1, edtPrice1, edtFund1}) e->setReadOnly(true);
  edtPayline1 = new TylDateTimePicker(pnlPrivate1, true);
  edtPayline1->setObjectName(QStringLiteral("edtPayline1"));
  edtSkip1 = new QCheckBox(QStringLiteral("保存后自动跳到下一户"), pnlPrivate1);
  edtSkip1->setObjectName(QStringLiteral("edtSkip1"));

  TFieldGrid(g, TFieldGrid::TCaptions::AlignedRight)
      .Rows({{{QStringLiteral("费用项目"), edtFare1},
              {QStringLiteral("表号"), InBox(WithButton(edtMeter1, btnMeter1))}},
             {{QStringLiteral("用户信息"), edtRoom1, 3}},
             {{QStringLiteral("上次读数"), edtPrePos1}, {QStringLiteral("本次读数"), edtThePos1}},
             {{QStringLiteral("抄表人"), InBox(WithButton(edtReadman1, Button5))},
              {QStringLiteral("抄表时间"), edtReadTime1}},
             {{QStringLiteral("本期用量"), edtUsePos1}, {QStringLiteral("单价"), edtPrice1}},
             {{QStringLiteral("金额"), edtFund1}, {QStringLiteral("缴费期限"), edtPayline1}}});
  g->setColumnMinimumWidth(1, 170);
  g->setColumnMinimumWidth(3, 170);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(edtSkip1);
  buttons->addStretch();
  Button1 = new QPushButton(QStringLiteral("确定"), pnlPrivate1);
  Button1->setObjectName(QStringLiteral("Button1"));
  // Default button, so Enter outside the filtered fields confirms.
  Button1->setDefault(true);
  Button2 = new QPushButton(QStringLiteral("取消"), pnlPrivate1);
  Button2->setObjectName(QStringLiteral("Button2"));
  buttons->addWidget(Button1);
  buttons->addWidget(Button2);
  v->addStretch();
  v->addLayout(buttons);
  Pages1->addWidget(pnlPrivate1);

  connect(btnMeter1, &QToolButton::clicked, this, Guarded([this] { PickMeter(); }));
  // The completer's list is filled lazily by LoadMeterCodes when the meter field gains focus. A
  // change of fee item marks it stale, so the next focus loads the numbers for the new item.
  m_codes = new QCompleter(this);
  m_codes->setCaseSensitivity(Qt::CaseInsensitive);
  m_codes->setModel(new QStringListModel(m_codes));
  edtMeter1->setCompleter(m_codes);
  connect(edtFare1, &QComboBox::currentIndexChanged, this, [this] { m_codesLoaded = false; });
  // A change to either reading recalculates. The setText calls made by ShowRecord are ignored
  // through m_showing.
  connect(edtThePos1, &QLineEdit::textChanged, this, [this] { Recalculate(); });
  connect(edtPrePos1, &QLineEdit::textChanged, this, [this] { Recalculate(); });
  connect(Button5, &QPushButton::clicked, this,
          Guarded([this] { edtReadman1->EditPickList(TPickListSet::Employee); }));
  connect(Button1, &QPushButton::clicked, this, Guarded([this] { Confirm(); }));
  connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
  setTabOrder(edtFare1, edtMeter1);
  setTabOrder(edtMeter1, btnMeter1);
  setTabOrder(btnMeter1, edtPrePos1);
  setTabOrder(edtPrePos1, edtThePos1);
  setTabOrder(edtThePos1, edtReadman1);
  setTabOrder(edtReadman1, edtReadTime1);
  setTabOrder(edtReadTime1, edtPayline1);
  setTabOrder(edtPayline1, edtSkip1);
  setTabOrder(edtSkip1, Button1);
  setTabOrder(Button1, Button2);
  // Enter moves through the fields and, from the last one, confirms.
  for (QWidget* w : std::initializer_list<QWidget*>{edtFare1, edtMeter1, edtPrePos1, edtThePos1, edtReadman1,
                                                    edtReadTime1, edtPayline1})
    w->installEventFilter(this);
}

void TPosEditFrm::BuildPublicPanel() {
  pnlPub1 = new QWidget;
  pnlPub1->setObjectName(QStringLiteral("pnlPub1"));
  auto* v = new QVBoxLayout(pnlPub1);
  v->addWidget(TitleLabel(nullptr, QStringLiteral("公表分摊"), 4, Qt::AlignLeft | Qt::AlignVCenter));
  auto* g = new QGridLayout;
  v->addLayout(g);
  edtItem21 = new TylComboBox(pnlPub1);
  edtItem21->setObjectName(QStringLiteral("edtItem21"));
  FillMeteredItems(edtItem21);
  edtMeter2 = new QLineEdit(pnlPub1);
  edtMeter2->setObjectName(QStringLiteral("edtMeter2"));
  // Read-only on the public page, so a public meter can only be chosen through the ... button.
  edtMeter2->setReadOnly(true);
  btnMeter21 = new QToolButton(pnlPub1);
  btnMeter21->setObjectName(QStringLiteral("btnMeter21"));
  btnMeter21->setText(QStringLiteral("..."));
  edtPrePos2 = NumberBox(pnlPub1, QStringLiteral("edtPrePos2"));
  edtThePos2 = NumberBox(pnlPub1, QStringLiteral("edtThePos2"));
  edtUsePos2 = NumberBox(pnlPub1, QStringLiteral("edtUsePos2"));
  edtPrice2 = NumberBox(pnlPub1, QStringLiteral("edtPrice2"));
  edtFund2 = NumberBox(pnlPub1, QStringLiteral("edtFund2"));
  edtReadman2 = new TComboBox(pnlPub1, true);
  edtReadman2->setObjectName(QStringLiteral("edtReadman2"));
  edtReadman2->FillPickList(TPickListSet::Employee);
  edtReadTime2 = new TylDateTimePicker(pnlPub1, false);
  edtReadTime2->setObjectName(QStringLiteral("edtReadTime2"));
  edtShareStyle2 = new QLineEdit(pnlPub1);
  edtShareStyle2->setObjectName(QStringLiteral("edtShareStyle2"));
  edtShareStyle2->setReadOnly(true);
  edtPayline2 = new TylDateTimePicker(pnlPub1, true);
  edtPayline2->setObjectName(QStringLiteral("edtPayline2"));

  TFieldGrid(g, TFieldGrid::TCaptions::AlignedRight)
      .Rows({{{QStringLiteral("费用项目"), edtItem21},
              {QStringLiteral("表号"), InBox(WithButton(edtMeter2, btnMeter21))},
              {QStringLiteral("分摊方式"), edtShareStyle2}},
             {{QStringLiteral("上次读数"), edtPrePos2},
              {QStringLiteral("本次读数"), edtThePos2},
              {QStringLiteral("本期用量"), edtUsePos2}},
             {{QStringLiteral("单价"), edtPrice2},
              {QStringLiteral("金额"), edtFund2},
              {QStringLiteral("抄表人"), edtReadman2}},
             {{QStringLiteral("抄表时间"), edtReadTime2}, {QStringLiteral("缴费期限"), edtPayline2}}});
  for (int c : {1, 3, 5}) g->setColumnMinimumWidth(c, 150);

  v->addWidget(new QLabel(QStringLiteral("分摊用量")));
  pnlShare1 = new QWidget(pnlPub1);
  pnlShare1->setObjectName(QStringLiteral("pnlShare1"));
  pnlShare1->setMinimumSize(760, 260);
  // The layout is created with pnlShare1 as parent and installs itself there; its margins are then
  // removed.
  new QVBoxLayout(pnlShare1);
  pnlShare1->layout()->setContentsMargins(0, 0, 0, 0);
  // The share lines live in a set the dialog creates. The grid shows that set, and its footer sums
  // the two share columns.
  Shares = new TMeterposhareSet(this);
  ShareGrid1 = new TDBGrid(this, GridLayout::MeterShares, Shares, pnlShare1);
  ShareGrid1->setObjectName(QStringLiteral("ShareGrid1"));
  // The total row: the shares add up to the reading's usage and amount.
  ShareGrid1->AddFooterSum(QStringLiteral("QtyShare"));
  ShareGrid1->AddFooterSum(QStringLiteral("FundShare"));
  v->addWidget(pnlShare1, 1);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  btnOk21 = new QPushButton(QStringLiteral("确定"), pnlPub1);
  btnOk21->setObjectName(QStringLiteral("btnOk21"));
  Button4 = new QPushButton(QStringLiteral("退出"), pnlPub1);
  Button4->setObjectName(QStringLiteral("Button4"));
  buttons->addWidget(btnOk21);
  buttons->addWidget(Button4);
  v->addLayout(buttons);
  Pages1->addWidget(pnlPub1);

  connect(btnMeter21, &QToolButton::clicked, this, Guarded([this] { PickMeter(); }));
  connect(edtThePos2, &QLineEdit::textChanged, this, [this] { Recalculate(); });
  connect(edtPrePos2, &QLineEdit::textChanged, this, [this] { Recalculate(); });
  // Usage or amount typed by hand (textEdited, not textChanged) redistributes the shares from the
  // typed values. Updates made by Recalculate reach Allocate through Recalculate itself.
  connect(edtUsePos2, &QLineEdit::textEdited, this, [this] { Allocate(); });
  connect(edtFund2, &QLineEdit::textEdited, this, [this] { Allocate(); });
  connect(btnOk21, &QPushButton::clicked, this, Guarded([this] { Confirm(); }));
  connect(Button4, &QPushButton::clicked, this, &QDialog::reject);
  setTabOrder(edtItem21, btnMeter21);
  setTabOrder(btnMeter21, edtPrePos2);
  setTabOrder(edtPrePos2, edtThePos2);
  setTabOrder(edtThePos2, edtUsePos2);
  setTabOrder(edtUsePos2, edtPrice2);
  setTabOrder(edtPrice2, edtFund2);
  setTabOrder(edtFund2, edtReadman2);
  setTabOrder(edtReadman2, edtReadTime2);
  setTabOrder(edtReadTime2, edtPayline2);
  // The share grid sits in the tab chain between the deadline and the confirm button.
  setTabOrder(edtPayline2, ShareGrid1);
  setTabOrder(ShareGrid1, btnOk21);
  setTabOrder(btnOk21, Button4);
  // edtMeter2 and btnMeter21 are not filtered, so Enter keeps its default handling there.
  for (QWidget* w : std::initializer_list<QWidget*>{edtItem21, edtPrePos2, edtThePos2, edtUsePos2, edtPrice2,
                                                    edtFund2, edtReadman2, edtReadTime2, edtPayline2})
    w->installEventFilter(this);
}

bool TPosEditFrm::eventFilter(QObject* watched, QEvent* event) {
  // A focus arriving at the meter field loads the completion numbers at most once per fee item.
  // The event is not consumed and falls through to the base filter below.
  if (watched == edtMeter1 && event->type() == QEvent::FocusIn) RunCommand([this] { LoadMeterCodes(); });
  if (event->type() != QEvent::KeyPress) return TaFrm::eventFilter(watched, event);
  auto* key = static_cast<QKeyEvent*>(event);
  // Only a plain Return or Enter is handled here. KeypadModifier is masked out, so keypad Enter
  // counts, while Shift+Enter goes to the base filter.
  if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) ||
      (key->modifiers() & ~Qt::KeyboardModifiers(Qt::KeypadModifier)).toInt() != 0)
    return TaFrm::eventFilter(watched, event);
  // A completion list that is open takes Enter itself.
  if (watched == edtMeter1 && m_codes->popup() && m_codes->popup()->isVisible()) return false;
  // The last field of each page clicks its confirm button, the meter field looks up the typed
  // number, and any other filtered field moves focus on. Returning true consumes the key, so the
  // default button never also fires.
  if (watched == edtPayline1) {
    Button1->click();
  } else if (watched == edtPayline2) {
    btnOk21->click();
  } else if (watched == edtMeter1) {
    RunCommand([this] { MeterTyped(); });
  } else {
    focusNextChild();
  }
  return true;
}

void TPosEditFrm::MeterTyped() {
  const QString code = edtMeter1->text().trimmed();
  // An empty meter field just moves focus on, like the other fields.
  if (code.isEmpty()) {
    focusNextChild();
    return;
  }
  // Re-entering the number already loaded (with a positive meter id) keeps the reading in progress
  // and jumps to the new reading, so the typed values are not reset.
  if (code == m_record.MeterCode && m_record.MeterId.toInt() > 0) {
    edtThePos1->setFocus();
    return;
  }
  RMeter meter;
  // The lookup is limited to the chosen fee item, with the same false flag that LoadMeterCodes
  // passes. On failure the text is selected for retyping.
  if (!TMeterSet::FindByCode(code, ChosenItem(), false, meter)) {
    ShowInfo(QStringLiteral("没有表号为 %1 的住户仪表, 请重新输入或点 ... 选择.").arg(code));
    edtMeter1->selectAll();
    return;
  }
  StartReading(meter);
  edtThePos1->setFocus();
}

void TPosEditFrm::LoadMeterCodes() {
  // m_codesLoaded is cleared by a fee-item change, so this reloads once per item.
  if (m_codesLoaded) return;
  m_codesLoaded = true;
  static_cast<QStringListModel*>(m_codes->model())->setStringList(TMeterSet::Codes(ChosenItem(), false));
}

bool TPosEditFrm::RunNew(TMode mode, const TSaveHandler<RMeterpos>& save, QWidget* parent, bool modal) {
  auto* frm = new TPosEditFrm(mode, save, parent);
  // Modeless: the window deletes itself on close and false is returned at once, since no save has
  // happened yet.
  if (!modal) {
    frm->setAttribute(Qt::WA_DeleteOnClose);
    frm->show();
    return false;
  }
  frm->exec();
  // m_saved is read before delete. It is true when any save succeeded during the run, even if the
  // dialog was later cancelled.
  const bool saved = frm->m_saved;
  delete frm;
  return saved;
}

bool TPosEditFrm::NewRoomReadings(const TSaveHandler<RMeterpos>& save, QWidget* parent, bool modal) {
  return RunNew(TMode::NewRoom, save, parent, modal);
}

bool TPosEditFrm::EditRoomReading(const RMeterpos& r, const TSaveHandler<RMeterpos>& save, QWidget* parent) {
  // Edit modes always run modal on the stack. The result is whether the dialog was accepted, which
  // Confirm does after a successful save in this mode.
  TPosEditFrm frm(TMode::EditRoom, save, parent);
  frm.ShowRecord(r);
  return frm.exec() == QDialog::Accepted;
}

bool TPosEditFrm::NewPublicReadings(const TSaveHandler<RMeterpos>& save, QWidget* parent, bool modal) {
  return RunNew(TMode::NewPublic, save, parent, modal);
}

bool TPosEditFrm::EditPublicReading(const RMeterpos& r, bool editable, const TSaveHandler<RMeterpos>& save,
                                    QWidget* parent) {
  TPosEditFrm frm(TMode::EditPublic, save, parent);
  frm.ShowRecord(r);
  // Applied after ShowRecord. With false, the public reading inputs and the confirm button are
  // disabled, leaving a view only.
  frm.SetEditable(editable);
  return frm.exec() == QDialog::Accepted;
}

void TPosEditFrm::Register(Tmall& mall) {
  // An empty handler makes both commands save through StoreReading, in modeless windows.
  mall.Register(TMallCommand::ReadingEntry, [] { NewRoomReadings({}, nullptr, false); });
  mall.Register(TMallCommand::ShareEntry, [] { NewPublicReadings({}, nullptr, false); });
}

int TPosEditFrm::ChosenItem() const {
  const TylComboBox* c = IsPublic() ? edtItem21 : edtFare1;
  // Returns the data of the current entry in the page's fee-item combo, or 0 when nothing is
  // chosen.
  return c->currentIndex() >= 0 ? c->currentData().toInt() : 0;
}

void TPosEditFrm::PickMeter() {
  // The meter list itself, so that the dialog's "新增", "添加", "修改" and "删除" work on meters
  // through the meter dialogs as in the meter window.
  TPickers::Meters(
      ChosenItem(), IsPublic(), false,
      [this](const RMeter& m) {
        // The chosen meter starts a new reading; returning true accepts the pick.
        StartReading(m);
        return true;
      },
      this);
}

void TPosEditFrm::StartReading(const RMeter& meter) {
  RMeterpos r;
  r.MeterId = meter.Id;
  r.MeterCode = meter.Code;
  r.ItemId = meter.ItemId.toInt();
  r.ItemName = meter.ItemName;
  r.RoomName = meter.RoomName;
  r.UnitNo = meter.UnitNo;
  r.HouseName = meter.HouseName;
  r.CommunityName = meter.CommunityName;
  // The reader defaults to the login of the current operator.
  r.Readman = CurrentOperator().LoginId;
  r.ReadTime = QDateTime(BusinessNow().date(), QTime(0, 0));
  // The read date is the business date at midnight, and the deadline is one month later. addMonths
  // clamps to the month's end, so a reading on 31 January gets a deadline on the last day of
  // February.
  r.Payline = r.ReadTime.toDateTime().addMonths(1);
  // The previous reading comes from the last stored reading of this meter.
  r.PrePos = TMeterposSet::LastReading(meter.Id);
  if (IsPublic()) {
    r.ShareStyleId = meter.ShareStyleId.toInt();
    r.ShareStyleName = meter.ShareStyleName;
  }
  ShowRecord(r);
  // ShowRecord sets the share grid from r.Shares, so the meter's share lines must be filled after
  // it.
  if (IsPublic()) Shares->FillFromMeter(meter);
}

void TPosEditFrm::ShowRecord(const RMeterpos& r) {
  // m_showing stays true until return. The textChanged signals from the setText calls below
  // therefore skip Recalculate and cannot overwrite the record's stored usage, price and amount.
  const QScopedValueRollback<bool> showing(m_showing, true);
  m_record = r;
  m_item = RFareItem();
  // m_item is reset first, so nothing of the previous fee item remains for Recalculate if the load
  // fills nothing.
  TFareItemSet::LoadDocument(r.ItemId, m_item);
  if (IsPublic()) {
    // findData gives -1 for an unknown item, which leaves the combo with no selection.
    edtItem21->setCurrentIndex(edtItem21->findData(r.ItemId));
    edtMeter2->setText(r.MeterCode);
    edtShareStyle2->setText(r.ShareStyleName);
    Shares->SetRecords(r.Shares);
    edtReadman2->setCurrentText(r.Readman);
    edtReadTime2->SetAsDate(r.ReadTime.toDateTime().date());
    ShowDate(edtPayline2, r.Payline);
    edtPrePos2->SetAsVariant(r.PrePos);
    edtThePos2->SetAsVariant(r.ThePos);
    edtUsePos2->SetAsVariant(r.UsePos);
    edtPrice2->SetAsVariant(r.Price);
    edtFund2->setText(MoneyText(r.Fund.toDouble()));
  } else {
    // The room page keeps its current fee item when the record carries none (0 or below).
    if (r.ItemId > 0) edtFare1->setCurrentIndex(edtFare1->findData(r.ItemId));
    edtMeter1->setText(r.MeterCode);
    // The parts run together with a dash before the room: community A, building 3, unit 2, room
    // 101 shows as "A32-101".
    edtRoom1->setText(QStringLiteral("%1%2%3-%4").arg(r.CommunityName, r.HouseName, r.UnitNo, r.RoomName));
    edtReadman1->setCurrentText(r.Readman);
    edtReadTime1->SetAsDate(r.ReadTime.toDateTime().date());
    ShowDate(edtPayline1, r.Payline);
    edtPrePos1->SetAsVariant(r.PrePos);
    edtThePos1->SetAsVariant(r.ThePos);
    edtUsePos1->SetAsVariant(r.UsePos);
    edtPrice1->SetAsVariant(r.Price);
    edtFund1->setText(MoneyText(r.Fund.toDouble()));
  }
}

RMeterpos TPosEditFrm::CollectRecord() {
  // Starts from the shown record so ids, names and share style survive; only the editable values
  // are read back.
  RMeterpos r = m_record;
  const bool pub = IsPublic();
  // The previous reading stays a variant, so an empty box stays null. The other numbers are read
  // as doubles.
  r.PrePos = (pub ? edtPrePos2 : edtPrePos1)->AsVariant();
  r.ThePos = (pub ? edtThePos2 : edtThePos1)->AsDouble();
  r.UsePos = (pub ? edtUsePos2 : edtUsePos1)->AsDouble();
  r.Price = (pub ? edtPrice2 : edtPrice1)->AsDouble();
  // The amount is rounded to money before saving, whatever the box holds.
  r.Fund = RoundMoney((pub ? edtFund2 : edtFund1)->AsDouble());
  r.Readman = (pub ? edtReadman2 : edtReadman1)->currentText();
  r.ReadTime = QDateTime((pub ? edtReadTime2 : edtReadTime1)->AsDate(), QTime(0, 0));
  r.Payline = DateOf(pub ? edtPayline2 : edtPayline1);
  if (pub) r.Shares = Shares->GetRecords();
  return r;
}

// While ShowRecord fills the boxes, nothing is recomputed.
void TPosEditFrm::Recalculate() {
  if (m_showing) return;
  const bool pub = IsPublic();
  // A fresh record holding only the two readings goes to TMeterposSet::Recalculate, which fills
  // usage, price and amount from m_item. Those are written back into the page's boxes.
  RMeterpos r;
  r.PrePos = (pub ? edtPrePos2 : edtPrePos1)->AsDouble();
  r.ThePos = (pub ? edtThePos2 : edtThePos1)->AsDouble();
  TMeterposSet::Recalculate(m_item, r);
  (pub ? edtUsePos2 : edtUsePos1)->SetAsDouble(r.UsePos.toDouble());
  (pub ? edtPrice2 : edtPrice1)->SetAsDouble(r.Price.toDouble());
  (pub ? edtFund2 : edtFund1)->setText(MoneyText(r.Fund.toDouble()));
  // On the public page the shares follow the new totals.
  if (pub) Allocate();
}

void TPosEditFrm::Allocate() {
  // Splits the current usage and rounded amount over the share lines by the record's share style.
  Shares->Allocate(m_record.ShareStyleId, edtUsePos2->AsDouble(), RoundMoney(edtFund2->AsDouble()));
}

void TPosEditFrm::SetEditable(bool editable) {
  // Covers only the public page, as only EditPublicReading calls it.
  for (QWidget* w : std::initializer_list<QWidget*>{edtPrePos2, edtThePos2, edtUsePos2, edtFund2, edtReadman2,
                                                    edtReadTime2, edtPayline2, btnOk21})
    w->setEnabled(editable);
}

void TPosEditFrm::ClearPanel() {
  RMeterpos empty;
  // ShareStyleId is set to 0 explicitly, so Allocate gets a defined style before any meter is
  // chosen.
  empty.ShareStyleId = 0;
  m_record = empty;
  m_item = RFareItem();
  if (IsPublic()) {
    edtMeter2->clear();
    edtShareStyle2->clear();
    for (TylEdit* e : {edtPrePos2, edtThePos2, edtUsePos2, edtPrice2, edtFund2}) e->clear();
    edtReadman2->setCurrentText(QString());
    // The read date resets to today and the deadline is unticked.
    edtReadTime2->SetAsDate(BusinessNow().date());
    edtPayline2->SetChecked(false);
    Shares->SetRecords({});
  } else {
    edtMeter1->clear();
    edtRoom1->clear();
    for (TylEdit* e : {edtPrePos1, edtThePos1, edtUsePos1, edtPrice1, edtFund1}) e->clear();
    edtReadman1->setCurrentText(QString());
    edtReadTime1->SetAsDate(BusinessNow().date());
    edtPayline1->SetChecked(false);
  }
}

void TPosEditFrm::Confirm() {
  RMeterpos r = CollectRecord();
  // A reading below the previous one is refused here already, with the reading box to correct.
  const QString refusal = TMeterposSet::PositionRefusal(r);
  if (!refusal.isEmpty()) {
    Messages().Ask(refusal, IMessageService::TIcon::Warning, IMessageService::TButtons::Ok);
    TylEdit* reading = IsPublic() ? edtThePos2 : edtThePos1;
    reading->setFocus();
    reading->selectAll();
    return;
  }
  // A false from the save handler leaves everything as typed, for another try.
  if (!m_save(r)) return;
  // Records that at least one save succeeded; RunNew returns this for modal runs.
  m_saved = true;
  m_record = r;
  if (!IsPublic()) {
    RMeter next;
    // With skip ticked, the next meter by number for the same item (found from this meter's number
    // and id) becomes the new reading, and the cursor waits in its reading box.
    if (edtSkip1->isChecked() &&
        TMeterSet::FindNextByCode(r.MeterCode, r.ItemId, false, next, r.MeterId.toInt())) {
      StartReading(next);
      edtThePos1->setFocus();
      return;
    }
    // New room mode stays open for the next meter after a message. The room edit mode closes as
    // accepted.
    if (m_mode == TMode::NewRoom) {
      ShowInfo(QStringLiteral("抄表记录成功!"));
      ClearPanel();
      edtMeter1->setFocus();
      return;
    }
    accept();
    return;
  }
  // The public page always clears after a save. It closes only when modal, so a modeless window
  // from the mall stays open for the next meter.
  ShowInfo(QStringLiteral("抄表记录成功!"));
  ClearPanel();
  if (isModal()) accept();
}
