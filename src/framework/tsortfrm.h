#pragma once

#include <QDialog>
#include <QVector>

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// The sort dialog: one row per sortable field with its label and direction ("升序", "降序" or
// nothing). A double click cycles a row's direction, "上移"/"下移" or dragging change the order
// of priority. The dialog takes the data set's sort text and gives back the edited one.
class TSortFrm : public QDialog {
  Q_OBJECT

 public:
  struct TField {
    QString Name;
    QString Label;
  };

  explicit TSortFrm(const QVector<TField>& fields, QWidget* parent = nullptr);

  // Shows a sort text: each field it names gets its direction and moves to its place in the text.
  // A text that names fields the dialog does not list is shown as far as it can be.
  void SetSortString(const QString& text);
  // "RoomNo ASC,UnitNo DESC": the rows with a direction, in row order; "" when none has one.
  QString SortString() const;
  // The same with labels: "门牌编号 升序,单元 降序".
  QString SortLabels() const;

  QTreeWidget* List() const { return m_list; }
  QPushButton* UpButton() const { return m_up; }
  QPushButton* DownButton() const { return m_down; }
  // Cycles the row's direction: none, ascending, descending, none.
  void CycleRow(int row);
  // Moves the selected row one place up (-1) or down (+1); it stays selected.
  void MoveSelected(int step);

 private:
  static void SetDirection(QTreeWidgetItem* item, const QString& direction);
  QString Joined(bool labels) const;
  void UpdateButtons();

  QTreeWidget* m_list;
  QPushButton* m_up;
  QPushButton* m_down;
};
