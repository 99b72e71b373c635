#pragma once

#include "framework/trecorddlgfrm.h"
#include "maint/tlink.h"

class QPushButton;
class QRadioButton;
class TylEdit;

// The link editor ("工具属性"): a web link with its address, or a document or program with its
// file. It is loaded with a link; OK checks the fields and hands the edited copy to the save
// handler (which inserts a new link or updates the stored one).
class TToolEditorFrm : public TRecordDlgFrm<TLink> {
  Q_OBJECT

 public:
  explicit TToolEditorFrm(QWidget* parent = nullptr);

  // Shows a link: a new one (Id -1) as a web link starting with "http://".
  void SetLink(const TLink& link) { Load(link); }
  bool IsWebLink() const;
  // Enables the address for a web link, the file and "浏览" for a document or program.
  void UpdateKind();

  TylEdit* edtTitle = nullptr;
  QRadioButton* RadioButton1 = nullptr;
  TylEdit* edtUrl = nullptr;
  QRadioButton* RadioButton2 = nullptr;
  TylEdit* edtFile = nullptr;
  QPushButton* Button1 = nullptr;
  TylEdit* edtNote = nullptr;

 protected:
  bool OkQuery() override;

 private:
  void Show(const TLink& link);
  void Browse();
};
