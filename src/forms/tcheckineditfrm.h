#pragma once

#include "forms/troomlinedlgfrm.h"
#include "objs/tcheckinset.h"

class QToolButton;
class TComboBox;

// The resident dialog "住户": the room it belongs to, read only, and the resident's inputs.
class TCheckinEditFrm : public TRoomLineDlgFrm<RCheckin, TCheckinEditFrm> {
  Q_OBJECT

 public:
  explicit TCheckinEditFrm(QWidget* parent = nullptr);

  TylDateTimePicker* edtIndate1;
  TComboBox* edtInkind1;
  QToolButton* btnInkind1;
  TylEdit* edtName1;
  TylEdit* edtLinktel1;
  TylEdit* edtMobile1;
  TylEdit* edtIdCode1;
  TylEdit* edtBankCode1;
  TylEdit* edtBankName1;
  TylMemo* edtMemos1;
};
