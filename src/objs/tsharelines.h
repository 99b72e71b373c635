#pragma once

#include <QHash>
#include <QString>

#include "objs/tmeterset.h"
#include "objs/troomset.h"

// The share rooms of a public meter as the meter dialog lists them: one line per share, in
// order, each holding its own copy of the share. At most one line per room is added by picking;
// membership is kept in a hash so that picking thousands of rooms costs no scan per room.
class TShareLines {
 public:
  // The line of a share: community, building, unit text and door number run together. The unit
  // text is the unit with its first "单元" removed and the rest trimmed, then "单元" again when
  // something is left ("3单元" and "3" both read "3单元"); an empty unit adds nothing.
  static QString LineText(const RMeterShare& share);
  // A new share (key 0, no meter yet) for a picked room, with the room's names and areas (0 for
  // none).
  static RMeterShare ShareOfRoom(const RRoom& room);

  int Count() const { return m_shares.size(); }
  const RMeterShare& At(int position) const { return m_shares.at(position); }
  QString Text(int position) const { return LineText(m_shares.at(position)); }

  // Appends a line for the share and answers its position.
  int Add(const RMeterShare& share);
  // Appends the share unless a line of the same room is listed; answers whether it was added.
  bool AddUnlessListed(const RMeterShare& share);
  // The position of the line whose share has that room, or -1.
  int Find(int roomId) const;
  bool Contains(int roomId) const { return m_rooms.contains(roomId); }
  // Removes the line at position (ignored when out of range) and answers the position to select
  // afterwards: the same position, or the last line when the removed one was last (-1 when none
  // is left). An ignored removal answers the position unchanged.
  int Remove(int position);
  // Replaces every line by the shares, in order.
  void Load(const RMeterShares& shares);
  void Clear();
  // Every share in line order.
  const RMeterShares& Items() const { return m_shares; }

 private:
  RMeterShares m_shares;
  QHash<int, int> m_rooms;  // room key -> number of lines of that room
};
