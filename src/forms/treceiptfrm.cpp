/*
 * Runs the cashier's receipt window in one of two modes picked by the constructor. In collect mode
 * a room is found by typed text, completion or the resident picker; its unpaid charge lines load
 * into a grid where lines can be ticked, and the ticked lines are saved as a receipt with an
 * optional discount and tendered amount. In view mode a stored receipt is shown with buttons to
 * audit, withdraw, browse neighbours and print. Collect mode shares m_roomId, m_discount and
 * m_total across its methods. LoadRoom sets the room and clears the entry fields, Reload fetches
 * due lines, ShowTotals recomputes m_total and drops a discount that no longer fits, and
 * ShowChange derives the change from them. Saving and loading go through TReceiptBill, and
 * printing goes through PrintReceipt, which reloads the receipt by id first.
 */
#include "forms/treceiptfrm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QStringListModel>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "bizs/tfarequery.h"
#include "bizs/tpapers.h"
#include "bizs/treceiptbill.h"
#include "bizs/treceiptdlset.h"
#include "bizs/treceiptset.h"
#include "data/eylerror.h"
#include "data/formats.h"
#include "data/messageservice.h"
#include "data/tclock.h"
#include "data/tmoney.h"
#include "framework/printreport.h"
#include "framework/screenkeys.h"
#include "framework/tlayoutkit.h"
#include "framework/tmall.h"
#include "framework/tyledit.h"
#include "framework/tylgridcx.h"
#include "maint/tkeyvalue2.h"
#include "office/toperator.h"
#include "office/tpicklistset.h"
#include "uis/tcombobox.h"
#include "uis/tpickers.h"

