#pragma once

#include "app/tadlgfrm.h"
#include "objs/tcheckinset.h"
#include "uis/iviewlist.h"

class QLabel;
class QToolButton;
class TComboBox;
class TylDateTimePicker;
class TylEdit;
class TylMemo;

// The resident dialog "住户": the room it belongs to, read only, and the resident's inputs. It
// keeps the record it was opened with; OK copies it, replaces the editable fields by the inputs
// and hands the copy to the save handler.
class TCheckinEditFrm : public TADlgFrm {
  Q_OBJECT

 public:
  explicit TCheckinEditFrm(QWidget* parent = nullptr);

  static bool Execute(const RCheckin& record, const TSaveHandler<RCheckin>& save, QWidget* parent = nullptr);

  void SetSaveHandler(const TSaveHandler<RCheckin>& save) { m_save = save; }
  void Load(const RCheckin& r);
  RCheckin Record() const;

  QLabel* txtRoomNo1;
  QLabel* txtRoomtype1;
  QLabel* txtOrientation1;
  QLabel* txtBuildArea1;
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

 protected:
  bool OkQuery() override;

 private:
  RCheckin m_record;
  TSaveHandler<RCheckin> m_save;
};
