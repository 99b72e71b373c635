#pragma once

#include "forms/tlistfrm.h"

class TDBGridcx;
class TMeterList;
class TTreeView;
class Tmall;

// The meter window "仪表设置": the register tree on the left, the meters of the chosen community
// or building on the right (empty until a node is chosen), the list's buttons above.
class TMeterListFrm : public TListFrm {
  Q_OBJECT

 public:
  explicit TMeterListFrm(QWidget* parent = nullptr);
  // Creates and shows a new window (freed when it closes).
  static TMeterListFrm* Open(QWidget* parent = nullptr);
  static void Register(Tmall& mall);

  TTreeView* TreeView1;
  TDBGridcx* DBGrid1;
  TMeterList* MeterList;
};
