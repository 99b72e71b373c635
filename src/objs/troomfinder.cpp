/*
 * Matches what a clerk types against rooms read once from the database. Load normalizes each
 * room's community, building, unit and door texts the same way typed text is normalized. Match
 * tries four rules from most to least specific and returns the rooms of the first rule that finds
 * any, and Find turns that result into one room or a message.
 */
#include "objs/troomfinder.h"

#include <functional>

#include "data/trecordset.h"

namespace {

// The number a building or unit name starts with: "2号楼" -> "2", "10栋" -> "10", "1单元" -> "1".
QString LeadingNumber(const QString& name) {
  int n = 0;
  while (n < name.size() && name.at(n).isDigit()) ++n;
  return name.left(n);
}

// A unit as it reads before a door number: "1" and "1单元" both give "1单元".
QString UnitText(const QString& unit) {
  if (unit.isEmpty()) return {};
  bool digits = true;
  // Only all-digit units get the suffix, so '1' and '1单元' read alike.
  for (QChar c : unit) digits = digits && c.isDigit();
  return digits ? unit + QStringLiteral("单元") : unit;
}

}  // namespace

QString TRoomFinder::TRoom::Text() const {
  return Community + House + UnitText(Unit) + Door;
}

QString TRoomFinder::Normalized(const QString& typed) {
  QString out;
  out.reserve(typed.size());
  for (QChar c : typed) {
    const char16_t u = c.unicode();
    if (c.isSpace()) continue;
    // For example, full-width digit U+FF12 minus U+FF10 plus '0' gives '2'.
    if (u >= 0xFF10 && u <= 0xFF19)  // full-width digits
      out += QChar(char16_t(u - 0xFF10 + '0'));
    else if (u == 0xFF0D || u == 0x2014 || u == 0x2013 || u == 0x2015 || u == 0x2212 || u == 0x2010 ||
             u == 0x2011)
      out += QLatin1Char('-');
    else
      out += c;
  }
  return out;
}

bool TRoomFinder::Load(int houseId) {
  m_rooms.clear();
  TRecordSet rs;
  QString sql = QStringLiteral(
      "select r.Id, r.HouseId, u.Name, h.Name, r.UnitNo, r.Name from ((rooms r left join houses h on "
      "h.Id=r.HouseId) left join community u on u.Id=h.CommunityId)");
  TDBParameters params;
  if (houseId > 0) {
    sql += QStringLiteral(" where r.HouseId=:HouseId");
    params.append(MakeParam(QStringLiteral("HouseId"), houseId));
  }
  sql += QStringLiteral(" order by u.Id, h.Id, r.UnitNo, r.Name, r.Id");
  if (rs.Open(sql, params) < 0) return false;
  m_rooms.reserve(rs.RecordCount());
  for (rs.First(); !rs.Eof(); rs.Next()) {
    TRoom r;
    r.Id = rs.Fields(0).AsInteger();
    r.HouseId = rs.Fields(1).AsInteger();
    // Stored texts get the same normalization, so a door stored as '２０１' matches typed '201'.
    r.Community = Normalized(rs.Fields(2).AsString());
    r.House = Normalized(rs.Fields(3).AsString());
    r.Unit = Normalized(rs.Fields(4).AsString());
    r.Door = Normalized(rs.Fields(5).AsString());
    m_rooms.append(r);
  }
  return true;
}

QStringList TRoomFinder::Texts() const {
  QStringList out;
  out.reserve(m_rooms.size());
  for (const TRoom& r : m_rooms) out.append(r.Text());
  return out;
}

QVector<TRoomFinder::TRoom> TRoomFinder::Match(const QString& typed) const {
  const QString t = Normalized(typed);
  if (t.isEmpty()) return {};
  const QStringList parts = t.split(QLatin1Char('-'));
  const bool dashed = parts.size() > 1;
  auto dashIs = [&](const QStringList& want) {
    if (!dashed || parts.size() != want.size()) return false;
    for (int i = 0; i < want.size(); ++i)
      if (want.at(i).isEmpty() || parts.at(i) != want.at(i)) return false;
    return true;
  };
  using TRule = std::function<bool(const TRoom&)>;
  const TRule rules[] = {
      // The whole address, with or without the community, or building-unit-door.
      [&](const TRoom& r) {
        // Building '2号楼', unit '1' and door '201' give '2号楼1单元201'; typed '2-1-201' matches by
        // parts.
        const QString full = r.House + UnitText(r.Unit) + r.Door;
        return t == full || t == r.Community + full ||
               dashIs({LeadingNumber(r.House), LeadingNumber(r.Unit), r.Door});
      },
      // Unit and door.
      [&](const TRoom& r) {
        // With an empty unit this test would be the door alone, which is left to the last rule.
        return (!r.Unit.isEmpty() && t == UnitText(r.Unit) + r.Door) ||
               dashIs({LeadingNumber(r.Unit), r.Door});
      },
      // Building and door.
      [&](const TRoom& r) {
        return t == r.House + r.Door || t == r.Community + r.House + r.Door ||
               dashIs({LeadingNumber(r.House), r.Door});
      },
      // The door alone.
      [&](const TRoom& r) { return t == r.Door; },
  };
  for (const TRule& rule : rules) {
    QVector<TRoom> found;
    for (const TRoom& r : m_rooms)
      if (rule(r)) found.append(r);
    // An earlier rule's match hides every later rule, even when it finds several rooms.
    if (!found.isEmpty()) return found;
  }
  return {};
}

bool TRoomFinder::Find(const QString& typed, TRoom* room, QString* message) const {
  const QVector<TRoom> found = Match(typed);
  // Zero matches and several matches both fail, each with its own message.
  if (found.size() == 1) {
    if (room) *room = found.first();
    return true;
  }
  if (message)
    *message = found.isEmpty()
                   ? QStringLiteral("没有找到房间 %1, 请检查输入的楼宇、单元和房号.").arg(typed.trimmed())
                   : QStringLiteral("有%1个房间符合 %2, 请输入楼宇和单元, 或先选择楼宇.")
                         .arg(found.size())
                         .arg(typed.trimmed());
  return false;
}
