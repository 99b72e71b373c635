/*
 * Builds the day-end report window: a date range, a cashier combo and a Find button above three
 * read-only grids in a vertical splitter, fed by the tables of a TDayEndReport that the window
 * owns. Find writes the inputs into the owned TReceiptWhere and reopens the report with it. Print
 * passes the header and four detail tables to the printer, and Export exports the first grid. Open
 * copies a receipt-list filter into that where object, mirrors it into the inputs and runs Find
 * before showing the window.
 */
#include "forms/tdayendfrm.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <utility>

#include "bizs/tdayend.h"
#include "bizs/treceiptset.h"
#include "data/tclock.h"
#include "framework/printreport.h"
#include "framework/screenkeys.h"
#include "framework/tyldatetimepicker.h"
#include "framework/tylgridcx.h"
#include "uis/tcombobox.h"

TDayEndFrm* TDayEndFrm::Open(TReceiptWhere& filter, QWidget* parent) {
  auto* frm = new TDayEndFrm(parent);
  // The list's own conditions; dates and cashier show in the report's fields.
  TReceiptWhere& w = *frm->m_where;
  // Only these six conditions are copied; any other condition in the list's filter does not reach
  // the report.
  for (const char* name : {"Bizdate1", "Bizdate2", "CommunityId", "HouseId", "Roomkey", "Billman"}) {
    const QString n = QString::fromLatin1(name);
    w.SetValue(n, filter.FieldByName(n).Value());
  }
  // A null date in the filter leaves its picker unchecked, which Find turns back into a null
  // condition.
  for (auto [picker, name] :
       {std::pair{frm->edtBizdate1, "Bizdate1"}, std::pair{frm->edtBizdate2, "Bizdate2"}}) {
    const QString n = QString::fromLatin1(name);
    picker->SetChecked(!w.IsNull(n));
    if (!w.IsNull(n)) picker->SetAsDate(w.FieldByName(n).AsDateTime().date());
  }
  frm->edtBillman1->setEditText(w.FieldByName(QStringLiteral("Billman")).AsString());
  // Find rewrites only the dates and the cashier from the inputs, so the community, building and
  // room values copied above stay in effect.
  frm->Find();
  frm->show();
  return frm;
}

TDayEndFrm::TDayEndFrm(QWidget* parent)
    : TWinFrm(parent),
      m_report(std::make_unique<Papers::TDayEndReport>()),
      m_where(std::make_unique<TReceiptWhere>()) {
  setObjectName(QStringLiteral("DayEndFrm"));
  setWindowTitle(QStringLiteral("收款日报"));
  auto* root = new QVBoxLayout(this);
  auto* bar = new QToolBar(this);
  auto tool = [&](const QString& caption) {
    auto* b = new QToolButton(this);
    b->setText(caption);
    bar->addWidget(b);
    return b;
  };
  tbPrint1 = tool(QStringLiteral("打印"));
  tbExport1 = tool(QStringLiteral("导出"));
  tbExport1->setToolTip(QStringLiteral("导出按日期和收款人的汇总"));
  tbClose1 = tool(QStringLiteral("  退出  "));
  root->addWidget(bar);
  auto* grid = new QGridLayout;
  edtBizdate1 = new TylDateTimePicker(this);
  edtBizdate2 = new TylDateTimePicker(this);
  edtBillman1 = new TComboBox(this, true);
  edtBillman1->FillOperators();
  // The combo starts with no cashier selected and empty text, which Find treats as no cashier
  // condition.
  edtBillman1->setCurrentIndex(-1);
  edtBillman1->setEditText(QString());
  edtBizdate1->SetAsDate(BusinessToday());
  edtBizdate2->SetAsDate(BusinessToday());
  grid->addWidget(new QLabel(QStringLiteral("收费日期"), this), 0, 0);
  grid->addWidget(edtBizdate1, 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("截止日期"), this), 0, 2);
  grid->addWidget(edtBizdate2, 0, 3);
  grid->addWidget(new QLabel(QStringLiteral("收款人"), this), 0, 4);
  grid->addWidget(edtBillman1, 0, 5);
  btnFind1 = new QPushButton(QStringLiteral("查找"), this);
  grid->addWidget(btnFind1, 0, 6);
  grid->setColumnStretch(7, 1);
  root->addLayout(grid);

  auto* split = new QSplitter(Qt::Vertical, this);
  // Each panel is a captioned pane in the splitter; the returned inner widget is the parent the
  // grid is placed in.
  auto panel = [&](const QString& caption) {
    auto* w = new QWidget(split);
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(new QLabel(caption, w));
    auto* inner = new QWidget(w);
    inner->setLayout(new QVBoxLayout);
    inner->layout()->setContentsMargins(0, 0, 0, 0);
    l->addWidget(inner, 1);
    return inner;
  };
  // The grids are built over the report's tables, which is why m_report is created in the
  // initializer list before this point.
  DBGrid1 =
      new TylGridcx(this, GridLayout::DayEnd, m_report->Days(), panel(QStringLiteral("按日期和收款人")));
  DBGrid2 = new TylGridcx(this, GridLayout::DayEndMethods, m_report->DayMethods(),
                          panel(QStringLiteral("按收款方式")));
  DBGrid3 = new TylGridcx(this, GridLayout::DeletedReceipts, m_report->Deleted(),
                          panel(QStringLiteral("已删除的收款单(不计入合计)")));
  for (TylGridcx* g : {DBGrid1, DBGrid2, DBGrid3}) g->SetReadOnly(true);
  for (const char* f : {"Receipts", "Farefund", "Finefund", "Disfund", "Received"})
    DBGrid1->AddFooterSum(QString::fromLatin1(f));
  for (const char* f : {"Receipts", "Received"}) DBGrid2->AddFooterSum(QString::fromLatin1(f));
  DBGrid3->AddFooterSum(QStringLiteral("Received"));
  root->addWidget(split, 1);
  resize(900, 640);

  connect(btnFind1, &QPushButton::clicked, this, [this] { Find(); });
  connect(tbPrint1, &QToolButton::clicked, this, [this] { Print(); });
  connect(tbExport1, &QToolButton::clicked, this, [this] { DBGrid1->ExportClick(); });
  connect(tbClose1, &QToolButton::clicked, this, &QWidget::close);
}

TDayEndFrm::~TDayEndFrm() = default;

void TDayEndFrm::Find() {
  TReceiptWhere& w = *m_where;
  // Dates are sent as midnight QDateTime values; an unchecked picker sends a null QVariant for
  // that condition.
  w.SetValue("Bizdate1",
             edtBizdate1->Checked() ? QVariant(QDateTime(edtBizdate1->AsDate(), QTime(0, 0))) : QVariant());
  w.SetValue("Bizdate2",
             edtBizdate2->Checked() ? QVariant(QDateTime(edtBizdate2->AsDate(), QTime(0, 0))) : QVariant());
  // The cashier text is trimmed, so input that is only blanks means no cashier condition.
  const QString cashier = edtBillman1->currentText().trimmed();
  w.SetValue("Billman", cashier.isEmpty() ? QVariant() : QVariant(cashier));
  m_report->Open(w);
}

void TDayEndFrm::Print() {
  TDataTable* h = m_report->Header();
  // Nothing is printed until a Find has opened the header and it holds a row.
  if (!h->Active() || h->IsEmpty()) return;
  // The printer also gets the per-method table, which has no grid of its own on screen.
  PrintPaper({h, m_report->Days(), m_report->DayMethods(), m_report->Methods(), m_report->Deleted()},
             ReportGroup::DayEnd, Papers::TDayEndReport::Layout(), this);
}
