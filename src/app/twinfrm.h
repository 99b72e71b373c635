#pragma once

#include "app/tafrm.h"

// A non-modal work window: stays above the main window and frees itself when closed.
class TWinFrm : public TaFrm {
  Q_OBJECT

 public:
  // parent: nullptr for the main window.
  explicit TWinFrm(QWidget* parent = nullptr);
};
