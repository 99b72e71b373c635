#pragma once

#include "forms/ttreelistfrm.h"

class TCheckinList;
class Tmall;

// The residents window "住户信息": the rooms of the chosen node with their residents.
class TCheckinListFrm : public TTreeListFrm {
  Q_OBJECT

 public:
  explicit TCheckinListFrm(QWidget* parent = nullptr);
  // Creates and shows a new window (freed when it closes).
  static TCheckinListFrm* Open(QWidget* parent = nullptr);
  static void Register(Tmall& mall);

  TCheckinList* CheckinList;
};
