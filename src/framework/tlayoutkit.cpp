/*
 * Builders for dialog forms: each helper creates one widget or layout, names or styles it, and
 * returns it for the caller to place. TFieldGrid lays captions and inputs out in pairs of grid
 * columns, the caption at 2*column and the input at 2*column+1. Rows fills whole rows from lists
 * of cells, counting columns from zero on each row. Widgets take the given parent, while layouts
 * and the grid's captions are adopted by the layout they join.
 */
#include "framework/tlayoutkit.h"

#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

QToolButton* MoreButton(QWidget* parent, const QString& name) {
  auto* b = new QToolButton(parent);
  b->setObjectName(name);
  b->setText(QStringLiteral("..."));
  // The button never takes keyboard focus, so Tab moves from input to input.
  b->setFocusPolicy(Qt::NoFocus);
  return b;
}

QHBoxLayout* WithButton(QWidget* input, QWidget* button) {
  auto* row = new QHBoxLayout;
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(2);
  // Stretch 1 gives the input all the extra width; the button keeps its size hint.
  row->addWidget(input, 1);
  row->addWidget(button);
  return row;
}

TylEdit* TextInput(QWidget* parent, const QString& name, int maxLength, TEditType type) {
  auto* e = new TylEdit(type, parent);
  e->setObjectName(name);
  // A maxLength of zero or less leaves the editor's own limit.
  if (maxLength > 0) e->setMaxLength(maxLength);
  return e;
}

TylEdit* NumberBox(QWidget* parent, const QString& name) {
  TylEdit* e = TextInput(parent, name, 0, etNumber);
  e->SetAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return e;
}

QLabel* InfoLabel(QWidget* parent, const QString& name) {
  auto* l = new QLabel(parent);
  l->setObjectName(name);
  return l;
}

QLabel* TitleLabel(QWidget* parent, const QString& text, int larger, Qt::Alignment align) {
  auto* l = new QLabel(text, parent);
  QFont f = l->font();
  // larger adds points: a 9 pt font with larger 3 gives a 12 pt bold title.
  f.setPointSize(f.pointSize() + larger);
  f.setBold(true);
  l->setFont(f);
  l->setAlignment(align);
  return l;
}

QToolBar* CaptionToolBar(QWidget* owner, std::initializer_list<std::pair<QToolButton**, QString>> buttons) {
  auto* bar = new QToolBar(owner);
  // Each button is written through its slot, so the caller's own member pointers are set for
  // wiring up.
  for (const auto& [slot, caption] : buttons) {
    auto* b = new QToolButton(owner);
    b->setText(caption);
    bar->addWidget(b);
    *slot = b;
  }
  return bar;
}

QWidget* AddGridHolder(QVBoxLayout* root, QWidget* owner) {
  auto* holder = new QWidget(owner);
  holder->setLayout(new QVBoxLayout);
  holder->layout()->setContentsMargins(0, 0, 0, 0);
  root->addWidget(holder, 1);
  return holder;
}

QLabel* TFieldGrid::Caption(const QString& text) const {
  // The label has no parent until the grid adds it.
  auto* l = new QLabel(text);
  if (m_captions == TCaptions::AlignedRight) l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return l;
}

QLabel* TFieldGrid::Add(int row, int column, const QString& caption, QWidget* input, int span) {
  QLabel* l = Caption(caption);
  l->setBuddy(input);
  m_grid->addWidget(l, row, column * 2);
  // span counts grid columns from the input, so a span of 3 covers the input plus the caption and
  // input of the next pair.
  m_grid->addWidget(input, row, column * 2 + 1, 1, span);
  return l;
}

QLabel* TFieldGrid::Add(int row, int column, const QString& caption, QLayout* input, int span) {
  QLabel* l = Caption(caption);
  // The caption leads to the row's first widget: the input, not its button.
  if (input->count() > 0 && input->itemAt(0)->widget()) l->setBuddy(input->itemAt(0)->widget());
  m_grid->addWidget(l, row, column * 2);
  m_grid->addLayout(input, row, column * 2 + 1, 1, span);
  return l;
}

// column goes up by one per cell whatever its span, so a wide cell needs the caller to leave the
// columns it covers empty.
void TFieldGrid::Rows(std::initializer_list<std::initializer_list<TCell>> rows, int first) {
  int row = first;
  for (const auto& cells : rows) {
    int column = 0;
    for (const TCell& cell : cells) {
      // A cell with Layout set goes to the layout overload; otherwise its Widget is placed.
      if (cell.Layout)
        Add(row, column++, cell.Caption, cell.Layout, cell.Span);
      else
        Add(row, column++, cell.Caption, cell.Widget, cell.Span);
    }
    ++row;
  }
}
