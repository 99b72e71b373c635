/*
 * Builds the fee item dialog and its two tier dialogs. The item dialog pairs each input with an
 * RFareItem field through Bind, giving a writer that fills the input from the record and a reader
 * that stores it back. The tiers have no input of their own and live in m_prices. "设定区间" opens the
 * tier list over m_prices; only the list's OkQuery calls back to replace them. The tier list loads
 * the tiers into a TFarePriceSet, changes rows through the one-tier dialog, and hands every row to
 * its handler on OkQuery.
 */
#include "forms/tfareitemeditfrm.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "framework/commandguard.h"
#include "framework/screenkeys.h"
#include "framework/tlayoutkit.h"
#include "framework/tyltoolbar.h"
#include "objs/tfarepriceset.h"
#include "uis/tcombobox.h"
#include "uis/tdbgridcx.h"

TFareitemEditFrm::TFareitemEditFrm(QWidget* parent) : TRecordDlgFrm(parent) {
  setObjectName(QStringLiteral("FareitemEditFrm"));
  setWindowTitle(QStringLiteral("费用项目"));
  QWidget* body = Body();
  auto* form = new QFormLayout(body);

  edtName1 = TextInput(body, QStringLiteral("edtName1"), 50);
  edtName1->setMinimumWidth(260);
  edtKind1 = new TComboBox(body);
  edtKind1->setObjectName(QStringLiteral("edtKind1"));
  txtFarekindNote1 = InfoLabel(body, QStringLiteral("txtFarekindNote1"));
  txtFarekindNote1->setWordWrap(true);
  txtFarekindNote1->setStyleSheet(QStringLiteral("color: #555;"));
  edtPrice1 = TextInput(body, QStringLiteral("edtPrice1"), 0, etNumber);
  btnMultiPrice1 = new QPushButton(QStringLiteral("设定区间"), body);
  btnMultiPrice1->setObjectName(QStringLiteral("btnMultiPrice1"));
  edtPeriod1 = new TComboBox(body);
  edtPeriod1->setObjectName(QStringLiteral("edtPeriod1"));
  edtFineRate1 = TextInput(body, QStringLiteral("edtFineRate1"), 0, etNumber);
  lblFineRateHint1 = InfoLabel(body, QStringLiteral("lblFineRateHint1"));
  lblFineRateHint1->setText(QStringLiteral("(每天的百分数, 如0.05即每天0.05%, 0为不收取滞纳金)"));
  edtNotes1 = TextInput(body, QStringLiteral("edtNotes1"), 50);

  auto* priceRow = new QHBoxLayout;
  priceRow->addWidget(edtPrice1, 1);
  priceRow->addWidget(btnMultiPrice1);
  auto* rateRow = new QHBoxLayout;
  rateRow->addWidget(edtFineRate1, 1);
  rateRow->addWidget(lblFineRateHint1);
  form->addRow(QStringLiteral("费用名称"), edtName1);
  form->addRow(QStringLiteral("收费方式"), edtKind1);
  form->addRow(QString(), txtFarekindNote1);
  form->addRow(QStringLiteral("单位价格"), priceRow);
  form->addRow(QStringLiteral("收费周期"), edtPeriod1);
  form->addRow(QStringLiteral("日比例(%)"), rateRow);
  form->addRow(QStringLiteral("备注"), edtNotes1);

  // Price and rate are written as numbers (0 shows empty) and read back nullable (empty is null).
  const auto number = [this](TylEdit* edit, QVariant RFareItem::*member) {
    // Member points at a QVariant field of RFareItem, so one helper serves any such field.
    // SetAsDouble turns a null into 0, while AsVariant reads the text back as a nullable value.
    Bind([edit, member](const RFareItem& r) { edit->SetAsDouble((r.*member).toDouble()); },
         [edit, member](RFareItem& r) { r.*member = edit->AsVariant(); });
  };
  Bind(edtName1, &RFareItem::Name);
  // The method is shown by its key. On save, both the key and the name come from the selected
  // method, so the stored name always matches the stored key.
  Bind([this](const RFareItem& r) { edtKind1->SelectFarekindId(r.KindId); },
       [this](RFareItem& r) {
         const RFarekind k = edtKind1->Farekind();
         r.KindId = k.Id;
         r.KindName = k.Name;
       });
  number(edtPrice1, &RFareItem::Price);
  // A cycle of 1 to 12 months is shown; with none chosen the stored cycle is kept, and the save
  // refuses a cycle below one month.
  Bind([this](const RFareItem& r) { edtPeriod1->SetMonth(r.Periods); },
       [this](RFareItem& r) {
         if (edtPeriod1->Month() > 0) r.Periods = edtPeriod1->Month();
       });
  // The rate is stored as a fraction and shown and typed as the percentage its caption names.
  Bind([this](const RFareItem& r) { edtFineRate1->SetAsDouble(FineRatePercent(r.FineRate.toDouble())); },
       [this](RFareItem& r) {
         const QVariant typed = edtFineRate1->AsVariant();
         // An empty input stays null instead of becoming 0, so "no rate" and "rate 0" are stored
         // differently. Only a typed number goes through FineRateFraction.
         r.FineRate = typed.isNull() ? typed : QVariant(FineRateFraction(typed.toDouble()));
       });
  Bind(edtNotes1, &RFareItem::Notes);
  // The tiers pass through m_prices untouched from load to save, unless EditPrices replaces them
  // in between.
  Bind([this](const RFareItem& r) { m_prices = r.Prices; }, [this](RFareItem& r) { r.Prices = m_prices; });

  // Both lists are filled before the currentIndexChanged connection. Filling therefore does not
  // run KindChanged; the explicit call below does that once for the method finally shown.
  edtKind1->FillFarekind();
  edtPeriod1->FillMonths();
  connect(edtKind1, &QComboBox::currentIndexChanged, this, [this] { KindChanged(); });
  connect(btnMultiPrice1, &QPushButton::clicked, this, Guarded([this] { EditPrices(); }));
  KindChanged();
  setTabOrder(edtName1, edtKind1);
  setTabOrder(edtKind1, edtPrice1);
  setTabOrder(edtPrice1, btnMultiPrice1);
  setTabOrder(btnMultiPrice1, edtPeriod1);
  setTabOrder(edtPeriod1, edtFineRate1);
  setTabOrder(edtFineRate1, edtNotes1);
  edtName1->setFocus();
}

