/*
 * Builds the sort dialog as a flat tree list whose rows keep the field name and a direction code
 * ("ASC", "DESC" or empty) in item data, while column 1 shows the direction's label. SetSortString
 * clears every direction and then moves each named field to the front in text order. Joined reads
 * the rows back top to bottom, so row order is sort priority. The up/down buttons and drag moves
 * reorder rows, and UpdateButtons enables each button only where a move is possible.
 */
#include "framework/tsortfrm.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "data/tsorttext.h"
#include "framework/tfixedrows.h"
#include "framework/thelpfrm.h"

namespace {

// Both values sit on column 0 under their own roles, apart from the texts the user sees.
constexpr int NameRole = Qt::UserRole;
constexpr int DirectionRole = Qt::UserRole + 1;

}  // namespace

TSortFrm::TSortFrm(const QVector<TField>& fields, QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("排序"));
  THelpFrm::AddHelpKey(this, QStringLiteral("Sort"));
  m_list = new QTreeWidget(this);
  m_list->setColumnCount(2);
  m_list->setHeaderLabels({QStringLiteral("列名称"), QStringLiteral("排序方式")});
  m_list->setRootIsDecorated(false);
  FixRowHeights(m_list);
  m_list->setSelectionMode(QAbstractItemView::SingleSelection);
  // Internal drag moves reorder the rows; the rowsMoved and rowsInserted connections below refresh
  // the buttons after a drop.
  m_list->setDragDropMode(QAbstractItemView::InternalMove);
  m_list->setDefaultDropAction(Qt::MoveAction);
  m_list->header()->setSectionResizeMode(0, QHeaderView::Stretch);
  m_list->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
  m_list->header()->setStretchLastSection(false);
  for (const TField& f : fields) {
    auto* item = new QTreeWidgetItem(m_list, {f.Label, QString()});
    item->setData(0, NameRole, f.Name);
    item->setData(0, DirectionRole, QString());
    // Rows lack ItemIsDropEnabled, so a dragged row cannot be dropped onto another row as its
    // child.
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsDragEnabled);
  }

  m_up = new QPushButton(QStringLiteral("上移(&U)"), this);
  m_down = new QPushButton(QStringLiteral("下移(&D)"), this);
  auto* hint =
      new QLabel(QStringLiteral("提示:双击空白处切换排序方式(升/降/无),单击上下移动键调整优先顺序"), this);
  hint->setWordWrap(true);
  auto* buttons = new QDialogButtonBox(this);
  QPushButton* ok = buttons->addButton(QStringLiteral("确定(&Y)"), QDialogButtonBox::AcceptRole);
  buttons->addButton(QStringLiteral("取消(&Q)"), QDialogButtonBox::RejectRole);
  ok->setDefault(true);

  auto* side = new QVBoxLayout;
  side->addWidget(m_up);
  side->addWidget(m_down);
  side->addStretch();
  auto* body = new QHBoxLayout;
  body->addWidget(m_list, 1);
  body->addLayout(side);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(body, 1);
  layout->addWidget(hint);
  layout->addWidget(buttons);
  resize(420, 380);

  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(m_list, &QTreeWidget::itemDoubleClicked, this,
          [this](QTreeWidgetItem* item) { CycleRow(m_list->indexOfTopLevelItem(item)); });
  connect(m_up, &QPushButton::clicked, this, [this] { MoveSelected(-1); });
  connect(m_down, &QPushButton::clicked, this, [this] { MoveSelected(1); });
  connect(m_list, &QTreeWidget::itemSelectionChanged, this, &TSortFrm::UpdateButtons);
  connect(m_list->model(), &QAbstractItemModel::rowsMoved, this, &TSortFrm::UpdateButtons);
  connect(m_list->model(), &QAbstractItemModel::rowsInserted, this, &TSortFrm::UpdateButtons);
  // Starts with the first row current so the move buttons have a target.
  if (m_list->topLevelItemCount() > 0) m_list->setCurrentItem(m_list->topLevelItem(0));
  UpdateButtons();
}

