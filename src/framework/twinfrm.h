#pragma once

#include <utility>

#include "framework/tafrm.h"

// A non-modal work window: stays above the main window and frees itself when closed.
class TWinFrm : public TaFrm {
  Q_OBJECT

 public:
  // parent: nullptr for the main window.
  explicit TWinFrm(QWidget* parent = nullptr);

  // Creates a window of type Frm with the arguments and shows it (it frees itself on close).
  template <class Frm, class... A>
  static Frm* ShowNew(A&&... args) {
    auto* frm = new Frm(std::forward<A>(args)...);
    frm->show();
    return frm;
  }
};
