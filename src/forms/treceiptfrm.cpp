#include "forms/treceiptfrm.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "bizs/tfarequery.h"
#include "bizs/treceiptbill.h"
#include "bizs/treceiptdlset.h"
#include "bizs/treceiptset.h"
#include "data/eylerror.h"
#include "data/formats.h"
#include "data/messageservice.h"
#include "data/tclock.h"
#include "data/tmoney.h"
#include "data/toperator.h"
#include "framework/printreport.h"
#include "framework/screenkeys.h"
#include "framework/tmall.h"
#include "framework/tyledit.h"
#include "framework/tylgridcx.h"
#include "uis/tpickers.h"

namespace {

// A number in its shortest form, after rounding to cents ("300", "3.4").
QString Shortest(double v) {
  return QLocale::c().toString(RoundMoney(v), 'g', QLocale::FloatingPointShortest);
}

QString OptionalMoney(const QVariant& v) {
  return v.isNull() || !v.isValid() ? QString() : Shortest(v.toDouble());
}

QString DateTimeOf(const QVariant& v) {
  return v.isNull() ? QString() : Formats::DateTimeText(TDataTable::ToDateTime(v));
}

QLabel* Value(QWidget* parent) {
  auto* l = new QLabel(parent);
  l->setMinimumWidth(110);
  l->setFrameShape(QFrame::StyledPanel);
  return l;
}

// The discount dialog ("优惠"): the total due is also the limit; a discount above it is refused.
class TDiscountDlg : public QDialog {
 public:
  TDiscountDlg(double total, QWidget* parent) : QDialog(parent), m_total(total) {
    setWindowTitle(QStringLiteral("优惠"));
    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("应付金额:"), new QLabel(Shortest(total), this));
    form->addRow(QStringLiteral("优惠权限:"), new QLabel(Shortest(total), this));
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
    const double d = edtDisfund1->text().trimmed().isEmpty() ? 0 : edtDisfund1->AsVariant().toDouble();
    if (!TReceiptBill::DiscountAllowed(m_total, d)) {
      Messages().Ask(TReceiptBill::DiscountRefusal(m_total), IMessageService::TIcon::Warning,
                     IMessageService::TButtons::Ok);
      return;
    }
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
  ShowReceipt();
}

void TReceiptFrm::BuildCollect() {
  auto* root = new QVBoxLayout(this);
  auto* top = new QGridLayout;
  Button1 = new QPushButton(QStringLiteral("..."), this);
  Button1->setFixedWidth(40);
  txtRoomNo1 = Value(this);
  txtUser1 = Value(this);
  txtBizdate1 = Value(this);
  top->addWidget(new QLabel(QStringLiteral("房号/住户"), this), 0, 0);
  top->addWidget(Button1, 0, 1);
  top->addWidget(new QLabel(QStringLiteral("房号:"), this), 0, 2);
  top->addWidget(txtRoomNo1, 0, 3);
  top->addWidget(new QLabel(QStringLiteral("住户:"), this), 0, 4);
  top->addWidget(txtUser1, 0, 5);
  top->addWidget(new QLabel(QStringLiteral("缴费日期:"), this), 0, 6);
  top->addWidget(txtBizdate1, 0, 7);
  root->addLayout(top);

  auto* gridPanel = new QWidget(this);
  gridPanel->setLayout(new QVBoxLayout);
  gridPanel->layout()->setContentsMargins(0, 0, 0, 0);
  root->addWidget(gridPanel, 1);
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
  edtNote1 = new TylEdit(etFree, this);
  const QList<QPair<QString, QWidget*>> cells = {
      {QStringLiteral("应收费用:"), txtFarefund1},  {QStringLiteral("滞纳金:"), txtFinefund1},
      {QStringLiteral("应收合计:"), txtTotalfund1}, {QStringLiteral("优惠金额:"), txtDisfund1},
      {QStringLiteral("实收金额:"), edtPayfund1},   {QStringLiteral("找零:"), txtRetfund1}};
  for (int i = 0; i < cells.size(); ++i) {
    sums->addWidget(new QLabel(cells[i].first, this), i / 3, (i % 3) * 2);
    sums->addWidget(cells[i].second, i / 3, (i % 3) * 2 + 1);
  }
  sums->addWidget(new QLabel(QStringLiteral("备注:"), this), 2, 0);
  sums->addWidget(edtNote1, 2, 1, 1, 5);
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
  connect(Button2, &QPushButton::clicked, this, [this] { Collect(); });
  connect(Button3, &QPushButton::clicked, this, [this] { Discount(); });
  connect(Button6, &QPushButton::clicked, this, &QWidget::close);
  connect(edtPayfund1, &QLineEdit::textChanged, this, [this] { ShowChange(); });
  connect(DBGrid1, &TylGridcx::CellClick, this, [this](const QString& field) {
    if (field.compare(QStringLiteral("Check"), Qt::CaseInsensitive) != 0 || m_lines->RecNo() < 0) return;
    m_lines->SetChecked(m_lines->RecNo(), !m_lines->IsChecked(m_lines->RecNo()));
    ShowTotals();
  });
  setTabOrder(Button1, edtPayfund1);
  setTabOrder(edtPayfund1, edtNote1);
  setTabOrder(edtNote1, Button2);
  setTabOrder(Button2, Button3);
  setTabOrder(Button3, Button6);
}

void TReceiptFrm::PickResident() {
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
  LoadRoom(picked.RoomId.toInt(), picked.CommunityName + picked.HouseName + picked.UnitNo + picked.RoomNo,
           picked.Name + picked.Linktel);
}

void TReceiptFrm::LoadRoom(int roomId, const QString& roomText, const QString& userText) {
  m_roomId = roomId;
  txtRoomNo1->setText(roomText);
  txtUser1->setText(userText);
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
  q.Where()->Reset();
  q.Where()->SetValue(QStringLiteral("RoomId"), m_roomId);
  q.Where()->SetValue(QStringLiteral("IsPaid"), false);
  RReceiptdls lines;
  if (q.Open() >= 0) lines = q.DueLines();
  m_lines->SetRecords(lines);
  ShowTotals();
}

void TReceiptFrm::ShowTotals() {
  double fare = 0, fine = 0;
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
  txtDisfund1->setText(OptionalMoney(discount));
  ShowChange();
}

void TReceiptFrm::ShowChange() {
  const double received = edtPayfund1->text().trimmed().isEmpty() ? 0 : edtPayfund1->AsVariant().toDouble();
  txtRetfund1->setText(OptionalMoney(TReceiptBill::Change(m_total, m_discount, received)));
}

void TReceiptFrm::Discount() {
  TDiscountDlg dlg(m_total, this);
  if (dlg.exec() == QDialog::Accepted) SetDiscount(dlg.Value);
}

void TReceiptFrm::Collect() {
  RReceipt r;
  r.RoomId = m_roomId > 0 ? QVariant(m_roomId) : QVariant();
  const QDate day = Formats::ParseDate(txtBizdate1->text());
  r.Bizdate = day.isValid() ? QVariant(QDateTime(day, QTime(0, 0))) : QVariant();
  r.Payfund = edtPayfund1->text().trimmed().isEmpty() ? 0.0 : edtPayfund1->AsVariant().toDouble();
  r.Disfund = m_discount;
  r.Billman = CurrentOperator().LoginId;
  r.Notes = edtNote1->text();
  r.Lines = m_lines->GetCheckedRecords();
  QString msg;
  bool changed = false;
  bool saved = false;
  try {
    saved = TReceiptBill::Save(r, &msg, &changed);
  } catch (const EYlError& e) {
    msg = e.Message();
  }
  if (saved) {
    ShowInfo(QStringLiteral("操作成功"));
    m_receipt = r;
    // The charges just paid drop out; what is left of the room stays for the next payment.
    m_discount = QVariant();
    txtDisfund1->clear();
    edtPayfund1->clear();
    edtNote1->clear();
    Reload();
    return;
  }
  Messages().Ask(msg, IMessageService::TIcon::Information, IMessageService::TButtons::Ok);
  if (changed) Reload();
}

void TReceiptFrm::BuildView() {
  auto* root = new QVBoxLayout(this);
  auto* bar = new QToolBar(this);
  auto tool = [&](const QString& caption) {
    auto* b = new QToolButton(this);
    b->setText(caption);
    bar->addWidget(b);
    return b;
  };
  ToolButton1 = tool(QStringLiteral("审核"));
  tbDrop1 = tool(QStringLiteral("撤单"));
  ToolButton6 = tool(QStringLiteral("上一单"));
  ToolButton7 = tool(QStringLiteral("下一单"));
  ToolButton3 = tool(QStringLiteral("打印"));
  ToolButton4 = tool(QStringLiteral("  退出  "));
  root->addWidget(bar);
  auto* title = new QLabel(QStringLiteral("缴费记录单"), this);
  QFont f = title->font();
  f.setPointSize(f.pointSize() + 6);
  f.setBold(true);
  title->setFont(f);
  title->setAlignment(Qt::AlignCenter);
  root->addWidget(title);
  txtView1 = new QLabel(this);
  txtView1->setTextFormat(Qt::PlainText);
  root->addWidget(txtView1);
  auto* gridPanel = new QWidget(this);
  gridPanel->setLayout(new QVBoxLayout);
  gridPanel->layout()->setContentsMargins(0, 0, 0, 0);
  root->addWidget(gridPanel, 1);
  DBGrid1 = new TylGridcx(this, GridLayout::ReceiptView, m_lines, gridPanel);
  DBGrid1->SetReadOnly(true);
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
  tbDrop1->setEnabled(r.CheckTime.isNull());
}

void TReceiptFrm::ToggleAudit() {
  QString msg;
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
    close();
  } else {
    Messages().Ask(msg, IMessageService::TIcon::Error, IMessageService::TButtons::Ok);
  }
}

void TReceiptFrm::Prior() {
  const int id = TReceiptBill::PriorId(m_receipt.Id);
  if (id > 0 && TReceiptBill::Load(id, m_receipt)) ShowReceipt();
}

void TReceiptFrm::Next() {
  const int id = TReceiptBill::NextId(m_receipt.Id);
  if (id > 0 && TReceiptBill::Load(id, m_receipt)) ShowReceipt();
}

void TReceiptFrm::Print() {
  TReceiptSet set;
  set.Where()->SetValue(QStringLiteral("Id"), m_receipt.Id);
  if (set.Open() < 0) return;
  PrintReport({&set, m_lines}, ReportGroup::Receipt, this);
}
