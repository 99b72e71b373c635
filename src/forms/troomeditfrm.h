#pragma once

#include "framework/trecorddlgfrm.h"
#include "objs/troomset.h"

class QCheckBox;
class QToolButton;
class TComboBox;

// The room dialog "房屋信息": gets a record, hands the edited copy to the save handler and, after
// a successful save, either closes with OK, starts the next new room (continuous adding, with or
// without a copy of the saved room) or loads the list's next row (next row after save).
class TRoomEditFrm : public TRecordDlgFrm<RRoom, TRoomEditFrm> {
  Q_OBJECT

 public:
  explicit TRoomEditFrm(QWidget* parent = nullptr);

  // next: the list's next-row provider when editing, empty when adding.
  static bool Execute(const RRoom& record, const TNextRowProvider<RRoom>& next,
                      const TSaveHandler<RRoom>& save, QWidget* parent = nullptr);
  // Adding: no next row.
  using TRecordDlgFrm::Execute;

  void SetNextRowProvider(const TNextRowProvider<RRoom>& next) { m_next = next; }
  TylEdit* edtName1;
  TComboBox* edtCommunity1;
  TComboBox* edtHouse1;
  QToolButton* btnHouse1;
  TylEdit* edtUnitNo1;
  TylEdit* edtFloorNo1;
  TComboBox* edtRoomtype1;
  QToolButton* btnRoomtype1;
  TComboBox* edtOrientation1;
  QToolButton* btnOrientation1;
  TylEdit* edtBuildArea1;
  TylEdit* edtUseArea1;
  TylEdit* edtNotes1;
  QCheckBox* chkAddMore1;  // 连续添加模式
  QCheckBox* chkCopy1;     // 复制楼宇/单元/户型/面积
  QCheckBox* chkNextRow1;  // 修改完后跳到下一条

 protected:
  // The check boxes offered depend on whether the record is new; a building given without its
  // community brings it along.
  void Loaded(const RRoom& r) override;
  // Continuous adding and next-row editing stay open with the next record.
  bool Saved(RRoom& r) override;

 private:
  // The building list follows the chosen community each time it drops down.
  void RefillHouses();
  // A chosen building brings its community along.
  void HouseChosen();

  TNextRowProvider<RRoom> m_next;
};
