#pragma once

#include "bizs/rfare.h"
#include "framework/tadlgfrm.h"

class QCheckBox;
class QLineEdit;
class TylDateTimePicker;
class TComboBox;
class TylComboBox;

// The generation dialog of the bill screen ("新建"): fee item, community, building, lowest floor,
// whether vacant rooms are left out, the month to bill and the bill's title. OK hands back the
// header of the bill to generate; a month already billed is refused by the generation.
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
  // The month to bill: offered as the next month not yet billed for the item and rooms chosen.
  TylDateTimePicker* edtPeriod1;
  // The bill's title, "2026年12月物业管理费" from the month and item until typed over.
  QLineEdit* edtTitle1;

 protected:
  bool OkQuery() override;

 private:
  // Offers the next unbilled month and its title for the choices made.
  void OfferPeriod();
  void OfferTitle();

  RFare m_header;
  bool m_titleTyped = false;
};
