/*
 * Shows one row per column item, with a tick text in column 1 for a visible one; a click anywhere
 * on a row flips its tick. Items copies the stored items and sets each Visible from its row,
 * relying on the rows keeping the order and count of the items given to the constructor.
 */
#include "framework/txvisiblefrm.h"
#include "framework/thelpfrm.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The tick text itself is the visibility state; Items compares column 1 with it.
const QString Tick = QStringLiteral("√");

}  // namespace

TxVisibleFrm::TxVisibleFrm(const RColItems& items, QWidget* parent) : QDialog(parent), m_items(items) {
  setWindowTitle(QStringLiteral("列选择"));
  THelpFrm::AddHelpKey(this, QStringLiteral("xVisible"));
  m_list = new QTreeWidget(this);
  m_list->setColumnCount(2);
  m_list->setHeaderLabels({QStringLiteral("列名称"), QStringLiteral("显示")});
  m_list->setRootIsDecorated(false);
  m_list->setUniformRowHeights(true);
  m_list->header()->setSectionResizeMode(0, QHeaderView::Stretch);
  m_list->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
  m_list->header()->setStretchLastSection(false);
  for (const RColItem& item : items) {
    auto* row = new QTreeWidgetItem(m_list, {item.Caption, item.Visible ? Tick : QString()});
    row->setTextAlignment(1, Qt::AlignCenter);
  }
  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton(QStringLiteral("确定(&Y)"), QDialogButtonBox::AcceptRole)->setDefault(true);
  buttons->addButton(QStringLiteral("取消(&Q)"), QDialogButtonBox::RejectRole);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_list);
  layout->addWidget(buttons);
  resize(320, 400);

  connect(m_list, &QTreeWidget::itemClicked, this,
          [this](QTreeWidgetItem* item) { ToggleRow(m_list->indexOfTopLevelItem(item)); });
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void TxVisibleFrm::ToggleRow(int row) {
  QTreeWidgetItem* item = m_list->topLevelItem(row);
  if (item) item->setText(1, item->text(1) == Tick ? QString() : Tick);
}

RColItems TxVisibleFrm::Items() const {
  RColItems items = m_items;
  // Row i belongs to item i because the rows are made in item order and nothing reorders them.
  for (int i = 0; i < items.size(); ++i) items[i].Visible = m_list->topLevelItem(i)->text(1) == Tick;
  return items;
}