namespace {

// A number in its shortest form, after rounding to cents ("300", "3.4").
QString Shortest(double v) {
  // The C locale keeps a dot as decimal separator whatever the user's locale, and the shortest
  // form drops trailing zeros, so 300.00 prints as 300.
  return QLocale::c().toString(RoundMoney(v), 'g', QLocale::FloatingPointShortest);
}

QString OptionalMoney(const QVariant& v) {
  // A null or invalid variant yields an empty string rather than 0, so a missing amount shows
  // blank on labels and in the view text.
  return v.isNull() || !v.isValid() ? QString() : Shortest(v.toDouble());
}

QString DateTimeOf(const QVariant& v) {
  // A null value gives empty text, so an unaudited receipt's check time shows as blank.
  return v.isNull() ? QString() : Formats::DateTimeText(TDataTable::ToDateTime(v));
}

// Read-only value box for the collect panels: a framed label with a minimum width so the amounts
// line up.
QLabel* Value(QWidget* parent) {
  auto* l = new QLabel(parent);
  l->setMinimumWidth(110);
  l->setFrameShape(QFrame::StyledPanel);
  return l;
}

// The discount dialog ("优惠"): the limit is the operator's share of the total due; a discount
// above it is refused (and refused again when the receipt is saved).
class TDiscountDlg : public QDialog {
 public:
  // m_total is initialised from limit; total is only displayed. The buttons are added by hand so
  // that Accept runs Confirm's check instead of closing the dialog directly.
  TDiscountDlg(double total, double limit, QWidget* parent) : QDialog(parent), m_total(limit) {
    setWindowTitle(QStringLiteral("优惠"));
    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("应付金额:"), new QLabel(Shortest(total), this));
    form->addRow(QStringLiteral("优惠权限:"), new QLabel(Shortest(limit), this));
    edtDisfund1 = new TylEdit(etNumber, this);
    form->addRow(QStringLiteral("优惠金额:"), edtDisfund1);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { Confirm(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  }
  void Confirm() {
    // An empty box counts as a zero discount, which is checked like any other value.
    const double d = edtDisfund1->text().trimmed().isEmpty() ? 0 : edtDisfund1->AsVariant().toDouble();
    // The check runs against m_total, which holds the limit passed in. On refusal the dialog stays
    // open so the operator can correct the amount.
    if (!TReceiptBill::DiscountAllowed(m_total, d)) {
      Messages().Ask(TReceiptBill::DiscountRefusal(m_total), IMessageService::TIcon::Warning,
                     IMessageService::TButtons::Ok);
      return;
    }
    // Value is meaningful to the caller only after exec returns Accepted.
    Value = d;
    accept();
  }
  TylEdit* edtDisfund1;
  double Value = 0;

 private:
  double m_total;
};

}  // namespace

TReceiptFrm* TReceiptFrm::OpenCollect(QWidget* parent) {
  return ShowNew<TReceiptFrm>(parent);
}

TReceiptFrm* TReceiptFrm::OpenReceiptFor(int id, QWidget* parent) {
  RReceipt r;
  if (!TReceiptBill::Load(id, r)) return nullptr;
  // A receipt that cannot be loaded opens no window and returns null, so callers must check the
  // result.
  return ShowNew<TReceiptFrm>(r, parent);
}

void TReceiptFrm::Register(Tmall& mall) {
  mall.Register(TMallCommand::Receipt, [] { OpenCollect(); });
}

TReceiptFrm::TReceiptFrm(QWidget* parent)
    : TWinFrm(parent), m_mode(TMode::Collect), m_lines(new TReceiptdlSet(this)) {
  setObjectName(QStringLiteral("ReceiptFrm"));
  setWindowTitle(QStringLiteral("收费"));
  BuildCollect();
}

TReceiptFrm::TReceiptFrm(const RReceipt& receipt, QWidget* parent)
    : TWinFrm(parent), m_mode(TMode::View), m_lines(new TReceiptdlSet(this)), m_receipt(receipt) {
  setObjectName(QStringLiteral("ReceiptFrm"));
  setWindowTitle(QStringLiteral("缴费单"));
  BuildView();
  // ShowReceipt fills the label and grid that BuildView creates, so the two must run in this
  // order.
  ShowReceipt();
}

void TReceiptFrm::BuildCollect() {
  auto* root = new QVBoxLayout(this);
  auto* find = new QHBoxLayout;
  edtCommunity1 = new TComboBox(this);
  edtCommunity1->setObjectName(QStringLiteral("edtCommunity1"));
  edtCommunity1->FillCommunity();
  edtHouse1 = new TComboBox(this);
  edtHouse1->setObjectName(QStringLiteral("edtHouse1"));
  edtRoom1 = new TylEdit(etFree, this);
  // Enter must not move focus onward here; the event filter installed below takes Enter to look up
  // the room.
  edtRoom1->SetTabOnEnter(false);
  edtRoom1->setObjectName(QStringLiteral("edtRoom1"));
  edtRoom1->setPlaceholderText(QStringLiteral("如 2号楼1单元201、1-201 或房号"));
  edtRoom1->setMinimumWidth(220);
  m_completer = new QCompleter(this);
  m_completer->setModel(new QStringListModel(m_completer));
  // Contains-matching lets a partial text such as 201 offer every room text that contains it.
  m_completer->setFilterMode(Qt::MatchContains);
  m_completer->setCaseSensitivity(Qt::CaseInsensitive);
  edtRoom1->setCompleter(m_completer);
  Button1 = new QPushButton(QStringLiteral("..."), this);
  Button1->setFixedWidth(40);
  Button1->setToolTip(QStringLiteral("从住户列表中选择"));
  find->addWidget(new QLabel(QStringLiteral("小区"), this));
  find->addWidget(edtCommunity1);
  find->addWidget(new QLabel(QStringLiteral("楼宇"), this));
  find->addWidget(edtHouse1);
  find->addWidget(new QLabel(QStringLiteral("房号/住户"), this));
  find->addWidget(edtRoom1, 1);
  find->addWidget(Button1);
  root->addLayout(find);

  auto* top = new QGridLayout;
  txtRoomNo1 = Value(this);
  txtUser1 = Value(this);
  txtTel1 = Value(this);
  txtBizdate1 = Value(this);
  TFieldGrid(top).Rows({{{QStringLiteral("房号:"), txtRoomNo1},
                         {QStringLiteral("住户:"), txtUser1},
                         {QStringLiteral("电话:"), txtTel1},
                         {QStringLiteral("缴费日期:"), txtBizdate1}}});
  top->setColumnStretch(1, 2);
  root->addLayout(top);

  QWidget* gridPanel = AddGridHolder(root, this);
  DBGrid1 = new TylGridcx(this, GridLayout::ReceiptLines, m_lines, gridPanel);
  DBGrid1->SetReadOnly(true);
  DBGrid1->AddFooterSum(QStringLiteral("Farefund"));
  DBGrid1->AddFooterSum(QStringLiteral("Finefund"));

  auto* sums = new QGridLayout;
  txtFarefund1 = Value(this);
  txtFinefund1 = Value(this);
  txtTotalfund1 = Value(this);
  txtDisfund1 = Value(this);
  txtRetfund1 = Value(this);
  edtPayfund1 = new TylEdit(etNumber, this);
  edtPayfund1->SetTabOnEnter(false);  // Enter there collects
  edtNote1 = new TylEdit(etFree, this);
  edtPaykind1 = new TComboBox(this);
  edtPaykind1->setObjectName(QStringLiteral("edtPaykind1"));
  edtPaykind1->FillPickList(TPickListSet::PayMethod);
  // The method this cashier used last, else the first of the list (cash).
  const QString last = TReceiptBill::LastPaykind(CurrentOperator().LoginId);
  const int lastIndex = edtPaykind1->findText(last);
  // A stored method that is no longer in the pick list falls back to the first entry; an empty
  // list leaves no selection (-1).
  edtPaykind1->setCurrentIndex(lastIndex >= 0 ? lastIndex : (edtPaykind1->count() > 0 ? 0 : -1));
  chkPrintAtOnce1 = new QCheckBox(QStringLiteral("收款后直接打印收据"), this);
  chkPrintAtOnce1->setObjectName(QStringLiteral("chkPrintAtOnce1"));
  chkPrintAtOnce1->setChecked(KeyValues().ReceiptPrintAtOnce());
  TFieldGrid(sums).Rows(
      {{{QStringLiteral("应收费用:"), txtFarefund1},
        {QStringLiteral("滞纳金:"), txtFinefund1},
        {QStringLiteral("应收合计:"), txtTotalfund1}},
       {{QStringLiteral("优惠金额:"), txtDisfund1},
        {QStringLiteral("实收金额:"), edtPayfund1},
        {QStringLiteral("找零:"), txtRetfund1}},
       {{QStringLiteral("收款方式:"), edtPaykind1}, {QStringLiteral("备注:"), edtNote1, 3}}});
  // The checkbox sits on row 3, spanning columns 1 to 3 under the amount fields.
  sums->addWidget(chkPrintAtOnce1, 3, 1, 1, 3);
  cboReceiptForm1 = new QComboBox(this);
  cboReceiptForm1->setObjectName(QStringLiteral("cboReceiptForm1"));
  cboReceiptForm1->addItems({QStringLiteral("收据(半张A4)"), QStringLiteral("241mm三联连续纸")});
  // Index 1 is the continuous-form layout. The choice is written back to the setting on every
  // change, and PrintReceipt reads that setting.
  cboReceiptForm1->setCurrentIndex(KeyValues().ReceiptContinuousForm() ? 1 : 0);
  sums->addWidget(new QLabel(QStringLiteral("收据格式:"), this), 3, 4);
  sums->addWidget(cboReceiptForm1, 3, 5);
  root->addLayout(sums);

  auto* buttons = new QHBoxLayout;
  Button2 = new QPushButton(QStringLiteral("收款"), this);
  Button3 = new QPushButton(QStringLiteral("优惠"), this);
  Button6 = new QPushButton(QStringLiteral("退出"), this);
  buttons->addStretch();
  for (QPushButton* b : {Button2, Button3, Button6}) buttons->addWidget(b);
  root->addLayout(buttons);
  resize(900, 560);

  connect(Button1, &QPushButton::clicked, this, [this] { PickResident(); });
  // Houses and the completion list both depend on the community, so a change refills the houses
  // and then rebuilds the completion.
  connect(edtCommunity1, &TComboBox::Changed, this, [this] {
    edtHouse1->FillHouse(edtCommunity1->CommunityId());
    LoadFinder();
  });
  // Fills the houses lazily on the first drop-down if no community change has filled them yet.
  connect(edtHouse1, &TComboBox::DropDown, this, [this] {
    if (edtHouse1->count() == 0) edtHouse1->FillHouse(edtCommunity1->CommunityId());
  });
  connect(edtHouse1, &TComboBox::Changed, this, [this] { LoadFinder(); });
  // Enter in the room field loads the room and moves on to the amount received; Enter there
  // collects.
  edtRoom1->installEventFilter(this);
  connect(m_completer, qOverload<const QString&>(&QCompleter::activated), this, [this](const QString& text) {
    edtRoom1->setText(text);
    RoomEntered();
  });
  edtPayfund1->installEventFilter(this);
  // Enter belongs to the fields; no button is pressed by it behind their back.
  for (QPushButton* b : {Button1, Button2, Button3, Button6}) b->setAutoDefault(false);
  connect(chkPrintAtOnce1, &QCheckBox::toggled, this, [](bool on) { KeyValues().SetReceiptPrintAtOnce(on); });
  connect(cboReceiptForm1, &QComboBox::currentIndexChanged, this,
          [](int index) { KeyValues().SetReceiptContinuousForm(index == 1); });
  // The button is enabled only when the operator's cap for a total of 100 comes out above zero.
  Button3->setEnabled(CurrentOperator().DiscountCap(100) > 0);
  if (!Button3->isEnabled()) Button3->setToolTip(QStringLiteral("您没有优惠权限"));
  // Builds the first completion list. At this point no house is chosen, so the house id counts as
  // 0.
  LoadFinder();
  connect(Button2, &QPushButton::clicked, this, [this] { Collect(); });
  connect(Button3, &QPushButton::clicked, this, [this] { Discount(); });
  connect(Button6, &QPushButton::clicked, this, &QWidget::close);
  connect(edtPayfund1, &QLineEdit::textChanged, this, [this] { ShowChange(); });
  // A click in the Check column toggles the current line and recomputes the totals. Clicks in
  // other columns, or when no row is current (RecNo below 0), do nothing.
  connect(DBGrid1, &TylGridcx::CellClick, this, [this](const QString& field) {
    if (field.compare(QStringLiteral("Check"), Qt::CaseInsensitive) != 0 || m_lines->RecNo() < 0) return;
    m_lines->SetChecked(m_lines->RecNo(), !m_lines->IsChecked(m_lines->RecNo()));
    ShowTotals();
  });
  // Tab runs from the finder fields to the amount, method and note, then through the buttons.
  setTabOrder(edtCommunity1, edtHouse1);
  setTabOrder(edtHouse1, edtRoom1);
  setTabOrder(edtRoom1, Button1);
  setTabOrder(Button1, edtPayfund1);
  setTabOrder(edtPayfund1, edtPaykind1);
  setTabOrder(edtPaykind1, edtNote1);
  setTabOrder(edtNote1, Button2);
  setTabOrder(Button2, Button3);
  setTabOrder(Button3, Button6);
}

void TReceiptFrm::PickResident() {
  // The picker callback stores the chosen checkin. If the picker closes without a choice, any
  // stays false and the loaded room is left untouched.
  RCheckin picked;
  bool any = false;
  TPickers::Residents(
      QVariant(), QVariant(),
      [&](const RCheckin& c) {
        picked = c;
        any = true;
        return true;
      },
      this);
  if (!any) return;
  // The room text joins community, house, unit and room with no separators.
  LoadRoom(picked.RoomId.toInt(), picked.CommunityName + picked.HouseName + picked.UnitNo + picked.RoomNo,
           picked.Name, picked.Linktel);
  edtPayfund1->setFocus();
}

// Enter and keypad Enter in the room box look up the room, and in the amount box they click the
// collect button. Returning true stops the key there; other keys and widgets fall through to the
// base filter.
bool TReceiptFrm::eventFilter(QObject* watched, QEvent* event) {
  if ((watched == edtRoom1 || watched == edtPayfund1) && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      if (watched == edtRoom1)
        RoomEntered();
      else
        Button2->click();
      return true;
    }
  }
  return TWinFrm::eventFilter(watched, event);
}

