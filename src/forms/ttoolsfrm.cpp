/*
 * Manages the tool links: the settings dialog lists the links by title, stores each link's Id on
 * its item, and creates, edits and deletes links through one shared link editor. RunLink launches
 * a link according to the kind that TLink computes, through replaceable opener and starter hooks
 * that fall back to QDesktopServices and QProcess when they are empty. BuildToolsMenu keeps a
 * menu's first fixed entries, appends one entry per stored link and a settings entry, and rebuilds
 * itself after the settings dialog closes.
 */
#include "forms/ttoolsfrm.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include "data/messageservice.h"
#include "forms/ttooleditorfrm.h"
#include "framework/commandguard.h"
#include "maint/tlink.h"
#include "maint/tlinkset.h"
#include "office/toperator.h"

namespace {

// Item data role for the link Id, past Qt::UserRole.
constexpr int IdRole = Qt::UserRole + 1;

// Function-local statics hold the hooks and are created on first use; an empty function means the
// platform default is used.
TToolsFrm::TUrlOpener& UrlOpener() {
  static TToolsFrm::TUrlOpener opener;
  return opener;
}

TToolsFrm::TProgramStarter& ProgramStarter() {
  static TToolsFrm::TProgramStarter starter;
  return starter;
}

bool OpenUrl(const QUrl& url) {
  // A set opener replaces the desktop call entirely, and its result is the success flag.
  if (const auto& o = UrlOpener()) return o(url);
  return QDesktopServices::openUrl(url);
}

bool StartProgram(const QString& program, const QStringList& arguments) {
  if (const auto& s = ProgramStarter()) return s(program, arguments);
  // The program runs detached, so the result only says whether it started.
  return QProcess::startDetached(program, arguments);
}

}  // namespace

TToolsFrm::TToolsFrm(QWidget* parent) : TAInfoDlgFrm(parent) {
  setObjectName(QStringLiteral("ToolsFrm"));
  setWindowTitle(QStringLiteral("工具菜单设置"));
  ListBox1 = new QListWidget(Body());
  ListBox1->setObjectName(QStringLiteral("ListBox1"));
  ListBox1->setMinimumSize(260, 220);
  Button1 = new QPushButton(QStringLiteral("创建新链接..."), Body());
  Button2 = new QPushButton(QStringLiteral("属性..."), Body());
  Button3 = new QPushButton(QStringLiteral("删除(&D)"), Body());
  Button1->setObjectName(QStringLiteral("Button1"));
  Button2->setObjectName(QStringLiteral("Button2"));
  Button3->setObjectName(QStringLiteral("Button3"));
  auto* label1 = new QLabel(QStringLiteral("要新建链接，请单击“创建新链接”按钮。"), Body());
  auto* label2 = new QLabel(
      QStringLiteral("要删除或修改项目，请先选定列表中的项目，然后单击“删除”或“属性”按钮"), Body());
  label1->setObjectName(QStringLiteral("Label1"));
  label2->setObjectName(QStringLiteral("Label2"));
  label2->setWordWrap(true);

  auto* buttons = new QVBoxLayout;
  for (QPushButton* b : {Button1, Button2, Button3}) buttons->addWidget(b);
  buttons->addStretch(1);
  auto* top = new QHBoxLayout;
  top->addWidget(ListBox1, 1);
  top->addLayout(buttons);
  auto* layout = new QVBoxLayout(Body());
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addLayout(top);
  layout->addWidget(label1);
  layout->addWidget(label2);
  Body()->setFixedWidth(440);

  // One editor is created per dialog and reused: create and edit each set its save handler and
  // link before exec.
  m_editor = new TToolEditorFrm(this);
  connect(Button1, &QPushButton::clicked, this, Guarded([this] { CreateLink(); }));
  connect(Button2, &QPushButton::clicked, this, Guarded([this] { EditLink(); }));
  connect(Button3, &QPushButton::clicked, this, Guarded([this] { DeleteLink(); }));
  // A double click goes through EditLink, which checks the selection first.
  connect(ListBox1, &QListWidget::itemDoubleClicked, this, Guarded([this] { EditLink(); }));
  LoadLinks();
}

void TToolsFrm::LoadLinks() {
  ListBox1->clear();
  TLinkSet links;
  // Each link's Id is stored on its item under IdRole, where SelectedId and DeleteLink read it
  // back.
  for (links.First(); !links.Eof(); links.Next()) {
    auto* item = new QListWidgetItem(links.FieldByName(QStringLiteral("Title")).AsString(), ListBox1);
    item->setData(IdRole, links.FieldByName(QStringLiteral("Id")).AsInteger());
  }
}

int TToolsFrm::SelectedId() const {
  const QListWidgetItem* item = ListBox1->currentItem();
  // -1 means there is no item, or the current item is not selected; a current item left after
  // deselection does not count.
  return item && item->isSelected() ? item->data(IdRole).toInt() : -1;
}

bool TToolsFrm::RequireSelection() const {
  if (SelectedId() >= 0) return true;
  Messages().Ask(QStringLiteral("请先从列表中选中一个项目再操作."), IMessageService::TIcon::Information,
                 IMessageService::TButtons::Ok, QStringLiteral("提示"));
  return false;
}

void TToolsFrm::CreateLink() {
  // The handler inserts the link and returns the result to the editor; the list reloads on accept
  // so the new item shows up with its Id.
  m_editor->SetSaveHandler([](TLink& link) { return link.InsertLink(); });
  m_editor->SetLink(TLink());
  if (m_editor->exec() == QDialog::Accepted) LoadLinks();
}

