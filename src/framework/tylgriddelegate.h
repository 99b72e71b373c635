#pragma once

#include <QStyledItemDelegate>

enum class TFieldKind;

// Cell painting and editing of the data grids: optional cream background for the unselected
// cells of the 1st, 3rd, 5th ... rows, one-line text cut off with an ellipsis, a check box in the
// middle of the cell for a flag column, and a plain line editor for every editable cell. A typed text the
// column's kind cannot take is refused with a message and the cell keeps its value.
class TylGridDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  explicit TylGridDelegate(bool creamRows, QObject* parent = nullptr);

  static QColor Cream() { return QColor(255, 251, 240); }
  // The message for a typed text that a column of the kind cannot take.
  static QString InvalidValueText(TFieldKind kind, const QString& text);

  // The option a cell is painted with (its text as shown).
  void DisplayOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
    initStyleOption(option, index);
  }

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

 signals:
  // The editor's text changed (before it is posted).
  void EditChanged(const QModelIndex& index);
  // An edited value was posted to the data set.
  void ValueCommitted(const QModelIndex& index);

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

 private:
  bool m_creamRows;
};
