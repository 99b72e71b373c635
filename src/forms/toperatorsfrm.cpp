/*
 * Builds the operators dialog. An icon view lists the login of each row of an operator set opened
 * at construction, and the add, properties and delete buttons drive one shared editor dialog.
 * Before each exec the action installs a save handler on the editor, so every change is written
 * through the set at once. The icon list is then patched to match instead of being reloaded. The
 * rights checklist is added to the editor on the first show.
 */
#include "forms/toperatorsfrm.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "data/eylerror.h"
#include "data/messageservice.h"
#include "data/trecorddesc.h"
#include "forms/maintresources.h"
#include "forms/toperatoreditorfrm.h"
#include "framework/commandguard.h"
#include "framework/tpictures.h"
#include "maint/toperatorset.h"
#include "office/toperator.h"

TOperatorsFrm::TOperatorsFrm(QWidget* parent) : TAInfoDlgFrm(parent) {
  setObjectName(QStringLiteral("OperatorsFrm"));
  setWindowTitle(QStringLiteral("操作员及权限"));
  InitMaintResources();

  auto* picture = new QLabel(Body());
  picture->setObjectName(QStringLiteral("Image1"));
  picture->setPixmap(TPictures::BuiltIn(QStringLiteral(":/maint/operators.svg"), QSize(64, 64)));
  picture->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

  ListView1 = new QListWidget(Body());
  ListView1->setObjectName(QStringLiteral("ListView1"));
  // Icon mode with a fixed grid cell and static movement: icons cannot be dragged, and they reflow
  // when the view is resized.
  ListView1->setViewMode(QListView::IconMode);
  ListView1->setIconSize(QSize(32, 32));
  ListView1->setGridSize(QSize(96, 72));
  ListView1->setMovement(QListView::Static);
  ListView1->setResizeMode(QListView::Adjust);
  ListView1->setWordWrap(true);
  ListView1->setMinimumSize(380, 240);

  Button2 = new QPushButton(QStringLiteral("添加"), Body());
  btnProp1 = new QPushButton(QStringLiteral("属性"), Body());
  btnDelete1 = new QPushButton(QStringLiteral("删除"), Body());
  Button2->setObjectName(QStringLiteral("Button2"));
  btnProp1->setObjectName(QStringLiteral("btnProp1"));
  btnDelete1->setObjectName(QStringLiteral("btnDelete1"));

  auto* right = new QVBoxLayout;
  right->addWidget(new QLabel(QStringLiteral("用户列表"), Body()));
  right->addWidget(ListView1, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  for (QPushButton* b : {Button2, btnProp1, btnDelete1}) buttons->addWidget(b);
  right->addLayout(buttons);
  auto* layout = new QHBoxLayout(Body());
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(picture);
  layout->addLayout(right, 1);

  // One editor is created here and reused for every add and edit.
  m_editor = new TOperatorEditorFrm(this);
  m_set = new TOperatorSet(this);
  m_set->Open();
  // One icon per row of the set, in the set's order. Each is labelled with the login name that
  // SelectedLogin later reads back.
  for (m_set->First(); !m_set->Eof(); m_set->Next()) AddIcon(m_set->UserIdField().AsString());

  connect(Button2, &QPushButton::clicked, this, Guarded([this] { Add(); }));
  connect(btnProp1, &QPushButton::clicked, this, Guarded([this] { Edit(); }));
  connect(btnDelete1, &QPushButton::clicked, this, Guarded([this] { Delete(); }));
  connect(ListView1, &QListWidget::itemDoubleClicked, this, Guarded([this] { Edit(); }));
  // Properties and delete are enabled only while an icon is selected.
  connect(ListView1, &QListWidget::itemSelectionChanged, this, [this] { UpdateButtons(); });
  UpdateButtons();
}

TOperatorsFrm::~TOperatorsFrm() = default;

void TOperatorsFrm::showEvent(QShowEvent* event) {
  // The flag makes the rights get added on the first show only, so later shows do not add them to
  // the editor again.
  if (!m_rightsAdded) {
    m_rightsAdded = true;
    for (const TRightEntry& e : OperatorRightEntries()) m_editor->AddRight(e.Caption, e.Right);
  }
  TAInfoDlgFrm::showEvent(event);
}

QString TOperatorsFrm::SelectedLogin() const {
  const QList<QListWidgetItem*> selected = ListView1->selectedItems();
  // An icon's text is its login name. The result is empty when nothing is selected, and Edit and
  // Delete then do nothing.
  return selected.isEmpty() ? QString() : selected.constFirst()->text();
}

void TOperatorsFrm::AddIcon(const QString& login) {
  auto* item = new QListWidgetItem(
      QIcon(TPictures::BuiltIn(QStringLiteral(":/maint/operator.svg"), QSize(32, 32))), login, ListView1);
  item->setTextAlignment(Qt::AlignHCenter | Qt::AlignTop);
}

void TOperatorsFrm::RemoveSelectedIcon() {
  // Deleting a QListWidgetItem also removes it from the view.
  for (QListWidgetItem* item : ListView1->selectedItems()) delete item;
  UpdateButtons();
}

void TOperatorsFrm::UpdateButtons() {
  const bool selected = !ListView1->selectedItems().isEmpty();
  btnProp1->setEnabled(selected);
  btnDelete1->setEnabled(selected);
}

void TOperatorsFrm::Add() {
  // A refused save (a taken login name) is shown and the editor stays open with what was typed.
  m_editor->SetSaveHandler([this](TOperator& op) {
    try {
      m_set->InsertOperator(op.LoginId, op.Password, op.Rights, op.Note, op.Contact, op.Name,
                            op.DiscountLimit);
    } catch (const EYlError& e) {
      ShowInfo(e.Message());
      return false;
    }
    // The icon is added only after InsertOperator returned without error, so the list never shows
    // a login the set refused.
    AddIcon(op.LoginId);
    return true;
  });
  // A default TOperator has no login, so the editor opens in its new-operator state.
  m_editor->LoadOperator(TOperator());
  m_editor->exec();
}

void TOperatorsFrm::Edit() {
  const QString login = SelectedLogin();
  // Locate moves the set onto this login, and the field reads below take that row. When the login
  // is not found, nothing happens.
  if (login.isEmpty() || !m_set->Locate(QStringLiteral("LoginId"), login)) return;
  TOperator op;
  op.LoginId = login;
  op.Name = m_set->NameField().AsString();
  op.Contact = m_set->ContactField().AsString();
  op.Note = m_set->NoteField().AsString();
  op.Rights = m_set->RightsField().AsString();
  // Every field but the password comes from the set's current row; op.Password is left at its
  // default.
  op.DiscountLimit = NullableFloat(m_set->DiscountLimitField());
  // gone is captured by reference and only read after exec returns, while this frame is still
  // alive.
  bool gone = false;
  m_editor->SetSaveHandler([this, &gone](TOperator& edited) {
    try {
      // A false from UpdateOperator sets gone. The handler still returns true so the editor
      // closes, and the message follows after exec.
      gone = !m_set->UpdateOperator(edited.LoginId, edited.Password, edited.Rights, edited.Note,
                                    edited.Contact, edited.Name, edited.DiscountLimit);
    } catch (const EYlError& e) {
      ShowInfo(e.Message());
      return false;
    }
    return true;
  });
  m_editor->LoadOperator(op);
  m_editor->exec();
  if (gone) {
    ShowInfo(QStringLiteral("操作员 %1 已不存在,可能已被其他工作站删除.").arg(login));
    // The editor runs under exec, so the selection is still the icon Edit started from, and
    // removing the selected icon removes this login's icon.
    RemoveSelectedIcon();
  }
}

void TOperatorsFrm::Delete() {
  const QString login = SelectedLogin();
  if (login.isEmpty() || !m_set->Locate(QStringLiteral("LoginId"), login)) return;
  // A no from ConfirmDelete leaves both the set and the icon list untouched.
  if (!ConfirmDelete(login)) return;
  m_set->DeleteOperator(login);
  RemoveSelectedIcon();
}

void TOperatorsFrm::OpenOperators(QWidget* parent) {
  // The dialog lives on the stack: exec blocks, and the dialog and its children go away when this
  // returns.
  TOperatorsFrm dialog(parent);
  dialog.exec();
}