void TFareitemEditFrm::KindChanged() {
  const RFarekind k = edtKind1->Farekind();
  txtFarekindNote1->setText(k.Notes);
  // The tier button is enabled only when the method has MultiPrice. m_prices is never cleared
  // here, so switching to a single-price method and back keeps the tiers.
  btnMultiPrice1->setEnabled(k.MultiPrice);
}

void TFareitemEditFrm::EditPrices() {
  // The callback replaces m_prices only when the tier list confirms. A cancelled list leaves the
  // tiers as they were, and the return value of Execute is not used.
  TFarePriceListFrm::Execute(
      m_prices, [this](const RFarePrices& prices) { m_prices = prices; }, this);
}

// ---- tier list -----------------------------------------------------------------------------

TFarePriceListFrm::TFarePriceListFrm(QWidget* parent) : TADlgFrm(parent) {
  setObjectName(QStringLiteral("FarePriceListFrm"));
  setWindowTitle(QStringLiteral("阶梯价格"));
  QWidget* body = Body();
  auto* layout = new QVBoxLayout(body);
  layout->setContentsMargins(0, 0, 0, 0);
  ToolBar1 = new TylToolBar(body);
  ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
  layout->addWidget(ToolBar1);
  auto* gridPanel = new QWidget(body);
  gridPanel->setMinimumSize(420, 220);
  layout->addWidget(gridPanel, 1);
  Prices1 = new TFarePriceSet(this);
  DBGrid1 = new TDBGridcx(this, GridLayout::FarePrices, Prices1, gridPanel);
  DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
  actAdd1 = ToolBar1->AddButton(QStringLiteral("actAdd1"), QStringLiteral("添加"), QStringLiteral("add"),
                                [this] { AddPrice(); });
  actEdit1 = ToolBar1->AddButton(QStringLiteral("actEdit1"), QStringLiteral("修改"), QStringLiteral("edit"),
                                 [this] { EditPrice(); });
  actDelete1 = ToolBar1->AddButton(QStringLiteral("actDelete1"), QStringLiteral(" 删除 "),
                                   QStringLiteral("delete"), [this] { DeletePrice(); });
  // A double click triggers the same action as "修改", so both paths run EditPrice.
  connect(DBGrid1, &TylCustomGrid::DblClick, this, [this] { actEdit1->trigger(); });
}

