#pragma once

#include "framework/tadlgfrm.h"

class TFareBillSet;
class TylGridcx;

// The open dialog of the bill screen ("打开"): every bill in key order; OK or a double click
// opens the bill of the current row.
class TFareBillOpenFrm : public TADlgFrm {
  Q_OBJECT

 public:
  explicit TFareBillOpenFrm(QWidget* parent = nullptr);

  // The key of the bill chosen (0 when none).
  int BillId();

  TFareBillSet* Bills;
  TylGridcx* DBGrid1;
};
