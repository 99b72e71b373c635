#pragma once

#include "app/tadlgfrm.h"
#include "objs/tsaleset.h"
#include "uis/iviewlist.h"

class QLabel;
class QToolButton;
class TComboBox;
class TylDateTimePicker;
class TylEdit;
class TylMemo;

// The owner dialog "业主": the room it belongs to, read only, and the owner's inputs. It keeps the
// record it was opened with; OK copies it, replaces the editable fields by the inputs and hands
// the copy to the save handler.
class TSaleEditFrm : public TADlgFrm {
  Q_OBJECT

 public:
  explicit TSaleEditFrm(QWidget* parent = nullptr);

  static bool Execute(const RSale& record, const TSaveHandler<RSale>& save, QWidget* parent = nullptr);

  void SetSaveHandler(const TSaveHandler<RSale>& save) { m_save = save; }
  void Load(const RSale& r);
  RSale Record() const;

  QLabel* txtRoomNo1;
  QLabel* txtRoomtype1;
  QLabel* txtOrientation1;
  QLabel* txtBuildArea1;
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

 protected:
  bool OkQuery() override;

 private:
  RSale m_record;
  TSaveHandler<RSale> m_save;
};
