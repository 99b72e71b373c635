#pragma once

#include "bizs/rfare.h"
#include "framework/twinfrm.h"

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;
class TBillGrid;
class TFareBill;
class Tmall;
class TylToolBar;

// The bill screen (物业费): generates a bill for a community, a building or every room, lets the
// operator adjust its lines, and saves, audits, deletes, browses and prints bills.
class TFareBillFrm : public TWinFrm {
  Q_OBJECT

 public:
  // The states of the bill shown.
  enum TState { New = 0, Modified = 1, Audited = 2, Empty = 3, Saved = 4 };

  explicit TFareBillFrm(QWidget* parent = nullptr);
  static void Register(Tmall& mall);
  static TFareBillFrm* Open(QWidget* parent = nullptr);

  TState State() const { return m_state; }
  TFareBill* Bill() const { return m_bill; }

  // The commands, as the buttons run them.
  void NewClick();
  // Generates from a header (the generation dialog's result).
  void GenerateFrom(const RFare& header);
  bool SaveClick();
  void CancelClick();
  void DropClick();
  void CheckClick();
  void FindClick();
  void PriorClick();
  void NextClick();
  void PrintClick();
  void AddLineClick();
  void DeleteLineClick();

  TylToolBar* ToolBar1;
  QAction* tbNew1;
  QAction* tbDrop1;
  QAction* tbCheck1;
  QAction* tbFind1;
  QAction* tbPrior1;
  QAction* tbNext1;
  QAction* tbPrint1;
  QAction* tbSave1;
  QAction* tbCancel1;
  QAction* ToolButton6;
  QPushButton* btnAddline1;
  QPushButton* btnDeline1;
  TBillGrid* DBGrid1;
  QLabel* lblTitle1;
  QLineEdit* edtTitle1;  // the bill's title, editable while the bill may be changed
  QLabel* lblHouse1;
  QLabel* lblFare1;
  QLabel* lblKind1;
  QLabel* lblPeriods1;
  QLabel* lblBillman1;
  QLabel* lblBillTime1;
  QLabel* lblCheckman1;
  QLabel* lblCheckTime1;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void SetState(TState state);
  // State 4 or 2 from the bill shown.
  void StoredState();
  void ShowMaster();
  bool LoadBill(int id);
  void LinesChanged();
  void Error(const QString& text);

  TFareBill* m_bill;
  TState m_state = Empty;
  int m_remembered = 0;  // the bill shown before a generation, shown again on cancel
  bool m_quiet = false;  // lines are being put in by the program, not changed by the user
};
