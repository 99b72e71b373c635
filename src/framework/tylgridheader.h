#pragma once

#include <QHeaderView>

class TTitleSort;

// Column titles of the data grids. A caption "上|下" makes a two-level title: adjacent columns
// whose captions share the upper part show it once, spanning them; a caption without "|" spans
// both levels. Columns that carry a sort mark show an arrow, and, while several columns are
// marked, the mark's priority.
class TylGridHeader : public QHeaderView {
  Q_OBJECT

 public:
  TylGridHeader(int levelHeight, QWidget* parent = nullptr);

  void SetSortMarks(const TTitleSort* marks) { m_marks = marks; }
  // 2 when a shown column has a two-level caption, else 1.
  int Levels() const;
  int LevelHeight() const;
  // The caption split into its upper and lower part (upper empty for a one-level caption).
  static std::pair<QString, QString> SplitCaption(const QString& caption);

  QSize sizeHint() const override;

 protected:
  void paintSection(QPainter* painter, const QRect& rect, int section) const override;

 private:
  QString Caption(int logicalIndex) const;
  QString FieldName(int logicalIndex) const;
  void DrawCell(QPainter* painter, const QRect& cell, const QRect& clip, int logicalIndex,
                const QString& text, Qt::Alignment alignment, bool withMark) const;

  int m_levelHeight;
  const TTitleSort* m_marks = nullptr;
};
