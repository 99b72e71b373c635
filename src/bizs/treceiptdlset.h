#pragma once

#include "bizs/rreceipt.h"
#include "data/trecorddesc.h"
#include "data/tylclientdataset.h"

// The lines of a receipt in memory: on the collection screen the room's unpaid charges, each with
// a tick ("选择") that decides whether the receipt pays it; in the receipt view its stored lines.
class TReceiptdlSet : public TYlClientDataSet {
  Q_OBJECT

 public:
  explicit TReceiptdlSet(QObject* owner = nullptr);

  static const TRecordDesc<RReceiptdl>& Desc();

  // Replaces every row by the lines, all ticked.
  void SetRecords(const RReceiptdls& lines);
  // The ticked lines in row order; the current row stays current.
  RReceiptdls GetCheckedRecords();
  // The sums of Farefund and Finefund over the ticked lines, each line counted to the cent.
  void Totals(double& farefund, double& finefund);
  // Ticks or unticks a line (view row).
  void SetChecked(int row, bool checked);
  bool IsChecked(int row) const;

  // Only the ticked lines count in the sums under the grid's columns.
  bool Summed(int storageRow) const override;

  static constexpr int ColCheck = 0;
};