void TReceiptFrm::RoomEntered() {
  // The completion popup is hidden so it does not stay over the form after the lookup.
  if (m_completer->popup()) m_completer->popup()->hide();
  // Focus moves to the amount only on success; on failure EnterRoom puts focus back on the room
  // box itself.
  if (EnterRoom()) {
    edtPayfund1->setFocus();
    edtPayfund1->selectAll();
  }
}

void TReceiptFrm::LoadFinder() {
  // A null house id is passed to the finder as 0.
  const int houseId = edtHouse1->HouseId().isNull() ? 0 : edtHouse1->HouseId().toInt();
  m_finder.Load(houseId);
  QStringList texts;
  const QVariant community = edtCommunity1->CommunityId();
  // With no house chosen but a community chosen, rooms of other communities are skipped, while
  // rooms with no community name are kept. With a house chosen, nothing is filtered here.
  for (const TRoomFinder::TRoom& r : m_finder.Rooms()) {
    // Completion offers the rooms of the community chosen, of all communities when none is.
    if (houseId == 0 && !community.isNull() && !r.Community.isEmpty() &&
        r.Community != TRoomFinder::Normalized(edtCommunity1->currentText()))
      continue;
    texts.append(r.Text());
  }
  // The model set in BuildCollect is a QStringListModel, so this cast holds.
  static_cast<QStringListModel*>(m_completer->model())->setStringList(texts);
}

