#pragma once

#include <QPlainTextEdit>

// A multi-line text field with the focus colours (aqua, yellow when read-only, white after).
class TylMemo : public QPlainTextEdit {
  Q_OBJECT

 public:
  explicit TylMemo(QWidget* parent = nullptr);

 protected:
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
};