void TSortFrm::SetDirection(QTreeWidgetItem* item, const QString& direction) {
  item->setData(0, DirectionRole, direction);
  // Any code other than "ASC" or "DESC" shows an empty label.
  item->setText(1, direction == QLatin1String("ASC")    ? QStringLiteral("升序")
                   : direction == QLatin1String("DESC") ? QStringLiteral("降序")
                                                        : QString());
}

void TSortFrm::SetSortString(const QString& text) {
  // Every direction is cleared first, so fields the text does not name end with none.
  for (int i = 0; i < m_list->topLevelItemCount(); ++i) SetDirection(m_list->topLevelItem(i), QString());
  int place = 0;
  // Example: rows A, B, C and text "C DESC,A ASC": C moves to place 0 (order C, A, B), then A is
  // looked for from place 1 and stays there, so the result is C descending, A ascending, B with
  // none. Names the list lacks match nothing and are skipped.
  for (const TSortItem& s : TSortText::Parse(text)) {
    // The search starts at place, so a field already placed is not matched again when the text
    // names it twice.
    for (int i = place; i < m_list->topLevelItemCount(); ++i) {
      QTreeWidgetItem* item = m_list->topLevelItem(i);
      // Names match regardless of case.
      if (item->data(0, NameRole).toString().compare(s.FieldName, Qt::CaseInsensitive) != 0) continue;
      SetDirection(item, s.Descending ? QStringLiteral("DESC") : QStringLiteral("ASC"));
      m_list->insertTopLevelItem(place++, m_list->takeTopLevelItem(i));
      break;
    }
  }
  if (m_list->topLevelItemCount() > 0) m_list->setCurrentItem(m_list->topLevelItem(0));
  UpdateButtons();
}

QString TSortFrm::Joined(bool labels) const {
  QString text;
  for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* item = m_list->topLevelItem(i);
    const QString direction = item->data(0, DirectionRole).toString();
    if (direction.isEmpty()) continue;
    text += u',' + (labels ? item->text(0) + u' ' + item->text(1)
                           : item->data(0, NameRole).toString() + u' ' + direction);
  }
  // Each part starts with a comma, so mid(1) drops the leading one; with no parts the text stays
  // "".
  return text.mid(1);
}

QString TSortFrm::SortString() const {
  return Joined(false);
}

QString TSortFrm::SortLabels() const {
  return Joined(true);
}

void TSortFrm::CycleRow(int row) {
  QTreeWidgetItem* item = m_list->topLevelItem(row);
  if (!item) return;
  const QString d = item->data(0, DirectionRole).toString();
  // The cycle is empty to ASC to DESC to empty; any other stored code also goes back to empty.
  SetDirection(item, d.isEmpty()                 ? QStringLiteral("ASC")
                     : d == QLatin1String("ASC") ? QStringLiteral("DESC")
                                                 : QString());
}

void TSortFrm::MoveSelected(int step) {
  QTreeWidgetItem* item = m_list->currentItem();
  if (!item) return;
  const int from = m_list->indexOfTopLevelItem(item);
  const int to = from + step;
  // A move past either end does nothing.
  if (to < 0 || to >= m_list->topLevelItemCount()) return;
  m_list->insertTopLevelItem(to, m_list->takeTopLevelItem(from));
  // The item is made current again after reinsertion so it stays selected for the next move.
  m_list->setCurrentItem(item);
  UpdateButtons();
}

void TSortFrm::UpdateButtons() {
  QTreeWidgetItem* item = m_list->currentItem();
  const int row = item ? m_list->indexOfTopLevelItem(item) : -1;
  m_up->setEnabled(row > 0);
  // Example: with 3 rows and row 2 current, up is enabled and down is not; with no current row
  // (-1) both are disabled.
  m_down->setEnabled(row >= 0 && row < m_list->topLevelItemCount() - 1);
}
