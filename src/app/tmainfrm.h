#pragma once

#include <QHash>
#include <QStringList>

#include "framework/tafrm.h"
#include "framework/tmall.h"
#include "office/tdesktop.h"

class QAction;
class QLabel;
class QMenu;
class QMenuBar;
class TylImgBtn;
class TylListView;
class TylPopupMenu;

// The main window: the menu bar, the business desktop of large icons that each operator arranges,
// the strip of master-data icons, the header and the hint lines. Every command ends in a facade
// command or in the login and password operations. Closing it stores the operator's desktop and
// runs the exit steps.
class TmainFrm : public TaFrm {
  Q_OBJECT

 public:
  // arguments: the command line without the program's name (for the login with three arguments).
  explicit TmainFrm(Tmall& mall, const QStringList& arguments = {}, QWidget* parent = nullptr);
  ~TmainFrm() override;

  // The login decision: with start set and exactly three arguments a command-line login, else
  // the login dialog; an operator without a password sets one first. On success the desktop is
  // loaded for the operator (and built at the first login).
  bool Login(bool start);
  // The password change of the current operator.
  void ChangePassword();
  // "数据库连接设置": the connection settings; after saving, the program starts again when the
  // user agrees.
  void EditConnection();

  // The 16 actions in action-list order.
  const QList<QAction*>& Actions() const { return m_actions; }
  QAction* Action(const QString& name) const;
  static QStringList ActionNames();
  static QStringList BusinessActionNames();
  static QStringList MasterActionNames();

  const RListItems& Desktop() const { return m_items; }
  // Copies the positions of the icons on the business desktop into the desktop state.
  void StorePositions();
  // Arranges the business desktop tidily ("重新排列我的桌面").
  void ArrangeDesktop();
  // Opens the icon's action when it is offered (double click, "打开").
  void OpenIcon(const QString& actionName);

  QMenuBar* MenuBar() const { return m_menuBar; }
  QMenu* ToolsMenu() const { return m_toolsMenu; }
  // The fixed entries at the top of the tools menu; link entries follow them.
  int FixedToolsEntries() const { return m_fixedToolsEntries; }
  // Shows the tools menu only while it has entries (after entries are added or removed).
  void RefreshToolsMenu();

  TylListView* ListView1 = nullptr;
  TylListView* ListView2 = nullptr;
  TylImgBtn* imgTitle1 = nullptr;
  TylImgBtn* imgJxc1 = nullptr;
  TylImgBtn* imgFinance1 = nullptr;
  TylImgBtn* imgExit1 = nullptr;
  QLabel* imgTitleLog1 = nullptr;
  QLabel* lblVersion1 = nullptr;
  QLabel* lblHint1 = nullptr;
  QLabel* lblHint2 = nullptr;
  QLabel* lblReminder1 = nullptr;
  TylPopupMenu* PopupMenu1 = nullptr;

 signals:
  // The exit steps are done; the program may end.
  void Closed();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void CreateActions();
  void CreateMenus();
  QWidget* CreateHeader();
  QWidget* CreateNavigation();
  QWidget* CreateFooter();
  void LoadButtonPictures();
  void UpdateAvailability();
  void BuildDesktop();
  void ShowHints();
  void ShowDatabaseInTitle();
  void AddTool(QMenu* menu, const QString& caption, const QStringList& programs);
  void OpenTextFile(const QString& fileName, const QString& helpTopic);

  Tmall& m_mall;
  QStringList m_arguments;
  QList<QAction*> m_actions;
  QHash<QAction*, TMallCommand> m_commands;
  RListItems m_items;
  QMenuBar* m_menuBar = nullptr;
  QMenu* m_toolsMenu = nullptr;
  int m_fixedToolsEntries = 0;
  QMetaObject::Connection m_buildDesktop;
  bool m_closing = false;
};
