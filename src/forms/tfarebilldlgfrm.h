#pragma once

#include "bizs/rfare.h"
#include "framework/tadlgfrm.h"

class QCheckBox;
class TComboBox;
class TylComboBox;

// The generation dialog of the bill screen ("新建"): fee item, community, building, lowest floor
// and whether vacant rooms are left out. OK hands back the header of the bill to generate.
class TFareBillDlgFrm : public TADlgFrm {
  Q_OBJECT

 public:
  explicit TFareBillDlgFrm(QWidget* parent = nullptr);

  // The header made from the choices (valid after OK).
  RFare Header() const { return m_header; }

  TylComboBox* edtFare1;
  TComboBox* edtCommunity1;
  TComboBox* edtHouse1;
  TComboBox* edtFloorNo1;
  QCheckBox* edtCheckinIf1;

 protected:
  bool OkQuery() override;

 private:
  RFare m_header;
};
