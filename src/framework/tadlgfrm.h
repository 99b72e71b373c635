#pragma once

#include "framework/tafrm.h"

class QPushButton;
class QVBoxLayout;

// A modal dialog: the screen's fields go into Body(); below them "确定(&O)" (closes with OK once
// OkQuery agrees), "取消" (closes with Cancel, also Esc) and "帮助". Fixed border, centred on its
// owner.
class TADlgFrm : public TaFrm {
  Q_OBJECT

 public:
  explicit TADlgFrm(QWidget* parent = nullptr);

  QWidget* Body() const { return m_body; }
  QPushButton* OkBtn1 = nullptr;
  QPushButton* CancelBtn1 = nullptr;
  QPushButton* HelpBtn1 = nullptr;

  void accept() override;

 protected:
  // Asked when the dialog is about to close with OK; false keeps it open.
  virtual bool OkQuery() { return true; }
  bool EscapeCloses() const override { return true; }

 private:
  QWidget* m_body = nullptr;
};
