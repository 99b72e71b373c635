#pragma once

#include "bizs/tmeterposhareset.h"
#include "framework/recordhandlers.h"
#include "framework/tafrm.h"
#include "objs/tfareitemset.h"
#include "objs/tmeterset.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QToolButton;
class TComboBox;
class TDBGrid;
class TylComboBox;
class TylDateTimePicker;
class TylEdit;
class Tmall;

// The reading entry form "抄表": the room panel (抄表录入) records room-meter readings one after
// the other, skipping on to the next meter by number; the public panel (公表分摊) records a
// public meter's reading and shares it out among the meter's rooms.
class TPosEditFrm : public TaFrm {
  Q_OBJECT

 public:
  enum class TMode { NewRoom, EditRoom, NewPublic, EditPublic };

  TPosEditFrm(TMode mode, const TSaveHandler<RMeterpos>& save, QWidget* parent = nullptr);

  // New room readings: modal from a list (true when one was saved), else an ordinary window.
  static bool NewRoomReadings(const TSaveHandler<RMeterpos>& save, QWidget* parent, bool modal);
  static bool EditRoomReading(const RMeterpos& r, const TSaveHandler<RMeterpos>& save, QWidget* parent);
  static bool NewPublicReadings(const TSaveHandler<RMeterpos>& save, QWidget* parent, bool modal);
  // editable false: a share is paid; the reading is shown read-only.
  static bool EditPublicReading(const RMeterpos& r, bool editable, const TSaveHandler<RMeterpos>& save,
                                QWidget* parent);
  // The main window's "抄表录入" and "公表分摊" open new-reading windows saving alone.
  static void Register(Tmall& mall);

  // Starts a new reading of the meter: the operator reads it today, payable a month later, from
  // the meter's last position.
  void StartReading(const RMeter& meter);
  void ShowRecord(const RMeterpos& r);
  RMeterpos CollectRecord();
  TMode Mode() const { return m_mode; }
  const RMeterpos& Record() const { return m_record; }

  QStackedWidget* Pages1;
  // Room panel
  QWidget* pnlPrivate1;
  TylComboBox* edtFare1;
  QLineEdit* edtMeter1;
  QToolButton* btnMeter1;
  QLineEdit* edtRoom1;
  TylEdit* edtPrePos1;
  TylEdit* edtThePos1;
  TComboBox* edtReadman1;
  QPushButton* Button5;
  TylDateTimePicker* edtReadTime1;
  TylEdit* edtUsePos1;
  TylEdit* edtPrice1;
  TylEdit* edtFund1;
  TylDateTimePicker* edtPayline1;
  QCheckBox* edtSkip1;
  QPushButton* Button1;
  QPushButton* Button2;
  // Public panel
  QWidget* pnlPub1;
  TylComboBox* edtItem21;
  QLineEdit* edtMeter2;
  QToolButton* btnMeter21;
  TylEdit* edtPrePos2;
  TylEdit* edtThePos2;
  TylEdit* edtUsePos2;
  TylEdit* edtPrice2;
  TylEdit* edtFund2;
  TComboBox* edtReadman2;
  TylDateTimePicker* edtReadTime2;
  QLineEdit* edtShareStyle2;
  TylDateTimePicker* edtPayline2;
  QWidget* pnlShare1;
  TDBGrid* ShareGrid1;
  TMeterposhareSet* Shares;
  QPushButton* btnOk21;
  QPushButton* Button4;

 private:
  bool IsPublic() const { return m_mode == TMode::NewPublic || m_mode == TMode::EditPublic; }
  // A form for new readings: modal (true when one was saved) or an ordinary window freed on close.
  static bool RunNew(TMode mode, const TSaveHandler<RMeterpos>& save, QWidget* parent, bool modal);
  void BuildRoomPanel();
  void BuildPublicPanel();
  void SetEditable(bool editable);
  void PickMeter();
  // The usage, price and amount from the two positions; on the public panel the shares follow.
  void Recalculate();
  // The shares follow the usage and amount boxes as they stand (typed over or recalculated).
  void Allocate();
  void Confirm();
  void ClearPanel();
  int ChosenItem() const;

  TMode m_mode;
  TSaveHandler<RMeterpos> m_save;
  RMeterpos m_record;
  RFareItem m_item;
  bool m_saved = false;
  // While a record is put into the boxes: its stored amounts and shares are shown as they are,
  // nothing is recalculated.
  bool m_showing = false;
};
