#pragma once

#include <QString>
#include <QVariant>

// The read-only room lines of the owner and resident dialogs.

// "%s%s%s-%s": community, building and unit run together, a hyphen, then the door number.
inline QString RoomTitle(const QString& communityName, const QString& houseName, const QString& unitNo,
                         const QString& roomNo) {
  return communityName + houseName + unitNo + u'-' + roomNo;
}

// "%s平方米" of the area in its shortest decimal form; a null area leaves the bare unit.
inline QString AreaText(const QVariant& area) {
  const QString number =
      area.isValid() && !area.isNull() ? QString::number(area.toDouble(), 'g', 15) : QString();
  return number + QStringLiteral("平方米");
}
