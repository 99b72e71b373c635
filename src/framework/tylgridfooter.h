#pragma once

#include <QHash>
#include <QTableView>
#include <QWidget>

class TDataTable;

// The footer row under a grid's rows: the sum of each column that has one, right-aligned under
// the column and following it as columns move, resize and scroll. Sums are computed again only
// after the data changed.
class TylGridFooter : public QWidget {
  Q_OBJECT

 public:
  explicit TylGridFooter(QTableView* grid);

  void AddSum(int field);
  bool HasSums() const { return !m_fields.isEmpty(); }
  // The text shown under a field ("" when it has no sum).
  QString Text(int field) const;
  void Invalidate();
  int FooterHeight() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  TDataTable* Table() const;

  QTableView* m_grid;
  QList<int> m_fields;
  mutable QHash<int, QString> m_texts;
  mutable bool m_valid = false;
};
