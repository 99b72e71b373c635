#pragma once

#include <QDialog>
#include <memory>

#include "data/tconfiger.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QStackedWidget;
class TDatabase;
class TylComboBox;
class TylEdit;

// The connection settings dialog, offered whenever the database cannot be opened at start and
// from the file menu and the login dialog of a working program. One page per provider; Enter
// moves to the next field and never confirms; OK saves the settings to "cfg.ini".
class TDBConfigFrm : public QDialog {
  Q_OBJECT

 public:
  // afterFailure: opened because the connection failed, which the explanation at the top says;
  // otherwise it says that new settings take effect when the program starts again.
  explicit TDBConfigFrm(QWidget* parent = nullptr, bool afterFailure = true);
  ~TDBConfigFrm() override;

  // Connects db with the stored settings; after each failure shows this dialog, and after OK
  // tries again. Answers whether the database is open (false: the user cancelled).
  static bool ConnectAtStart(TDatabase& db, QWidget* parent = nullptr);
  // Opened by the user in a working program: shows the settings; after OK has saved them, asks
  // whether to start the program again now. Answers true when the user wants the restart.
  static bool EditSettings(QWidget* parent);
  static QString RestartQuestion();

  QLabel* Explanation1 = nullptr;

  TConfiger& Configer() { return *m_configer; }

  TylComboBox* ComboBox1 = nullptr;
  QStackedWidget* Notebook1 = nullptr;
  TylEdit* mssqlServerEdit1 = nullptr;
  TylEdit* mssqlPortEdit1 = nullptr;
  TylEdit* mssqlDbEdit1 = nullptr;
  TylEdit* mssqlUserEdit1 = nullptr;
  TylEdit* mssqlPwEdit1 = nullptr;
  QCheckBox* jetDefaultCheckBox1 = nullptr;
  TylEdit* jetfileEdit1 = nullptr;
  QPushButton* jetFileButton1 = nullptr;
  TylEdit* jetUserEdit1 = nullptr;
  TylEdit* jetPwEdit1 = nullptr;
  TylEdit* edtDipUrl1 = nullptr;
  TylEdit* edtDipUser1 = nullptr;
  TylEdit* edtConnStr1 = nullptr;
  QPushButton* btnTest1 = nullptr;
  QPushButton* Button1 = nullptr;
  QPushButton* Button2 = nullptr;

  void accept() override;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void FillFields();
  void ComboBox1Select();
  void jetDefaultCheckBox1Click();
  void jetFileButton1Click();
  // Copies the fields into the settings and saves them; false (after a message) keeps the
  // dialog open.
  bool Button1Click();
  // Copies the fields into c; false for a port that is no port number (said when checkPort).
  bool CopyFields(TConfiger& c, bool checkPort);
  // "测试连接": tries the settings in the fields without saving them.
  void TestClick();
  // A pasted connection string fills the fields; finished: the user left the field.
  void ConnStrChanged(bool finished);

  std::unique_ptr<TConfiger> m_configer;
};
