#pragma once

#include <functional>

#include "framework/tadlgfrm.h"

class QLabel;
class QRadioButton;

// Data initialisation ("数据清理"): the operator chooses the narrow or the wide scope and confirms;
// the data is backed up to a file of its own, the scope is emptied in one transaction and the
// program restarts.
class TClearDataFrm : public TADlgFrm {
  Q_OBJECT

 public:
  explicit TClearDataFrm(QWidget* parent = nullptr);

  // Starts the program anew, without arguments (a password never goes on a command line). Tests
  // install their own; answers whether the new process started.
  using TRestarter = std::function<bool()>;
  static TRestarter SetRestarter(TRestarter restarter);

  // The facade command "初始化数据..." (right 100).
  static void OpenClearData(QWidget* parent = nullptr);

  QLabel* Label1 = nullptr;
  QRadioButton* RadioButton1 = nullptr;
  QRadioButton* RadioButton2 = nullptr;
  QLabel* Label4 = nullptr;
  QLabel* Label5 = nullptr;

 protected:
  bool OkQuery() override;

 private:
  // After the commit: the message, the main window closes and the program starts again.
  void Restart();
};