bool TReceiptFrm::EnterRoom() {
  TRoomFinder::TRoom room;
  QString why;
  const QString typed = edtRoom1->text();
  // Blank text returns false without any message.
  if (typed.trimmed().isEmpty()) return false;
  // A text taken from the completion names its room fully.
  bool found = false;
  // An exact match of the normalized text skips Find. Otherwise Find parses the text and fills why
  // when it fails.
  for (const TRoomFinder::TRoom& r : m_finder.Rooms())
    if (r.Text() == TRoomFinder::Normalized(typed)) {
      room = r;
      found = true;
      break;
    }
  if (!found && !m_finder.Find(typed, &room, &why)) {
    // The reason is shown and the text is selected, so the operator can simply retype it.
    ShowInfo(why);
    edtRoom1->setFocus();
    edtRoom1->selectAll();
    return false;
  }
  // The room's latest resident, as the receipt records it.
  TRecordSet rs;
  QString name, tel;
  // The latest resident is the checkin with the highest Id for the room. With no row, name and tel
  // stay empty.
  if (rs.Open(QStringLiteral("select Name, Linktel from checkins where Id=(select max(x.Id) from checkins x "
                             "where x.RoomId=:RoomId)"),
              {MakeParam(QStringLiteral("RoomId"), room.Id)}) > 0) {
    name = rs.Fields(0).AsString();
    tel = rs.Fields(1).AsString();
  }
  LoadRoom(room.Id, room.Text(), name, tel);
  return true;
}

