#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

// The date formats of the whole program: short date "yyyy-mm-dd", long date
// "yyyy-mm-dd hh:nn:ss", date separator "-", time separator ":".
namespace Formats {
inline const QString ShortDate = QStringLiteral("yyyy-MM-dd");
inline const QString LongDate = QStringLiteral("yyyy-MM-dd HH:mm:ss");

inline QString DateText(const QDate& d) {
  return d.isValid() ? d.toString(ShortDate) : QString();
}
inline QString DateTimeText(const QDateTime& dt) {
  return dt.isValid() ? dt.toString(LongDate) : QString();
}
// Reads a date typed in the short format (one or two digits for month and day); invalid when the
// text is none.
inline QDate ParseDate(const QString& text) {
  return QDate::fromString(text.trimmed(), QStringLiteral("yyyy-M-d"));
}
// Reads a date with or without a time of day ("yyyy-mm-dd hh:nn[:ss]"); invalid when none.
inline QDateTime ParseDateTime(const QString& text) {
  const QString t = text.trimmed().simplified();
  for (const char* f : {"yyyy-M-d H:m:s", "yyyy-M-d H:m"}) {
    const QDateTime dt = QDateTime::fromString(t, QString::fromLatin1(f));
    if (dt.isValid()) return dt;
  }
  const QDate d = ParseDate(t);
  return d.isValid() ? QDateTime(d, QTime(0, 0)) : QDateTime();
}
}  // namespace Formats
