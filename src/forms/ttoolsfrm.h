#pragma once

#include <functional>

#include "framework/tainfodlgfrm.h"

class QListWidget;
class QMenu;
class QPushButton;
class QUrl;
class TLink;
class TToolEditorFrm;

// The links dialog ("工具菜单设置"): the links of the tools menu in key order, created, edited and
// deleted through the link editor. Links run on every workstation that shares the database, so
// the dialog needs right 10007.
class TToolsFrm : public TAInfoDlgFrm {
  Q_OBJECT

 public:
  explicit TToolsFrm(QWidget* parent = nullptr);

  void LoadLinks();
  void CreateLink();
  void EditLink();
  void DeleteLink();

  // Opens a link the way its kind says; a refusal or a failure to start is shown as a message.
  static void RunLink(const TLink& link);
  // How links are opened: a web address, or a document with the desktop's program. Tests
  // install their own; answers whether it opened.
  using TUrlOpener = std::function<bool(const QUrl& url)>;
  static TUrlOpener SetUrlOpener(TUrlOpener opener);
  using TProgramStarter = std::function<bool(const QString& program, const QStringList& arguments)>;
  static TProgramStarter SetProgramStarter(TProgramStarter starter);

  // Removes the menu's entries after the fixed ones and adds one per link in key order (caption
  // the title, hint the note), then "工具菜单设置..." (right 10007), which rebuilds the menu after
  // the dialog closes. Choosing a link loads it again and runs it when it still exists.
  static void BuildToolsMenu(QMenu* menu, int fixedEntries, const std::function<void()>& changed = {});
  // The facade's "工具菜单设置" (right 10007).
  static void OpenTools(QWidget* parent = nullptr);

  QListWidget* ListBox1 = nullptr;
  QPushButton* Button1 = nullptr;
  QPushButton* Button2 = nullptr;
  QPushButton* Button3 = nullptr;

 private:
  int SelectedId() const;
  bool RequireSelection() const;
  TToolEditorFrm* m_editor = nullptr;
};