void TReceiptFrm::LoadRoom(int roomId, const QString& roomText, const QString& userName,
                           const QString& userTel) {
  // Each new room resets the discount, tendered amount, change and note, so nothing carries over
  // from the previous household. The date shown is BusinessToday, which Collect parses back as the
  // receipt date.
  m_roomId = roomId;
  txtRoomNo1->setText(roomText);
  txtUser1->setText(userName);
  txtTel1->setText(userTel);
  txtBizdate1->setText(Formats::DateText(BusinessToday()));
  m_discount = QVariant();
  txtDisfund1->clear();
  edtPayfund1->clear();
  txtRetfund1->clear();
  edtNote1->clear();
  Reload();
}

void TReceiptFrm::Reload() {
  TFareQuery q;
  // Where is reset first and then limited to the unpaid lines of m_roomId.
  q.Where()->Reset();
  q.Where()->SetValue(QStringLiteral("RoomId"), m_roomId);
  q.Where()->SetValue(QStringLiteral("IsPaid"), false);
  RReceiptdls lines;
  // A negative Open result leaves the list empty, so the grid is cleared rather than left showing
  // the previous room.
  if (q.Open() >= 0) lines = q.DueLines();
  m_lines->SetRecords(lines);
  ShowTotals();
}

void TReceiptFrm::ShowTotals() {
  double fare = 0, fine = 0;
  // m_total is the rounded sum of the two totals, e.g. 120.004 and 5.0 give 125.00, shown as 125.
  m_lines->Totals(fare, fine);
  m_total = RoundMoney(fare + fine);
  txtFarefund1->setText(Shortest(fare));
  txtFinefund1->setText(Shortest(fine));
  txtTotalfund1->setText(Shortest(m_total));
  // A discount granted for more lines than are now ticked would exceed what is due.
  if (!m_discount.isNull() && !TReceiptBill::DiscountAllowed(m_total, m_discount.toDouble())) SetDiscount({});
  ShowChange();
}

