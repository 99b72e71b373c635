#pragma once

#include <QListWidget>

#include "objs/tsharelines.h"

// The share-room list of the meter dialog: one line per share, each holding its own copy of the
// share (the line rules are TShareLines'). Removing a line keeps the same position selected.
class TListBox : public QListWidget {
  Q_OBJECT

 public:
  explicit TListBox(QWidget* parent = nullptr);

  // Appends a line for the share and answers its position.
  int AddShare(const RMeterShare& share);
  // Appends the share unless a line of its room is listed; answers whether it was added.
  bool AddShareUnlessListed(const RMeterShare& share);
  // The position of the line of that room, or -1.
  int FindShare(int roomId) const { return m_lines.Find(roomId); }
  // Removes the line at position (ignored when out of range) and selects the same position, or
  // the last line when the removed one was last.
  void RemoveShare(int position);
  // Replaces every line by the shares, in order; Shares reads them back in line order.
  void LoadShares(const RMeterShares& shares);
  const RMeterShares& Shares() const { return m_lines.Items(); }
  void ClearShares();

 private:
  TShareLines m_lines;
};
