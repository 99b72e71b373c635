#pragma once

#include <memory>

#include "framework/twinfrm.h"

class QPushButton;
class QToolButton;
class TComboBox;
class TReceiptWhere;
class TylDateTimePicker;
class TylEdit;
class TylGridcx;

namespace Papers {
class TDayEndReport;
}

// The day-end report on screen ("收款日报"): receipts per day and cashier of a date range, the
// amounts received by payment method and the receipts deleted, with printing (its own layout)
// and export. Opened from the receipt list with the list's filter, so the totals are the list's.
class TDayEndFrm : public TWinFrm {
  Q_OBJECT

 public:
  explicit TDayEndFrm(QWidget* parent = nullptr);
  ~TDayEndFrm() override;
  // Opens the report on the filter of the receipt list (dates, cashier, community, building, room).
  static TDayEndFrm* Open(TReceiptWhere& filter, QWidget* parent = nullptr);

  Papers::TDayEndReport* Report() const { return m_report.get(); }
  void Find();
  void Print();

  TylDateTimePicker* edtBizdate1 = nullptr;
  TylDateTimePicker* edtBizdate2 = nullptr;
  TComboBox* edtBillman1 = nullptr;
  QPushButton* btnFind1 = nullptr;
  QToolButton* tbPrint1 = nullptr;
  QToolButton* tbExport1 = nullptr;
  QToolButton* tbClose1 = nullptr;
  TylGridcx* DBGrid1 = nullptr;  // per day and cashier
  TylGridcx* DBGrid2 = nullptr;  // per day, cashier and payment method
  TylGridcx* DBGrid3 = nullptr;  // deleted receipts

 private:
  std::unique_ptr<Papers::TDayEndReport> m_report;
  std::unique_ptr<TReceiptWhere> m_where;
};
