#pragma once

#include "framework/trecorddlgfrm.h"
#include "objs/tmeterset.h"

class QPushButton;
class QRadioButton;
class TComboBox;
class TListBox;

// The meter dialog, "新建" or "修改": number, fee item, place, and either the room of a room
// meter ("私表") or the share rooms and allocation method of a public meter ("公表").
class TMeterEditFrm : public TRecordDlgFrm<RMeter, TMeterEditFrm> {
  Q_OBJECT

 public:
  explicit TMeterEditFrm(QWidget* parent = nullptr);

  TylEdit* edtCode1;
  TComboBox* edtFareItem1;
  TComboBox* edtCommunity1;
  TComboBox* edtHouse1;
  TComboBox* edtUnitNo1;
  QRadioButton* RadioButton1;
  TComboBox* edtRoom1;
  QRadioButton* RadioButton2;
  TListBox* ListBox1;
  QPushButton* btnAdd1;
  QPushButton* btnDel1;
  TComboBox* edtShareStyle1;

  // "添加" beside the share list: the room pick dialog over the chosen community and building;
  // every picked room not yet listed becomes a share line.
  void AddShares();
  // "去除": removes the selected share line.
  void RemoveShare();

 protected:
  void Loaded(const RMeter& r) override;
  // A room meter without its room is refused with a message; the dialog stays open.
  bool OkQuery() override;

 private:
  // The kind rule: a room meter takes a room and no share lines; a public meter takes share
  // lines and an allocation method and no room.
  void ApplyKind();
  void RefillHouses();
  void RefillRooms();

  QVariant m_housesFor;  // the community the building list was last filled for
  bool m_housesFilled = false;
};