bool TFarePriceListFrm::Execute(const RFarePrices& prices,
                                const std::function<void(const RFarePrices&)>& handler, QWidget* parent) {
  // The dialog lives on the stack for the length of exec. The handler and the rows are set before
  // exec, so OkQuery can read the rows and reach the handler.
  TFarePriceListFrm frm(parent);
  frm.SetHandler(handler);
  frm.Prices1->SetAsDatas(prices);
  return frm.exec() == QDialog::Accepted;
}

void TFarePriceListFrm::AddPrice() {
  RFarePrice p;
  // A new tier starts with both bounds and its price at 0; the tier dialog's number inputs show
  // these as empty.
  p.PosA = 0.0;
  p.PosB = 0.0;
  p.Price = 0.0;
  TFarePriceEditFrm::Execute(
      p,
      [this](RFarePrice& tier) {
        // The row is appended only from the tier dialog's confirmation callback, so cancelling
        // that dialog adds nothing.
        Prices1->AppendData(tier);
        return true;
      },
      this);
}

void TFarePriceListFrm::EditPrice() {
  // With no rows there is no current tier to open.
  if (Prices1->IsEmpty()) return;
  TFarePriceEditFrm::Execute(
      Prices1->AsData(),
      [this](RFarePrice& tier) {
        // Overwrites the current row in place; the grid order of the rows is unchanged.
        Prices1->SetAsData(tier);
        return true;
      },
      this);
}

void TFarePriceListFrm::DeletePrice() {
  // Removes the current row with no confirmation. The item only sees the removal if the list's
  // "确定" follows.
  if (!Prices1->IsEmpty()) Prices1->Delete();
}

bool TFarePriceListFrm::OkQuery() {
  // Passes all rows in grid order. With no handler set, the rows are simply not passed on.
  if (m_handler) m_handler(Prices1->AsDatas());
  return true;
}

// ---- one tier ------------------------------------------------------------------------------

TFarePriceEditFrm::TFarePriceEditFrm(QWidget* parent) : TRecordDlgFrm(parent) {
  setObjectName(QStringLiteral("FarePriceEditFrm"));
  setWindowTitle(QStringLiteral("阶梯价格区间"));
  QWidget* body = Body();
  auto* form = new QFormLayout(body);
  edtPosA1 = TextInput(body, QStringLiteral("edtPosA1"), 0, etNumber);
  edtPosA1->setMinimumWidth(160);
  edtPosB1 = TextInput(body, QStringLiteral("edtPosB1"), 0, etNumber);
  edtPosPrice1 = TextInput(body, QStringLiteral("edtPosPrice1"), 0, etNumber);
  form->addRow(QStringLiteral("使用量左区间"), edtPosA1);
  form->addRow(QStringLiteral("使用量右区间"), edtPosB1);
  form->addRow(QStringLiteral("区间单价"), edtPosPrice1);
  // Written and read as numbers: 0 shows empty, empty reads 0; a text that is not a number
  // raises the input's error and the dialog stays open.
  const auto number = [this](TylEdit* edit, QVariant RFarePrice::*member) {
    // Unlike the item's price, the value is read back with AsDouble rather than AsVariant, so an
    // empty bound or price is stored as 0, never as null.
    Bind([edit, member](const RFarePrice& r) { edit->SetAsDouble((r.*member).toDouble()); },
         [edit, member](RFarePrice& r) { r.*member = edit->AsDouble(); });
  };
  number(edtPosA1, &RFarePrice::PosA);
  number(edtPosB1, &RFarePrice::PosB);
  number(edtPosPrice1, &RFarePrice::Price);
  edtPosA1->setFocus();
}
