#pragma once

#include <QVariant>

#include "bizs/rreceipt.h"
#include "framework/twinfrm.h"
#include "objs/troomfinder.h"

class QCheckBox;
class QComboBox;
class QCompleter;
class QLabel;
class QPushButton;
class TComboBox;
class QToolButton;
class TFareQuery;
class TReceiptdlSet;
class TylEdit;
class TylGridcx;
class Tmall;

// Receipts on screen. As the collection screen ("收费") the cashier picks a resident, sees the
// room's unpaid charges ticked, may untick lines, grant a discount and type the amount received;
// "收款" stores the receipt. As the receipt view ("缴费单") it shows one stored receipt with
// audit, withdrawal, prior/next and print.
class TReceiptFrm : public TWinFrm {
  Q_OBJECT

 public:
  enum class TMode { Collect, View };

  // The collection screen.
  explicit TReceiptFrm(QWidget* parent = nullptr);
  // The receipt view over a loaded receipt.
  TReceiptFrm(const RReceipt& receipt, QWidget* parent);

  static TReceiptFrm* OpenCollect(QWidget* parent = nullptr);
  // Loads the receipt and opens the view; nothing when it is not found.
  static TReceiptFrm* OpenReceiptFor(int id, QWidget* parent = nullptr);
  static void Register(Tmall& mall);

  TMode Mode() const { return m_mode; }
  // Collection: the room whose charges are shown (a picked resident's room).
  void LoadRoom(int roomId, const QString& roomText, const QString& userName, const QString& userTel = {});
  // Collection: the room typed into the room field; false (after a message) when the text names
  // no room or several.
  bool EnterRoom();
  void SetDiscount(const QVariant& discount);
  const RReceipt& Receipt() const { return m_receipt; }
  TReceiptdlSet* Lines() const { return m_lines; }

  // Collection controls
  QPushButton* Button1 = nullptr;        // "..." resident picker
  QPushButton* Button2 = nullptr;        // "收款"
  QPushButton* Button3 = nullptr;        // "优惠"
  QPushButton* Button6 = nullptr;        // "退出"
  TComboBox* edtCommunity1 = nullptr;    // narrows the room field to a community
  TComboBox* edtHouse1 = nullptr;        // ... and to a building
  TylEdit* edtRoom1 = nullptr;           // the room as typed, with completion
  TComboBox* edtPaykind1 = nullptr;      // "收款方式"
  QCheckBox* chkPrintAtOnce1 = nullptr;  // "收款后直接打印收据"
  QComboBox* cboReceiptForm1 = nullptr;  // the receipt form: the slip or the 241 mm continuous form
  QLabel* txtRoomNo1 = nullptr;
  QLabel* txtUser1 = nullptr;
  QLabel* txtTel1 = nullptr;
  QLabel* txtBizdate1 = nullptr;
  QLabel* txtFarefund1 = nullptr;
  QLabel* txtFinefund1 = nullptr;
  QLabel* txtTotalfund1 = nullptr;
  QLabel* txtDisfund1 = nullptr;
  QLabel* txtRetfund1 = nullptr;
  TylEdit* edtPayfund1 = nullptr;
  TylEdit* edtNote1 = nullptr;
  // View controls
  QToolButton* ToolButton1 = nullptr;  // "审核"
  QToolButton* tbDrop1 = nullptr;      // "撤单"
  QToolButton* ToolButton6 = nullptr;  // "上一单"
  QToolButton* ToolButton7 = nullptr;  // "下一单"
  QToolButton* ToolButton3 = nullptr;  // "打印"
  QToolButton* ToolButton4 = nullptr;  // "  退出  "
  QLabel* txtView1 = nullptr;          // the receipt's texts
  TylGridcx* DBGrid1 = nullptr;

  void PickResident();
  void Collect();
  void Discount();
  void ToggleAudit();
  void Withdraw();
  void Prior();
  void Next();
  void Print();
  // Prints the receipt slip of a stored receipt: at the counter as the original, elsewhere as a
  // reprint ("补打"); atOnce sends it to the printer without preview.
  static void PrintReceipt(int id, bool reprint, QWidget* parent, bool atOnce = false);

 protected:
  // Enter in the room field (also while the completion list is open) loads the room; Enter in
  // the amount received collects.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void RoomEntered();
  void BuildCollect();
  void BuildView();
  void ShowTotals();
  void ShowChange();
  void ShowReceipt();
  void Reload();
  void LoadFinder();

  TMode m_mode;
  TReceiptdlSet* m_lines;
  RReceipt m_receipt;
  int m_roomId = 0;
  double m_total = 0;
  QVariant m_discount;
  TRoomFinder m_finder;
  QCompleter* m_completer = nullptr;
};
