#pragma once

#include <QHeaderView>

// The indicator column left of the rows. Numbered: the 1-based row number, the current row's in
// bold, and "NO" in the corner above it. Plain: a triangle marks the current row.
class TylGridIndicator : public QHeaderView {
  Q_OBJECT

 public:
  TylGridIndicator(bool numbered, int minimumWidth, QWidget* parent = nullptr);

  bool Numbered() const { return m_numbered; }
  void SetCurrentRow(int row);
  int CurrentRow() const { return m_currentRow; }
  QSize sizeHint() const override;

 protected:
  void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

 private:
  bool m_numbered;
  int m_minimumWidth;
  int m_currentRow = -1;
};
