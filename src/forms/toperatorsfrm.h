#pragma once

#include "framework/tainfodlgfrm.h"

class QListWidget;
class QPushButton;
class TOperatorEditorFrm;
class TOperatorSet;

// The operators dialog ("操作员及权限"): one large icon per operator (the super user is never
// listed), with "添加", "属性" and "删除". Every change reaches the database at once.
class TOperatorsFrm : public TAInfoDlgFrm {
  Q_OBJECT

 public:
  explicit TOperatorsFrm(QWidget* parent = nullptr);
  ~TOperatorsFrm() override;

  TOperatorEditorFrm* Editor() const { return m_editor; }
  TOperatorSet* Operators() const { return m_set; }

  void Add();
  void Edit();
  void Delete();

  // The facade command (right 100001).
  static void OpenOperators(QWidget* parent = nullptr);

  QListWidget* ListView1 = nullptr;
  QPushButton* Button2 = nullptr;
  QPushButton* btnProp1 = nullptr;
  QPushButton* btnDelete1 = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QString SelectedLogin() const;
  void AddIcon(const QString& login);
  void RemoveSelectedIcon();
  void UpdateButtons();

  TOperatorEditorFrm* m_editor = nullptr;
  TOperatorSet* m_set = nullptr;
  bool m_rightsAdded = false;
};
