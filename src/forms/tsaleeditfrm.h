#pragma once

#include "forms/troomlinedlgfrm.h"
#include "objs/tsaleset.h"

class QToolButton;
class TComboBox;

// The owner dialog "业主": the room it belongs to, read only, and the owner's inputs.
class TSaleEditFrm : public TRoomLineDlgFrm<RSale, TSaleEditFrm> {
  Q_OBJECT

 public:
  explicit TSaleEditFrm(QWidget* parent = nullptr);

  TylEdit* edtContNo1;
  TylEdit* edtContFund1;
  TylDateTimePicker* edtContDate1;
  TComboBox* edtPaykind1;
  QToolButton* btnPaykind1;
  TylEdit* edtOwnerName1;
  TylEdit* edtOwnerTel1;
  TylEdit* edtOwnerMobile1;
  TylEdit* edtIdCode1;
  TylMemo* edtMemos1;
};
