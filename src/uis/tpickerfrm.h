#pragma once

#include "framework/tafrm.h"

class IViewList;
class QLabel;
class QPushButton;
class TDBGrid;
class TylEdit;

// The pick dialog "选择": a searchable grid over any list object, from which the user confirms
// one row or several. Confirming hands each chosen row to the list's Pick; the list object
// belongs to the caller.
class TPickerFrm : public TaFrm {
  Q_OBJECT

 public:
  TPickerFrm(IViewList& list, bool multiple, int layoutKey, QWidget* parent = nullptr);
  ~TPickerFrm() override;

  // Shows the dialog modally; true when it closed with OK.
  static bool Execute(IViewList& list, bool multiple, int layoutKey, QWidget* parent = nullptr);

  QLabel* imgPicture1;
  TylEdit* edtValue1;
  QPushButton* btnMore1;
  TDBGrid* DBGrid1;
  QPushButton* btnNew1;
  QPushButton* btnOk1;
  QPushButton* Button2;

 private:
  // Single choice: the current row, closing only when the list accepts it. Several rows: every
  // chosen row in grid order, then close.
  void Confirm();

  IViewList& m_list;
  bool m_multiple;
};
