#pragma once

#include "framework/tafrm.h"

class TDBGridcx;
class TFareitemList;
class TListPane;
class Tmall;

// The fee item window "费用项目": every fee item in a grid with the list's buttons above. It is
// modal; the list is read once when it opens and then follows the saves and deletes.
class TFareitemInfoFrm : public TaFrm {
  Q_OBJECT

 public:
  explicit TFareitemInfoFrm(QWidget* parent = nullptr);
  // Runs the window modally.
  static void Execute(QWidget* parent = nullptr);
  static void Register(Tmall& mall);

  TListPane* Pane1;
  TDBGridcx* DBGrid1;
  TFareitemList* FareitemList;
};
