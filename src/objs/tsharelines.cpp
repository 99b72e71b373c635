/*
 * Keeps a meter's share lines in order, together with a count of lines per room. Add and Remove
 * update both, so Contains answers from the hash and Find scans only when the room is listed.
 */
#include "objs/tsharelines.h"

QString TShareLines::LineText(const RMeterShare& share) {
  QString unit = share.UnitNo;
  const QString word = QStringLiteral("单元");
  const qsizetype at = unit.indexOf(word);
  // Example: " 2单元东" loses the word to give " 2东", is trimmed to "2东" and reads "2东单元".
  if (at >= 0) unit.remove(at, word.size());
  unit = unit.trimmed();
  if (!unit.isEmpty()) unit += word;
  return share.CommunityName + share.HouseName + unit + share.RoomName;
}

RMeterShare TShareLines::ShareOfRoom(const RRoom& room) {
  RMeterShare s;
  s.RoomId = room.Id;
  s.RoomName = room.Name;
  s.UnitNo = room.UnitNo;
  s.HouseName = room.HouseName;
  s.CommunityName = room.CommunityName;
  s.BuildArea = room.BuildArea.toDouble();
  s.UseArea = room.UseArea.toDouble();
  return s;
}

int TShareLines::Add(const RMeterShare& share) {
  m_shares.append(share);
  // This is a count rather than a flag because Add lets one room hold several lines; Remove drops
  // the key only at zero.
  ++m_rooms[share.RoomId];
  return m_shares.size() - 1;
}

bool TShareLines::AddUnlessListed(const RMeterShare& share) {
  if (Contains(share.RoomId)) return false;
  Add(share);
  return true;
}

int TShareLines::Find(int roomId) const {
  if (!Contains(roomId)) return -1;
  for (int i = 0; i < m_shares.size(); ++i)
    if (m_shares.at(i).RoomId == roomId) return i;
  return -1;
}

int TShareLines::Remove(int position) {
  if (position < 0 || position >= m_shares.size()) return position;
  const int room = m_shares.at(position).RoomId;
  if (--m_rooms[room] <= 0) m_rooms.remove(room);
  m_shares.removeAt(position);
  // Example: removing position 2 of three lines leaves two, so min(2, 1) selects the new last line
  // at 1.
  return std::min(position, static_cast<int>(m_shares.size()) - 1);
}

void TShareLines::Load(const RMeterShares& shares) {
  Clear();
  m_shares.reserve(shares.size());
  for (const RMeterShare& s : shares) Add(s);
}

void TShareLines::Clear() {
  m_shares.clear();
  m_rooms.clear();
}
