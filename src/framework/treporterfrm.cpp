/*
 * Lets the operator pick one of a report group's print templates and preview it, or manage
 * templates once SetCanDesign(true) enables the four template buttons. SetGroupId fills the list
 * through Reload, and each entry carries its template Id under Qt::UserRole. Every command reads
 * the chosen entry back through Selected. Preview and design go to the TRep set with SetReper;
 * without one, both return quietly. Adding, deleting and renaming go to TRepData, and each reloads
 * the list afterwards, even when it failed, so the list shows what is stored.
 */
#include "framework/treporterfrm.h"

#include <QCursor>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "data/eylerror.h"
#include "data/messageservice.h"
#include "framework/thelpfrm.h"
#include "framework/trep.h"
#include "reports/trepset.h"
#include "reports/treptemplate.h"

namespace {

const QString NothingSelected = QStringLiteral("请先从左框列表中选中您要操作的项目.");
const QString BuiltInTitle = QStringLiteral("系统默认格式");

// Shows an information message with only an OK button; the answer is not used.
void Plain(const QString& text) {
  Messages().Ask(text, IMessageService::TIcon::Information, IMessageService::TButtons::Ok);
}

}  // namespace

TReporterFrm::TReporterFrm(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("打印"));
  THelpFrm::AddHelpKey(this, QStringLiteral("Reporter"));
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

  m_label = new QLabel(QStringLiteral("请选择一种打印样式"), this);
  m_label->setObjectName(QStringLiteral("Label1"));
  m_list = new QListWidget(this);
  m_list->setObjectName(QStringLiteral("ListBox1"));
  m_label->setBuddy(m_list);
  auto button = [this](const char* name, const QString& text) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(QString::fromLatin1(name));
    // With no button auto-default, Enter reaches only the preview button, which is made the
    // default below.
    b->setAutoDefault(false);
    return b;
  };
  m_preview = button("Button4", QStringLiteral("预览"));
  m_preview->setDefault(true);
  m_new = button("tbNew1", QStringLiteral("新建"));
  m_delete = button("tbDelete1", QStringLiteral("删除"));
  m_rename = button("tbRename1", QStringLiteral("重命名"));
  m_design = button("tbDesign1", QStringLiteral("设计"));

  auto* buttons = new QVBoxLayout;
  buttons->addWidget(m_preview);
  buttons->addSpacing(8);
  buttons->addWidget(m_new);
  buttons->addWidget(m_delete);
  buttons->addWidget(m_rename);
  buttons->addWidget(m_design);
  buttons->addStretch(1);
  auto* left = new QVBoxLayout;
  left->addWidget(m_label);
  left->addWidget(m_list, 1);
  auto* layout = new QHBoxLayout(this);
  layout->addLayout(left, 1);
  layout->addLayout(buttons);

  connect(m_list, &QListWidget::itemDoubleClicked, this, &TReporterFrm::PreviewSelected);
  connect(m_preview, &QPushButton::clicked, this, &TReporterFrm::PreviewSelected);
  connect(m_new, &QPushButton::clicked, this, &TReporterFrm::NewTemplate);
  connect(m_delete, &QPushButton::clicked, this, &TReporterFrm::DeleteSelected);
  connect(m_rename, &QPushButton::clicked, this, &TReporterFrm::RenameSelected);
  connect(m_design, &QPushButton::clicked, this, &TReporterFrm::DesignSelected);

  // Preview stays enabled; the template commands wait for SetCanDesign(true).
  SetCanDesign(false);
  setFixedSize(340, 240);
  m_list->setFocus();
}

void TReporterFrm::SetGroupId(int groupId) {
  m_groupId = groupId;
  Reload();
}

void TReporterFrm::SetCanDesign(bool canDesign) {
  for (QPushButton* b : {m_new, m_delete, m_rename, m_design}) b->setEnabled(canDesign);
}

void TReporterFrm::Reload() {
  m_list->clear();
  TRepSet set;
  // A negative answer from Open leaves the list empty, with no built-in entry and no current row.
  if (set.Open(m_groupId) < 0) return;
  for (set.First(); !set.Eof(); set.Next()) {
    auto* item = new QListWidgetItem(set.TitleField().AsString(), m_list);
    item->setData(Qt::UserRole, set.IdField().AsInteger());
  }
  // The built-in entry is added only when the group opened and has no templates; its Id is
  // BuiltInId.
  if (m_list->count() == 0) {
    auto* item = new QListWidgetItem(BuiltInTitle, m_list);
    item->setData(Qt::UserRole, BuiltInId);
    item->setToolTip(QStringLiteral("本组还没有打印样式时使用的内置格式"));
  }
  m_list->setCurrentRow(0);
}

bool TReporterFrm::Selected(int* id, QString* title) {
  QListWidgetItem* item = m_list->currentItem();
  // A current item need not be selected, so both are checked before its Id is read.
  if (!item || !item->isSelected()) {
    Plain(NothingSelected);
    return false;
  }
  *id = item->data(Qt::UserRole).toInt();
  *title = item->text();
  return true;
}

