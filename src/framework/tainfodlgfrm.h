#pragma once

#include "framework/tafrm.h"

class QPushButton;

// An information dialog: the content goes into Body(); below it "关闭" (also Esc) and "帮助".
// Centred on the main window.
class TAInfoDlgFrm : public TaFrm {
  Q_OBJECT

 public:
  explicit TAInfoDlgFrm(QWidget* parent = nullptr);

  QWidget* Body() const { return m_body; }
  QPushButton* CloseBtn1 = nullptr;
  QPushButton* HelpBtn1 = nullptr;

 protected:
  bool EscapeCloses() const override { return true; }

 private:
  QWidget* m_body = nullptr;
};
