#pragma once

#include <QLabel>

#include "framework/trecorddlgfrm.h"
#include "objs/tfareitemset.h"

class QPushButton;
class QToolButton;
class TComboBox;
class TDBGridcx;
class TFarePriceSet;
class TylToolBar;

// The fee item dialog "费用项目" in its three modes: the item (this class), the item's tier list
// (TFarePriceListFrm) and one tier (TFarePriceEditFrm). Nothing reaches the database before the
// item's "确定"; the tier list works on a copy of the tiers and hands it back only on its "确定".
class TFareitemEditFrm : public TRecordDlgFrm<RFareItem, TFareitemEditFrm> {
  Q_OBJECT

 public:
  explicit TFareitemEditFrm(QWidget* parent = nullptr);

  TylEdit* edtName1;
  TComboBox* edtKind1;
  QLabel* txtFarekindNote1;
  TylEdit* edtPrice1;
  QPushButton* btnMultiPrice1;
  TComboBox* edtPeriod1;
  TylEdit* edtFineRate1;
  QLabel* lblFineRateHint1;
  TylEdit* edtNotes1;

  // The tiers the item will be saved with: as opened, or as last confirmed in the tier list.
  const RFarePrices& Prices() const { return m_prices; }
  // Opens the tier list over the current tiers ("设定区间").
  void EditPrices();

 private:
  // Shows the chosen method's note and offers the tier list only for a method with tiers.
  void KindChanged();

  RFarePrices m_prices;
};

// The tier list of a fee item: the tiers in a grid, added, changed and removed in place. "确定"
// hands the rows, in order, to the handler.
class TFarePriceListFrm : public TADlgFrm {
  Q_OBJECT

 public:
  explicit TFarePriceListFrm(QWidget* parent = nullptr);

  static bool Execute(const RFarePrices& prices, const std::function<void(const RFarePrices&)>& handler,
                      QWidget* parent = nullptr);

  TylToolBar* ToolBar1;
  QAction* actAdd1;
  QAction* actEdit1;
  QAction* actDelete1;
  TDBGridcx* DBGrid1;
  TFarePriceSet* Prices1;

  void SetHandler(const std::function<void(const RFarePrices&)>& handler) { m_handler = handler; }
  // "添加": a new tier (bounds and price 0) appended as a new row when confirmed.
  void AddPrice();
  // "修改": the current row's tier, replaced when confirmed.
  void EditPrice();
  // " 删除 ": removes the current row at once.
  void DeletePrice();

 protected:
  bool OkQuery() override;

 private:
  std::function<void(const RFarePrices&)> m_handler;
};

// One tier: its usage bounds and price; empty inputs read as 0.
class TFarePriceEditFrm : public TRecordDlgFrm<RFarePrice, TFarePriceEditFrm> {
  Q_OBJECT

 public:
  explicit TFarePriceEditFrm(QWidget* parent = nullptr);

  TylEdit* edtPosA1;
  TylEdit* edtPosB1;
  TylEdit* edtPosPrice1;
};
