/*
 * Sets up a non-modal window that deletes itself when closed.
 */
#include "framework/twinfrm.h"

TWinFrm::TWinFrm(QWidget* parent)
    : TaFrm(parent ? parent : MainForm(),
            Qt::Window | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint) {
  setAttribute(Qt::WA_DeleteOnClose);
  setModal(false);
}
