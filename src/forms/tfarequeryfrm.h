#pragma once

#include "framework/twinfrm.h"

class QFrame;
class QPushButton;
class QToolButton;
class QWidget;
class TComboBox;
class TFareQuery;
class TylDateTimePicker;
class TylEdit;
class TylComboBox;
class TylGridcx;
class Tmall;

// The dues query on screen. As the fee query ("费用查询") it filters every charge, with an
// advanced part for usage, amount and payment date; as the payment notice ("缴费通知") it lists
// unpaid charges only.
class TFareQueryFrm : public TWinFrm {
  Q_OBJECT

 public:
  enum class TMode { Query, Notice };

  explicit TFareQueryFrm(TMode mode, QWidget* parent = nullptr);
  static TFareQueryFrm* Open(TMode mode, QWidget* parent = nullptr);
  static void Register(Tmall& mall);

  TMode Mode() const { return m_mode; }
  TFareQuery* Query() const { return m_query; }
  bool AdvancedShown() const;

  void Find();
  void Reset();
  void ToggleMore();
  void Print();
  // The rooms that get a payment notice: the room of the current row, or every room of the rows
  // listed, each once, in the order listed.
  QList<int> NoticeRooms(bool all);
  // Prints the payment notices (one page per room) of those rooms, dated and due as chosen.
  void PrintNotices(bool all);

  // Fee query
  TComboBox* edtCommunity1 = nullptr;
  TComboBox* edtHouse1 = nullptr;
  TylComboBox* edtItem1 = nullptr;
  TylEdit* edtRoomkey1 = nullptr;
  TComboBox* edtPaid1 = nullptr;
  TylDateTimePicker* edtPayline12 = nullptr;
  TylEdit* edtUsepos1 = nullptr;
  TylEdit* edtUsepos2 = nullptr;
  TylEdit* edtFund1 = nullptr;
  TylEdit* edtFund2 = nullptr;
  TylDateTimePicker* edtPaydate1 = nullptr;
  TylDateTimePicker* edtPaydate2 = nullptr;
  QPushButton* btnMore1 = nullptr;
  QWidget* pnlAdvanced1 = nullptr;
  // Payment notice
  TylDateTimePicker* edtPayline2 = nullptr;
  TylComboBox* edtFareItems1 = nullptr;
  TylDateTimePicker* edtBizdate1 = nullptr;
  TylDateTimePicker* edtBizdate2 = nullptr;
  TComboBox* edtCommunity21 = nullptr;
  TComboBox* edtHouse21 = nullptr;
  TylEdit* edtRoomDwell21 = nullptr;
  TylDateTimePicker* edtNoticeDate1 = nullptr;  // the notice's day: late fees are computed to it
  TylDateTimePicker* edtDueBy1 = nullptr;       // the date to pay by printed on the notice
  QToolButton* tbNotice1 = nullptr;             // the notice of the current row's room
  QToolButton* tbNoticeAll1 = nullptr;          // the notices of every room listed

  QPushButton* btnFind1 = nullptr;
  QPushButton* btnClear1 = nullptr;
  QToolButton* tbPrint1 = nullptr;
  QToolButton* tbExport1 = nullptr;
  QToolButton* tbClose1 = nullptr;
  TylGridcx* DBGrid1 = nullptr;

 private:
  void BuildQuery(QWidget* panel);
  void BuildNotice(QWidget* panel);

  TMode m_mode;
  TFareQuery* m_query;
};