void TReceiptFrm::SetDiscount(const QVariant& discount) {
  m_discount = discount;
  // A null discount shows as blank rather than 0.
  txtDisfund1->setText(OptionalMoney(discount));
  ShowChange();
}

void TReceiptFrm::ShowChange() {
  // The change shows once something is tendered; no discount set counts as none.
  if (edtPayfund1->text().trimmed().isEmpty()) {
    txtRetfund1->clear();
    return;
  }
  // Only a non-empty tendered amount reaches TReceiptBill::Change.
  const double received = edtPayfund1->AsVariant().toDouble();
  // A null discount is passed as 0.0, so Change always gets a number.
  const QVariant discount = m_discount.isNull() ? QVariant(0.0) : m_discount;
  txtRetfund1->setText(OptionalMoney(TReceiptBill::Change(m_total, discount, received)));
}

void TReceiptFrm::Discount() {
  // The limit is the operator's cap for the current m_total, and the dialog checks the entered
  // discount against that limit.
  TDiscountDlg dlg(m_total, CurrentOperator().DiscountCap(m_total), this);
  // Cancelling leaves any earlier discount as it was.
  if (dlg.exec() == QDialog::Accepted) SetDiscount(dlg.Value);
}

void TReceiptFrm::Collect() {
  RReceipt r;
  // With no room loaded (m_roomId 0), the receipt goes to Save with a null RoomId.
  r.RoomId = m_roomId > 0 ? QVariant(m_roomId) : QVariant();
  const QDate day = Formats::ParseDate(txtBizdate1->text());
  // The date is parsed back from the label; an unparsable text saves as a null date.
  r.Bizdate = day.isValid() ? QVariant(QDateTime(day, QTime(0, 0))) : QVariant();
  // An empty tendered box saves as 0, while Disfund stays null when no discount was granted.
  r.Payfund = edtPayfund1->text().trimmed().isEmpty() ? 0.0 : edtPayfund1->AsVariant().toDouble();
  r.Disfund = m_discount;
  r.Billman = CurrentOperator().LoginId;
  r.Notes = edtNote1->text();
  r.Paykind = edtPaykind1->currentText().trimmed();
  // Only the ticked lines are paid by this receipt.
  r.Lines = m_lines->GetCheckedRecords();
  QString msg;
  bool changed = false;
  bool saved = false;
  // Save reports a refusal through msg and changed. An EYlError is caught and its message is shown
  // the same way, so a failed save always leaves the window open with the entry intact.
  try {
    saved = TReceiptBill::Save(r, &msg, &changed);
  } catch (const EYlError& e) {
    msg = e.Message();
  }
  if (saved) {
    m_receipt = r;
    const bool atOnce = chkPrintAtOnce1->isChecked();
    if (atOnce) {
      // Print-at-once skips the question and passes atOnce on to PrintPaper; the id and code come
      // from the record as Save left it.
      PrintReceipt(r.Id, false, this, true);
    } else if (Messages().Ask(QStringLiteral("收款成功, 收据编号 %1.\r\n是否打印收据?").arg(r.Code),
                              IMessageService::TIcon::Question,
                              IMessageService::TButtons::YesNo) == IMessageService::TAnswer::Yes) {
      PrintReceipt(r.Id, false, this);
    }
    // The charges just paid drop out; what is left of the room stays for the next payment.
    m_discount = QVariant();
    txtDisfund1->clear();
    edtPayfund1->clear();
    edtNote1->clear();
    // Reload queries the unpaid lines again, so the lines just paid drop out.
    Reload();
    // Ready for the next household.
    edtRoom1->setFocus();
    edtRoom1->selectAll();
    return;
  }
  Messages().Ask(msg, IMessageService::TIcon::Information, IMessageService::TButtons::Ok);
  // When Save reports changed, the grid is reloaded so the operator sees the lines as they now
  // stand.
  if (changed) Reload();
}

