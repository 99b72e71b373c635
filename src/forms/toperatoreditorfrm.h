#pragma once

#include "framework/trecorddlgfrm.h"
#include "maint/toperatorset.h"
#include "office/toperator.h"

class QListWidget;
class QListWidgetItem;
class QLabel;
class TylEdit;

// The operator editor ("操作员属性"), reused by the operators dialog for every add and edit. It
// is loaded with an operator and hands its save handler the edited copy, whose Password is the
// typed text. Stored passwords are hashes and never shown: when an operator is edited the
// password fields start empty, and empty keeps the stored password.
class TOperatorEditorFrm : public TRecordDlgFrm<TOperator> {
  Q_OBJECT

 public:
  explicit TOperatorEditorFrm(QWidget* parent = nullptr);

  // Shows an operator: one without a login name is a new one.
  void LoadOperator(const TOperator& op) { Load(op); }
  // All fields empty, all ticks off, the login field enabled (a new operator).
  void ClearEditor();
  // A non-empty login name disables the login field (an operator being edited).
  void SetUserId(const QString& login);
  void SetPassword(const QString& password);  // fills both password fields
  void SetName(const QString& name);
  void SetContact(const QString& contact);
  void SetNote(const QString& note);
  QString UserId() const;
  QString Password() const;
  QString Name() const;
  QString Contact() const;
  QString Note() const;
  // The discount limit typed, in percent; null when empty.
  QVariant DiscountLimit() const;

  void AddRight(const QString& caption, int right);
  int RightCount() const;
  QString GetRightsText() const;
  void SetRightsText(const QString& rightsText);

  TylEdit* edtUserId1 = nullptr;
  TylEdit* edtPassword1 = nullptr;
  TylEdit* edtPassword2 = nullptr;
  TylEdit* edtName1 = nullptr;
  TylEdit* edtContact1 = nullptr;
  TylEdit* edtNote1 = nullptr;
  TylEdit* edtDiscount1 = nullptr;  // "优惠上限(%)"
  QListWidget* CheckListBox1 = nullptr;

 protected:
  bool OkQuery() override;

 private:
  TRightEntries Entries() const;
  QLabel* m_passwordHint = nullptr;
};
