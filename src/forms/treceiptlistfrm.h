#pragma once

#include "framework/twinfrm.h"

class QPushButton;
class QToolButton;
class TComboBox;
class TDayEndFrm;
class TReceiptSet;
class TylDateTimePicker;
class TylEdit;
class TylGridcx;
class Tmall;

// The receipt list ("收款记录"): receipts by date, community, building, room or resident and
// cashier; a receipt opens in the receipt view.
class TReceiptListFrm : public TWinFrm {
  Q_OBJECT

 public:
  explicit TReceiptListFrm(QWidget* parent = nullptr);
  static TReceiptListFrm* Open(QWidget* parent = nullptr);
  static void Register(Tmall& mall);

  TReceiptSet* Receipts() const { return m_set; }
  void Find();
  void Reset();
  void OpenCurrent();
  // Prints the slip of the receipt under the cursor, marked "补打".
  void PrintCurrent();
  // The day-end report of the receipts the fields select (the list is searched first).
  TDayEndFrm* OpenDayEnd();

  TylDateTimePicker* edtBizdate1 = nullptr;
  TylDateTimePicker* edtBizdate2 = nullptr;
  TComboBox* edtCommunity1 = nullptr;
  TComboBox* edtHouse1 = nullptr;
  TylEdit* edtRoomkey1 = nullptr;
  TComboBox* edtBillman1 = nullptr;
  QPushButton* btnFind1 = nullptr;
  QPushButton* btnClear1 = nullptr;
  QToolButton* tbOpen1 = nullptr;
  QToolButton* tbPrint1 = nullptr;      // the selected receipt's slip, as a reprint
  QToolButton* tbPrintList1 = nullptr;  // the list
  QToolButton* tbDayEnd1 = nullptr;     // the day-end report of the same filter
  QToolButton* tbClose1 = nullptr;
  TylGridcx* DBGrid1 = nullptr;

 private:
  TReceiptSet* m_set;
};
