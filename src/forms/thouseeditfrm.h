#pragma once

#include "app/tadlgfrm.h"
#include "objs/thouseset.h"
#include "uis/iviewlist.h"

class QToolButton;
class TComboBox;
class TylEdit;

// The building dialog "楼宇": gets a record, hands the edited copy to the save handler and closes
// with OK only when the handler stored it.
class THouseEditFrm : public TADlgFrm {
  Q_OBJECT

 public:
  explicit THouseEditFrm(QWidget* parent = nullptr);

  static bool Execute(const RHouse& record, const TSaveHandler<RHouse>& save, QWidget* parent = nullptr);

  void SetSaveHandler(const TSaveHandler<RHouse>& save) { m_save = save; }
  void Load(const RHouse& r);
  // The record the inputs describe; Units and Floors are null when empty. Raises EYlError for a
  // number the inputs cannot read.
  RHouse Record() const;

  TComboBox* edtCommunity1;
  QToolButton* btnCommunity1;
  TylEdit* edtName1;
  TylEdit* edtUnits1;
  TylEdit* edtFloors1;
  TComboBox* edtConstructype1;
  QToolButton* btnConstructype1;
  TylEdit* edtNotes1;

 protected:
  bool OkQuery() override;

 private:
  int m_id = 0;
  TSaveHandler<RHouse> m_save;
};
