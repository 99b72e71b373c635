#pragma once

#include "framework/tadlgfrm.h"

class TCompany;
class Tmall;
class TylEdit;
class TylMemo;

// The company dialog ("公司信息"): name and contact data of the management company. Read-only it
// only shows them (the about box's "用户信息"): its OK button is disabled.
class TCompanyInfoFrm : public TADlgFrm {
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

  // Tells the facade about the company: its row is loaded at start, the command "公司信息"
  // (right 10000) edits it, and after the login an operator with that right is asked for it once
  // while the name is not filled in.
  static void Register(Tmall& mall);

  TylEdit* EdtCompany1 = nullptr;
  TylEdit* EdtLawMan1 = nullptr;
  TylEdit* EdtTel1 = nullptr;
  TylEdit* EdtFax1 = nullptr;
  TylEdit* EdtAddress1 = nullptr;
  TylEdit* edtZip1 = nullptr;
  TylMemo* MemIntrol1 = nullptr;
};
