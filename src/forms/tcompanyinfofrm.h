#pragma once

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TCompany;

// The company dialog ("公司信息"): name and contact data of the management company. Read-only it
// only shows them (the about box's "用户信息"): its OK button is disabled.
class TCompanyInfoFrm : public QDialog {
  Q_OBJECT

 public:
  explicit TCompanyInfoFrm(QWidget* parent = nullptr);

  void SetValues(const TCompany& company);
  // Copies the typed values into company; its key and flag stay as they are.
  void GetValues(TCompany& company) const;
  void SetReadOnly(bool readOnly);

  // Shows the dialog over the company copy and saves what is typed (TCompany::Edit); answers
  // true once a save succeeded.
  static bool Edit(TCompany& company, bool readOnly, QWidget* parent = nullptr);

 private:
  QLineEdit* m_company = nullptr;
  QLineEdit* m_manager = nullptr;
  QLineEdit* m_tel = nullptr;
  QLineEdit* m_fax = nullptr;
  QLineEdit* m_address = nullptr;
  QLineEdit* m_zip = nullptr;
  QPlainTextEdit* m_profile = nullptr;
  QPushButton* m_ok = nullptr;
  QPushButton* m_cancel = nullptr;
  QPushButton* m_help = nullptr;
};
