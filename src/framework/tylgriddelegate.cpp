/*
 * Paints and edits grid cells. initStyleOption adjusts every cell's option (elided text, no
 * wrapping, cream background), and paint swaps the text for a centred check box whenever the model
 * gives a check state. Editing runs through createEditor, setEditorData and setModelData around a
 * QLineEdit. An accepted value emits ValueCommitted; a value a TDataTable refuses is reported by
 * column kind once the editor has closed.
 */
#include "framework/tylgriddelegate.h"

#include <QApplication>
#include <QLineEdit>
#include <QPainter>
#include <QTimer>

#include "data/messageservice.h"
#include "data/tdatatable.h"
#include "data/tmoney.h"

// Integer and DateTime have their own wording; every other kind falls through to the number
// message.
QString TylGridDelegate::InvalidValueText(TFieldKind kind, const QString& text) {
  switch (kind) {
    case TFieldKind::Integer:
      return QStringLiteral("\"%1\" 不是有效的整数.").arg(text);
    case TFieldKind::DateTime:
      return QStringLiteral("\"%1\" 不是有效的日期.").arg(text);
    default:
      return QStringLiteral("\"%1\" 不是有效的数字.").arg(text);
  }
}

TylGridDelegate::TylGridDelegate(bool creamRows, QObject* parent)
    : QStyledItemDelegate(parent), m_creamRows(creamRows) {}

void TylGridDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
  QStyledItemDelegate::initStyleOption(option, index);
  option->textElideMode = Qt::ElideRight;
  option->features &= ~QStyleOptionViewItem::WrapText;
  // Rows are 0-based, so rows 0, 2 and 4 are the 1st, 3rd and 5th; selected cells keep the
  // selection colour.
  if (m_creamRows && index.row() % 2 == 0 && !(option->state & QStyle::State_Selected))
    option->backgroundBrush = Cream();
}

void TylGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const {
  // A flag column answers a check state: its cell shows a check box, not the words of its value.
  if (!index.data(Qt::CheckStateRole).isValid()) {
    QStyledItemDelegate::paint(painter, option, index);
    return;
  }
  QStyleOptionViewItem opt = option;
  initStyleOption(&opt, index);
  // With the text cleared, the panel draws only the background and selection.
  opt.text.clear();
  const QWidget* widget = opt.widget;
  QStyle* style = widget ? widget->style() : QApplication::style();
  style->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, painter, widget);
  QStyleOptionViewItem box = opt;
  const QRect indicator = style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, widget);
  // The box keeps the style's size but is centred in the whole cell; e.g. a 13x13 box in an 80x18
  // cell lands 33 pixels from its left and 2 from its top.
  box.rect = QStyle::alignedRect(opt.direction, Qt::AlignCenter, indicator.size(), opt.rect);
  // State bits copied from the cell are cleared, so only checked or unchecked is drawn; a partial
  // state shows as unchecked, and the box gets no focus frame.
  box.state &= ~(QStyle::State_On | QStyle::State_Off | QStyle::State_NoChange | QStyle::State_HasFocus);
  box.state |= opt.checkState == Qt::Checked ? QStyle::State_On : QStyle::State_Off;
  style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &box, painter, widget);
}

QWidget* TylGridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                       const QModelIndex& index) const {
  auto* editor = new QLineEdit(parent);
  editor->setFrame(false);
  // Signals are emitted from the const overrides of the delegate interface.
  auto* self = const_cast<TylGridDelegate*>(this);
  // A persistent index still points at the cell if rows are inserted or removed while the editor
  // is open.
  const QPersistentModelIndex where(index);
  connect(editor, &QLineEdit::textEdited, self, [self, where] { emit self->EditChanged(where); });
  return editor;
}

void TylGridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
  if (auto* line = qobject_cast<QLineEdit*>(editor)) line->setText(index.data(Qt::DisplayRole).toString());
}

void TylGridDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                   const QModelIndex& index) const {
  auto* line = qobject_cast<QLineEdit*>(editor);
  // Unchanged text is not posted, so an untouched editor neither writes nor emits ValueCommitted.
  if (!line || line->text() == index.data(Qt::DisplayRole).toString()) return;
  if (model->setData(index, line->text(), Qt::EditRole)) {
    emit const_cast<TylGridDelegate*>(this)->ValueCommitted(index);
    return;
  }
  const auto* table = qobject_cast<const TDataTable*>(model);
  // A model other than TDataTable shows no message for a refused value.
  if (!table) return;
  // The message waits until the editor has closed: a modal box inside the commit would run
  // while the view is still tearing the editor down.
  const QString message = InvalidValueText(table->FieldDef(index.column()).Kind, line->text());
  QTimer::singleShot(0, [message] {
    Messages().Ask(message, IMessageService::TIcon::Error, IMessageService::TButtons::Ok);
  });
}
