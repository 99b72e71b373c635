#pragma once

#include "forms/ttotalfrm.h"

class THouseSum;
class TRoomSum;
class Tmall;

// The fee summary ("费用汇总表"): every charge added up per room ("按每户") or per building
// ("按楼幢"), one column per fee item and the grand total, restricted by the charge dates, the
// community, the building and whether the charges are paid. The per-building view has a chart:
// the fee items stacked for the buildings with the largest totals.
class TFareTotalFrm : public TTotalFrm {
  Q_OBJECT

 public:
  explicit TFareTotalFrm(QWidget* parent = nullptr);
  // Opens a new screen, maximised.
  static TFareTotalFrm* Open(QWidget* parent = nullptr);
  static void Register(Tmall& mall);

  // Null until the view is first shown.
  TRoomSum* RoomSum() const;
  THouseSum* HouseSum() const;

  TComboBox* edtPayif1;
  TylComboBox* edtTotalObj1;

 protected:
  void FillWhere(TStatWhere& where) override;
  void ResetFilters() override;
  void DrawChart(int view, TStatSet& table) override;
};
