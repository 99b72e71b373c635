/*
 * Keeps the widget's rows and m_lines in step: each change is made to both, so a row index names
 * the same share in each.
 */
#include "uis/tlistbox.h"

TListBox::TListBox(QWidget* parent) : QListWidget(parent) {}

int TListBox::AddShare(const RMeterShare& share) {
  const int at = m_lines.Add(share);
  addItem(m_lines.Text(at));
  return at;
}

bool TListBox::AddShareUnlessListed(const RMeterShare& share) {
  if (m_lines.Contains(share.RoomId)) return false;
  AddShare(share);
  return true;
}

void TListBox::RemoveShare(int position) {
  if (position < 0 || position >= count()) return;
  const int selected = m_lines.Remove(position);
  delete takeItem(position);
  // Selects the position that the share lines' Remove answers.
  setCurrentRow(selected);
}

void TListBox::LoadShares(const RMeterShares& shares) {
  clear();
  m_lines.Load(shares);
  QStringList texts;
  texts.reserve(m_lines.Count());
  // The texts are collected first and then added in one call.
  for (int i = 0; i < m_lines.Count(); ++i) texts.append(m_lines.Text(i));
  addItems(texts);
}

void TListBox::ClearShares() {
  clear();
  m_lines.Clear();
}