bool TReporterFrm::AskTitle(const QString& caption, const QString& prompt, QString* title) {
  QInputDialog dialog(this);
  dialog.setWindowTitle(caption);
  dialog.setLabelText(prompt);
  dialog.setTextValue(*title);
  dialog.setOkButtonText(QStringLiteral("确定"));
  dialog.setCancelButtonText(QStringLiteral("取消"));
  // Cancelling leaves *title unchanged; the accepted text is neither trimmed nor checked for being
  // empty.
  if (dialog.exec() != QDialog::Accepted) return false;
  *title = dialog.textValue();
  return true;
}

void TReporterFrm::NotForBuiltIn() {
  Plain(QStringLiteral("系统默认格式是内置的,不能删除或重命名."));
}

void TReporterFrm::PreviewSelected() {
  int id = 0;
  QString title;
  if (!Selected(&id, &title) || !m_rep) return;
  // The title is passed on only for a stored template with a non-blank title; the built-in entry's
  // title never is.
  if (id != BuiltInId && !title.trimmed().isEmpty()) m_rep->SetTitle(title);
  m_rep->Preview(id);
  // The chooser is accepted once Preview has been called.
  accept();
}

void TReporterFrm::NewTemplate() {
  QString title;
  if (!AskTitle(QStringLiteral("添加报表"), QStringLiteral("请输入报表名称:\t\t"), &title)) return;
  try {
    // The Id that AddTemplate answers is not needed here; Reload lists the new entry with the
    // rest.
    TRepData::AddTemplate(title, m_groupId);
  } catch (const EYlError& e) {
    ShowInfo(e.Message());
  }
  Reload();
}

void TReporterFrm::DeleteSelected() {
  int id = 0;
  QString title;
  if (!Selected(&id, &title)) return;
  // The built-in entry has no stored row to delete or rename; the user is told so, and nothing
  // else happens.
  if (id == BuiltInId) return NotForBuiltIn();
  if (!ConfirmWarning(QStringLiteral("确定要删除") + title + QStringLiteral("吗?"))) return;
  try {
    TRepData::DeleteTemplate(id);
  } catch (const EYlError& e) {
    ShowInfo(e.Message());
  }
  Reload();
}

void TReporterFrm::RenameSelected() {
  int id = 0;
  QString title;
  if (!Selected(&id, &title)) return;
  if (id == BuiltInId) return NotForBuiltIn();
  if (!AskTitle(QStringLiteral("修改报表标题"), QStringLiteral("请输入新的报表名称:\t\t"), &title)) return;
  try {
    TRepData::RenameTemplate(id, title);
  } catch (const EYlError& e) {
    ShowInfo(e.Message());
  }
  Reload();
}

void TReporterFrm::DesignSelected() {
  int id = 0;
  QString title;
  if (!Selected(&id, &title) || !m_rep) return;
  if (id == BuiltInId) {
    // The built-in layout is designed as a new template of the group, which starts from it.
    title = TRepTemplate::GroupTitle(m_groupId);
    if (!AskTitle(QStringLiteral("添加报表"), QStringLiteral("请输入报表名称:\t\t"), &title)) return;
    try {
      id = TRepData::AddTemplate(title, m_groupId);
    } catch (const EYlError& e) {
      ShowInfo(e.Message());
      // On an error no template Id exists, so the method ends without reloading or opening the
      // designer.
      return;
    }
    // Reload selects row 0, so the loop below moves the selection to the new template's row; if
    // that Id is not listed, row 0 stays selected.
    Reload();
    for (int i = 0; i < m_list->count(); ++i)
      if (m_list->item(i)->data(Qt::UserRole).toInt() == id) m_list->setCurrentRow(i);
  }
  // For the built-in entry, id is now the new template's Id, so the designer is never opened on
  // BuiltInId.
  m_rep->Design(id);
}

// Example: for a 340x240 dialog on a 1920x1080 screen with the pointer at 500,300, the dialog goes
// to 330,240. It is centred horizontally on the pointer and starts a quarter of its height above
// it. With the pointer at 1800,1000 it would run off the screen, so it is centred at 790,420.
QPoint TReporterFrm::Placement(const QPoint& pointer, const QSize& dialog, const QSize& screen) {
  const int w = dialog.width();
  const int h = dialog.height();
  int top = pointer.y() - h / 4;
  int left = pointer.x() - w / 2;
  if (h + pointer.y() > screen.height() || w + pointer.x() > screen.width()) {
    top = (screen.height() - h) / 2;
    left = (screen.width() - w) / 2;
  }
  // A side past the top or left edge is moved 10 pixels in. The next two lines then pull it back
  // from the bottom or right edge, and they win when the screen is smaller than the dialog.
  if (top < 0) top = 10;
  if (left < 0) left = 10;
  if (top + h > screen.height()) top = screen.height() - h;
  if (left + w > screen.width()) left = screen.width() - w;
  return {left, top};
}

void TReporterFrm::showEvent(QShowEvent* event) {
  const QPoint pointer = QCursor::pos();
  QScreen* screen = QGuiApplication::screenAt(pointer);
  if (!screen) screen = QGuiApplication::primaryScreen();
  if (screen) {
    const QRect area = screen->geometry();
    // The pointer is made relative to the screen under it, and Placement's answer is moved back by
    // that screen's corner. frameGeometry gives the size including the window frame. The move is
    // made before QDialog::showEvent runs.
    move(area.topLeft() + Placement(pointer - area.topLeft(), frameGeometry().size(), area.size()));
  }
  QDialog::showEvent(event);
}
