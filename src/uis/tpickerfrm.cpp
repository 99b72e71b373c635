/*
 * Builds the pick dialog around a list object: a search box over a grid of the list's data, a
 * settings button, and new, OK and cancel buttons. Commands from the buttons, the grid menu and a
 * double click go through Guarded to the list's Add, Edit, Delete or Pick. Execute makes the
 * dialog the list's dialog parent, and the destructor clears that again.
 */
#include "uis/tpickerfrm.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include "data/tdatatable.h"
#include "framework/commandguard.h"
#include "framework/tpubfrm.h"
#include "framework/tyledit.h"
#include "uis/iviewlist.h"
#include "uis/tdbgrid.h"

TPickerFrm::TPickerFrm(IViewList& list, bool multiple, int layoutKey, QWidget* parent)
    : TaFrm(parent,
            Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint),
      m_list(list),
      m_multiple(multiple) {
  setObjectName(QStringLiteral("PickerFrm"));
  setWindowTitle(QStringLiteral("选择"));
  setModal(true);
  SetPosition(poOwnerFormCenter);
  resize(640, 460);

  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  imgPicture1 = new QLabel(this);
  imgPicture1->setPixmap(PubFrm().Icon16(QStringLiteral("find")).pixmap(16, 16));
  auto* searchLabel = new QLabel(QStringLiteral("搜索一下"), this);
  edtValue1 = new TylEdit(this);
  edtValue1->setObjectName(QStringLiteral("edtValue1"));
  edtValue1->SetTabOnEnter(false);
  searchLabel->setBuddy(edtValue1);
  btnMore1 = new QPushButton(QStringLiteral("设置 ▼"), this);
  btnMore1->setObjectName(QStringLiteral("btnMore1"));
  btnMore1->setAutoDefault(false);
  top->addWidget(imgPicture1);
  top->addWidget(searchLabel);
  top->addWidget(edtValue1, 1);
  top->addWidget(btnMore1);
  layout->addLayout(top);

  auto* panel = new QWidget(this);
  DBGrid1 = new TDBGrid(this, layoutKey, list.ListData(), panel);
  DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
  // Confirm uses the same flag to choose between the current row and the grid's selected rows.
  DBGrid1->SetMultiSelect(multiple);
  layout->addWidget(panel, 1);

  auto* bottom = new QHBoxLayout;
  btnNew1 = new QPushButton(PubFrm().Icon16(QStringLiteral("add")), QStringLiteral("新增"), this);
  btnNew1->setObjectName(QStringLiteral("btnNew1"));
  btnNew1->setAutoDefault(false);
  btnOk1 = new QPushButton(PubFrm().Icon16(QStringLiteral("ok")), QStringLiteral("确定"), this);
  btnOk1->setObjectName(QStringLiteral("btnOk1"));
  // OK is the default button; the other buttons have auto-default off, so focusing one of them
  // does not make Enter press it.
  btnOk1->setDefault(true);
  Button2 = new QPushButton(PubFrm().Icon16(QStringLiteral("cancel")), QStringLiteral("取消"), this);
  Button2->setObjectName(QStringLiteral("Button2"));
  Button2->setAutoDefault(false);
  bottom->addWidget(btnNew1);
  bottom->addStretch(1);
  bottom->addWidget(btnOk1);
  bottom->addWidget(Button2);
  layout->addLayout(bottom);

  // The grid's own menu gains the list's commands: adding and editing on top, deleting below.
  QMenu* menu = DBGrid1->PopupMenuYl();
  // With an empty menu, first is null and insertAction appends, so add and edit then land at the
  // end.
  QAction* first = menu->actions().isEmpty() ? nullptr : menu->actions().first();
  QAction* add = new QAction(PubFrm().Icon16(QStringLiteral("add")), QStringLiteral("添加"), menu);
  QAction* edit = new QAction(PubFrm().Icon16(QStringLiteral("edit")), QStringLiteral("修改"), menu);
  QAction* del = new QAction(PubFrm().Icon16(QStringLiteral("delete")), QStringLiteral("删除"), menu);
  menu->insertAction(first, add);
  menu->insertAction(first, edit);
  // This separator parts the list's commands from the grid's own first action.
  menu->insertSeparator(first);
  menu->addSeparator();
  menu->addAction(del);
  connect(add, &QAction::triggered, this, Guarded([this] { m_list.Add(); }));
  connect(edit, &QAction::triggered, this, Guarded([this] { m_list.Edit(); }));
  connect(del, &QAction::triggered, this, Guarded([this] { m_list.Delete(); }));

  // The settings button opens the grid's popup at the button.
  connect(btnMore1, &QPushButton::clicked, this, [this] { DBGrid1->PopupButtonClick(btnMore1); });
  connect(btnNew1, &QPushButton::clicked, this, Guarded([this] { m_list.Add(); }));
  connect(btnOk1, &QPushButton::clicked, this, Guarded([this] { Confirm(); }));
  connect(Button2, &QPushButton::clicked, this, &TPickerFrm::reject);
  connect(DBGrid1, &TylCustomGrid::DblClick, this, Guarded([this] { Confirm(); }));
  // Every change of the text runs a quick search in the grid.
  connect(edtValue1, &QLineEdit::textChanged, this,
          [this](const QString& text) { DBGrid1->QuickSearch(text); });

  setTabOrder(edtValue1, DBGrid1);
  setTabOrder(DBGrid1, btnOk1);
  setTabOrder(btnOk1, Button2);
  setTabOrder(Button2, btnNew1);
  setTabOrder(btnNew1, btnMore1);
  DBGrid1->setFocus();
}

TPickerFrm::~TPickerFrm() {
  // The list belongs to the caller and outlives the dialog, so it must not keep pointing at this
  // dialog.
  m_list.SetDialogParent(nullptr);
}

bool TPickerFrm::Execute(IViewList& list, bool multiple, int layoutKey, QWidget* parent) {
  TPickerFrm frm(list, multiple, layoutKey, parent);
  // While the dialog runs, the list's own dialogs open over it.
  list.SetDialogParent(&frm);
  return frm.exec() == QDialog::Accepted;
}

void TPickerFrm::Confirm() {
  TDataTable* data = m_list.ListData();
  if (!m_multiple) {
    // In single mode the dialog stays open when Pick answers false, for example with no handler or
    // no row.
    if (m_list.Pick()) accept();
    return;
  }
  if (data && data->Active()) {
    // The chosen rows in grid order; rows hidden by the search are not among them.
    const QList<int> rows = DBGrid1->SelectedRows();
    TControlsLock quiet(*data);
    for (int row : rows) {
      // Each selected row is made current before Pick, since Pick reads the current row's record;
      // Pick's answer is not checked here.
      data->SetRecNo(row);
      m_list.Pick();
    }
  }
  // With several rows allowed, the dialog is accepted even when no row was chosen or the list is
  // not active.
  accept();
}
