#pragma once

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

#include "framework/commandguard.h"
#include "framework/tyledit.h"
#include "uis/tcombobox.h"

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

// A named edit box; maxLength 0 leaves the length open.
inline TylEdit* TextInput(QWidget* parent, const QString& name, int maxLength = 0, TEditType type = etFree) {
  auto* e = new TylEdit(type, parent);
  e->setObjectName(name);
  if (maxLength > 0) e->setMaxLength(maxLength);
  return e;
}

// A named read-only label (the room a record belongs to, and the like).
inline QLabel* InfoLabel(QWidget* parent, const QString& name) {
  auto* l = new QLabel(parent);
  l->setObjectName(name);
  return l;
}

// An editable combo over a pick list with its "..." button, which edits the list; the row to
// put in a form.
inline QHBoxLayout* PickListRow(QWidget* parent, const QString& name, int listKey, TComboBox*& combo,
                                QToolButton*& button) {
  combo = new TComboBox(parent, true);
  combo->setObjectName(name);
  button = MoreButton(parent, QStringLiteral("btn") + name.mid(3));
  combo->FillPickList(listKey);
  TComboBox* c = combo;
  QObject::connect(button, &QToolButton::clicked, c, Guarded([c, listKey] { c->EditPickList(listKey); }));
  return WithButton(combo, button);
}

// A community input over a record's CommunityId and CommunityName: loading selects (or adds) the
// record's community, reading takes the chosen one's key and name (null and empty when none).
template <class R>
void LoadCommunity(TComboBox* combo, const R& r) {
  combo->SetCommunity(r.CommunityId, r.CommunityName);
}
template <class R>
void StoreCommunity(const TComboBox* combo, R& r) {
  r.CommunityId = combo->CommunityId();
  r.CommunityName = combo->Community().Name;
}
