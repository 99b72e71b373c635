#pragma once

#include "forms/ttreelistfrm.h"

class TSaleList;
class Tmall;

// The owners window "业主信息": the rooms of the chosen node with their owners.
class TSaleListFrm : public TTreeListFrm {
  Q_OBJECT

 public:
  explicit TSaleListFrm(QWidget* parent = nullptr);
  // Creates and shows a new window (freed when it closes).
  static TSaleListFrm* Open(QWidget* parent = nullptr);
  static void Register(Tmall& mall);

  TSaleList* SaleList;
};
