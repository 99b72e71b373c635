#pragma once

#include <QHBoxLayout>
#include <QToolButton>

// Pieces of the edit dialogs' input rows.

// The "..." button beside an input (a pick dialog or a pick-list editor); it takes no focus, so
// Tab walks the inputs only.
inline QToolButton* MoreButton(QWidget* parent, const QString& name) {
  auto* b = new QToolButton(parent);
  b->setObjectName(name);
  b->setText(QStringLiteral("..."));
  b->setFocusPolicy(Qt::NoFocus);
  return b;
}

// An input with its "..." button on the right.
inline QHBoxLayout* WithButton(QWidget* input, QToolButton* button) {
  auto* row = new QHBoxLayout;
  row->setSpacing(2);
  row->addWidget(input, 1);
  row->addWidget(button);
  return row;
}
