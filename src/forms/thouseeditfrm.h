#pragma once

#include "framework/trecorddlgfrm.h"
#include "objs/thouseset.h"

class QToolButton;
class TComboBox;

// The building dialog "楼宇". Units and Floors are null when their inputs are empty.
class THouseEditFrm : public TRecordDlgFrm<RHouse, THouseEditFrm> {
  Q_OBJECT

 public:
  explicit THouseEditFrm(QWidget* parent = nullptr);

  TComboBox* edtCommunity1;
  QToolButton* btnCommunity1;
  TylEdit* edtName1;
  TylEdit* edtUnits1;
  TylEdit* edtFloors1;
  TComboBox* edtConstructype1;
  QToolButton* btnConstructype1;
  TylEdit* edtNotes1;
};