void TToolsFrm::EditLink() {
  if (!RequireSelection()) return;
  TLink link;
  // The link is reloaded from storage by Id; if it is missing, the stale item is removed instead
  // of opening the editor.
  if (!link.LoadLink(SelectedId())) {
    ShowInfo(QStringLiteral("该链接已不存在,可能已被其他工作站删除."));
    delete ListBox1->currentItem();
    return;
  }
  QString title;
  bool gone = false;
  // The handler captures locals by reference, which works because exec runs synchronously inside
  // this call. It always returns true, so the editor closes even when the update finds the link
  // gone, and gone then chooses the message below.
  m_editor->SetSaveHandler([&](TLink& edited) {
    gone = !edited.UpdateLink();
    title = edited.Title;
    return true;
  });
  m_editor->SetLink(link);
  if (m_editor->exec() != QDialog::Accepted) return;
  if (gone) {
    ShowInfo(QStringLiteral("该链接已不存在,可能已被其他工作站删除."));
    delete ListBox1->currentItem();
  } else {
    // Only the current item's title changes, so the list needs no reload.
    ListBox1->currentItem()->setText(title);
  }
}

void TToolsFrm::DeleteLink() {
  if (!RequireSelection()) return;
  QListWidgetItem* item = ListBox1->currentItem();
  if (!ConfirmDelete(item->text())) return;
  TLink link;
  // The item is removed even when the link is already gone from storage.
  if (link.LoadLink(item->data(IdRole).toInt())) link.DeleteLink();
  delete item;
}

void TToolsFrm::RunLink(const TLink& link) {
  // Launch decides the kind and target; a refused launch shows its message and tries nothing.
  const TLink::TLaunch launch = link.Launch();
  bool ok = false;
  switch (launch.Kind) {
    case TLink::TLaunch::Refused:
      ShowInfo(launch.Message);
      return;
    case TLink::TLaunch::OpenUrl:
      ok = OpenUrl(QUrl(launch.Target));
      break;
    case TLink::TLaunch::OpenDocument:
      // Documents open through the desktop as a local file URL.
      ok = OpenUrl(QUrl::fromLocalFile(launch.Target));
      break;
    case TLink::TLaunch::StartProgram:
      ok = StartProgram(launch.Target, launch.Arguments);
      break;
  }
  // One message covers a failure of every kind and names the target.
  if (!ok) ShowInfo(QStringLiteral("无法打开 %1.").arg(launch.Target));
}

// The previous hook is returned so that a caller can restore it; setting an empty function brings
// back the default.
TToolsFrm::TUrlOpener TToolsFrm::SetUrlOpener(TUrlOpener opener) {
  TUrlOpener previous = UrlOpener();
  UrlOpener() = std::move(opener);
  return previous;
}

TToolsFrm::TProgramStarter TToolsFrm::SetProgramStarter(TProgramStarter starter) {
  TProgramStarter previous = ProgramStarter();
  ProgramStarter() = std::move(starter);
  return previous;
}

void TToolsFrm::BuildToolsMenu(QMenu* menu, int fixedEntries, const std::function<void()>& changed) {
  QList<QAction*> actions = menu->actions();
  // Entries from fixedEntries on are removed and the earlier ones kept; only actions the menu owns
  // are deleted, others are only detached.
  for (int i = fixedEntries; i < actions.size(); ++i) {
    menu->removeAction(actions[i]);
    // Later: the entry being chosen may be the one that rebuilds the menu.
    if (actions[i]->parent() == menu) actions[i]->deleteLater();
  }
  TLinkSet links;
  for (links.First(); !links.Eof(); links.Next()) {
    const int id = links.FieldByName(QStringLiteral("Id")).AsInteger();
    QAction* a = menu->addAction(links.FieldByName(QStringLiteral("Title")).AsString());
    a->setStatusTip(links.FieldByName(QStringLiteral("Note")).AsString());
    a->setToolTip(a->statusTip());
    a->setData(id);
    // Only the Id is captured; the link is reloaded when chosen, so edits made since the build
    // take effect, and a deleted link does nothing.
    QObject::connect(a, &QAction::triggered, menu, Guarded([id] {
                       TLink link;
                       if (link.LoadLink(id)) RunLink(link);
                     }));
  }
  if (!links.IsEmpty()) menu->addSeparator();
  // The guard notices when the menu is destroyed while the settings dialog runs, so that the
  // rebuild below is skipped.
  QPointer<QMenu> guard(menu);
  QAction* settings = menu->addAction(QStringLiteral("工具菜单设置..."));
  settings->setObjectName(QStringLiteral("ToolsSettingsAction1"));
  QObject::connect(settings, &QAction::triggered, menu, Guarded([guard, fixedEntries, changed] {
                     CurrentOperator().CheckRight(Rights::ToolsMenu, true);
                     // The dialog is modal, so the menu is rebuilt only after it closes, with any
                     // links that were added, edited or deleted.
                     OpenTools(TaFrm::MainForm());
                     if (!guard) return;
                     BuildToolsMenu(guard, fixedEntries, changed);
                     if (changed) changed();
                   }));
  // changed runs after every build, the first included, so a caller can refresh anything derived
  // from the menu.
  if (changed) changed();
}

void TToolsFrm::OpenTools(QWidget* parent) {
  // The dialog lives on the stack, and exec blocks until it is closed.
  TToolsFrm dialog(parent);
  dialog.exec();
}
