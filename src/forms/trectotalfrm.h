#pragma once

#include "forms/ttotalfrm.h"

class TItemrecSet;
class TRoomrecSet;
class Tmall;

// The collection analysis ("收费状况分析"): per room ("按每户") or per fee item ("按费用项目"),
// what was receivable, received and outstanding, for charges of this month, of other months and
// of both, restricted by the charge dates, the community, the building and the fee item. The
// per-item view has a chart: received and outstanding per fee item with its collection rate.
class TRecTotalFrm : public TTotalFrm {
  Q_OBJECT

 public:
  explicit TRecTotalFrm(QWidget* parent = nullptr);
  // Opens a new screen, maximised.
  static TRecTotalFrm* Open(QWidget* parent = nullptr);
  static void Register(Tmall& mall);

  // Null until the view is first shown.
  TRoomrecSet* RoomrecSet() const;
  TItemrecSet* ItemrecSet() const;

  TComboBox* edtFareItem1;
  TComboBox* edtPaykind1;  // only charges paid by this payment method
  TylComboBox* edtObject1;

 protected:
  void FillWhere(TStatWhere& where) override;
  void ResetFilters() override;
  void DrawChart(int view, TStatSet& table) override;
};
