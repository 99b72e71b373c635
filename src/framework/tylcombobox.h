#pragma once

#include <QComboBox>

// The combo box of every screen: no automatic completion, Enter moves to the next field, Delete
// clears the choice of a pick-only list, focus colours.
class TylComboBox : public QComboBox {
  Q_OBJECT

 public:
  explicit TylComboBox(QWidget* parent = nullptr, bool editable = false);

  // Switches typing on or off, keeping completion off.
  void SetEditable(bool editable);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
};