void TReceiptFrm::BuildView() {
  auto* root = new QVBoxLayout(this);
  // CaptionToolBar creates the buttons and stores them through the member pointers given by
  // address.
  root->addWidget(CaptionToolBar(this, {{&ToolButton1, QStringLiteral("审核")},
                                        {&tbDrop1, QStringLiteral("撤单")},
                                        {&ToolButton6, QStringLiteral("上一单")},
                                        {&ToolButton7, QStringLiteral("下一单")},
                                        {&ToolButton3, QStringLiteral("打印")},
                                        {&ToolButton4, QStringLiteral("  退出  ")}}));
  root->addWidget(TitleLabel(this, QStringLiteral("缴费记录单")));
  txtView1 = new QLabel(this);
  txtView1->setTextFormat(Qt::PlainText);
  root->addWidget(txtView1);
  QWidget* gridPanel = AddGridHolder(root, this);
  DBGrid1 = new TylGridcx(this, GridLayout::ReceiptView, m_lines, gridPanel);
  DBGrid1->SetReadOnly(true);
  // View mode has nothing to tick, so the check column is hidden.
  DBGrid1->setColumnHidden(TReceiptdlSet::ColCheck, true);
  DBGrid1->AddFooterSum(QStringLiteral("Farefund"));
  DBGrid1->AddFooterSum(QStringLiteral("Finefund"));
  resize(900, 520);
  connect(ToolButton1, &QToolButton::clicked, this, [this] { ToggleAudit(); });
  connect(tbDrop1, &QToolButton::clicked, this, [this] { Withdraw(); });
  connect(ToolButton6, &QToolButton::clicked, this, [this] { Prior(); });
  connect(ToolButton7, &QToolButton::clicked, this, [this] { Next(); });
  connect(ToolButton3, &QToolButton::clicked, this, [this] { Print(); });
  connect(ToolButton4, &QToolButton::clicked, this, &QWidget::close);
}

