#pragma once

#include "framework/tainfodlgfrm.h"

// The about box: the product's title, edition, build and product code.
class TAboutFrm : public TAInfoDlgFrm {
  Q_OBJECT

 public:
  explicit TAboutFrm(QWidget* parent = nullptr);
};