void TReceiptFrm::ShowReceipt() {
  const RReceipt& r = m_receipt;
  m_lines->SetRecords(r.Lines);
  // The total is left blank when either part is null, rather than counting that part as 0.
  const QString total = r.Farefund.isNull() || r.Finefund.isNull()
                            ? QString()
                            : Shortest(r.Farefund.toDouble() + r.Finefund.toDouble());
  QStringList text;
  text << QStringLiteral("单据编号: %1").arg(r.Code)
       << QStringLiteral("缴费单位: %1%2%3%4,%5%6")
              .arg(r.CommunityName, r.HouseName, r.UnitNo, r.RoomNo, r.Dwellman, r.Dwelltel)
       << QStringLiteral("缴费日期: %1").arg(Formats::DateText(TDataTable::ToDateTime(r.Bizdate).date()))
       << QStringLiteral("应收费用: %1    滞纳金: %2    应收合计: %3")
              .arg(OptionalMoney(r.Farefund), OptionalMoney(r.Finefund), total)
       << QStringLiteral("优惠金额: %1    实收金额: %2    找零: %3")
              .arg(OptionalMoney(r.Disfund), OptionalMoney(r.Payfund), OptionalMoney(r.Retfund))
       << QStringLiteral("备注: %1").arg(r.Notes)
       << QStringLiteral("制单人: %1    制单时间: %2    审核人: %3    审核时间: %4")
              .arg(r.Billman, DateTimeOf(r.BillTime), r.Checkman, DateTimeOf(r.CheckTime));
  txtView1->setText(text.join(u'\n'));
  // Withdrawal is enabled only while the receipt is unaudited, that is, while CheckTime is null.
  tbDrop1->setEnabled(r.CheckTime.isNull());
}

void TReceiptFrm::ToggleAudit() {
  QString msg;
  // After a successful toggle the receipt is reloaded, so the checker and check time update and
  // the withdraw button is re-evaluated. A failure with an empty message shows nothing.
  if (TReceiptBill::ToggleAudit(m_receipt.Id, &msg)) {
    ShowInfo(QStringLiteral("审核操作成功!"));
    TReceiptBill::Load(m_receipt.Id, m_receipt);
    ShowReceipt();
  } else if (!msg.isEmpty()) {
    Messages().Ask(msg, IMessageService::TIcon::Information, IMessageService::TButtons::Ok);
  }
}

void TReceiptFrm::Withdraw() {
  if (Messages().Ask(QStringLiteral("\r\n确定要删除缴费记录吗?\t"), IMessageService::TIcon::Warning,
                     IMessageService::TButtons::OkCancel) != IMessageService::TAnswer::Ok)
    return;
  QString msg;
  if (TReceiptBill::Delete(m_receipt.Id, &msg)) {
    ShowInfo(QStringLiteral("缴费记录已删除!"));
    // The window closes after a delete, since the receipt it showed no longer exists.
    close();
  } else {
    Messages().Ask(msg, IMessageService::TIcon::Error, IMessageService::TButtons::Ok);
  }
}

void TReceiptFrm::Prior() {
  const int id = TReceiptBill::PriorId(m_receipt.Id);
  // An id of 0 or less means there is no neighbour. The receipt on show stays when loading fails.
  if (id > 0 && TReceiptBill::Load(id, m_receipt)) ShowReceipt();
}

void TReceiptFrm::Next() {
  const int id = TReceiptBill::NextId(m_receipt.Id);
  if (id > 0 && TReceiptBill::Load(id, m_receipt)) ShowReceipt();
}

void TReceiptFrm::Print() {
  // Printing from the view always goes out as a reprint.
  PrintReceipt(m_receipt.Id, true, this);
}

void TReceiptFrm::PrintReceipt(int id, bool reprint, QWidget* parent, bool atOnce) {
  RReceipt r;
  // Loading by id means the paper reflects the stored state; a receipt deleted in the meantime
  // only gets a notice.
  if (!TReceiptBill::Load(id, r)) {
    ShowInfo(QStringLiteral("收款单已经被删除."));
    return;
  }
  Papers::TReceiptPaper paper(r, reprint);
  // The layout follows the stored setting, which the collect window's combo writes on every
  // change.
  const TRepTemplate layout =
      Papers::TReceiptPaper::LayoutOfForm(KeyValues().ReceiptContinuousForm() ? 1 : 0);
  // Reprints go through PrintReport, while first prints go through PrintPaper, which also receives
  // atOnce.
  if (reprint)
    PrintReport({paper.Header(), paper.Lines()}, ReportGroup::Receipt, parent, &layout);
  else
    PrintPaper({paper.Header(), paper.Lines()}, ReportGroup::Receipt, layout, parent, atOnce);
}
