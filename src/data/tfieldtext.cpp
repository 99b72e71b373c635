/*
 * Converts stored cell values to display text, dates and sort keys, and typed text back to values.
 * A date text as SQLite hands it back is first tried by ReadPlainDate, which reads digits and
 * builds only a QDate and a second count. Only texts it rejects go on to ParseDateText's list of
 * formats and then to ISO parsing. DisplayText, DateKey and ToDayAndSeconds take this fast path
 * before ToDateTime, and ParseText uses ParseDateText for typed dates.
 */
#include "data/tfieldtext.h"

#include <QLocale>
#include <cmath>

namespace {

// SQLite hands dates back as text; they are kept raw in the copy and converted when read, so
// opening a large result costs no date parsing.
QDateTime ParseDateText(const QString& s) {
  if (s.isEmpty()) return {};
  QDate date;
  int seconds;
  // The plain form is tried before any QDateTime::fromString. For example, "2013-05-01 08:30:00"
  // gives 30600 seconds, which become milliseconds for the time.
  if (FieldText::ReadPlainDate(s, &date, &seconds))
    return QDateTime(date, QTime::fromMSecsSinceStartOfDay(seconds * 1000));
  static const char* const formats[] = {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm:ss.zzz", "yyyy-MM-dd",
                                        "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-ddTHH:mm:ss.zzz", "yyyy-MM-dd HH:mm"};
  for (const char* f : formats) {
    QDateTime dt = QDateTime::fromString(s, QLatin1String(f));
    if (dt.isValid()) return dt;
  }
  return QDateTime::fromString(s, Qt::ISODate);
}

}  // namespace

bool FieldText::ReadPlainDate(const QString& s, QDate* date, int* secondsOfDay) {
  // Only lengths 10 and 19 can match the two plain forms, and checking the length first keeps
  // every index read below in range.
  if (s.size() != 10 && s.size() != 19) return false;
  auto digits = [&s](int from, int count, int* out) {
    int n = 0;
    for (int i = from; i < from + count; ++i) {
      const char16_t c = s.at(i).unicode();
      if (c < u'0' || c > u'9') return false;
      n = n * 10 + (c - u'0');
    }
    *out = n;
    return true;
  };
  int y, mo, d, h = 0, mi = 0, se = 0;
  // && stops at the first failed test, so the separators are checked before any digits are read.
  // The time part is read only for 19-character texts; for a bare date, h, mi and se stay 0.
  const bool plain = s.at(4) == u'-' && s.at(7) == u'-' && digits(0, 4, &y) && digits(5, 2, &mo) &&
                     digits(8, 2, &d) &&
                     (s.size() == 10 || (s.at(10) == u' ' && s.at(13) == u':' && s.at(16) == u':' &&
                                         digits(11, 2, &h) && digits(14, 2, &mi) && digits(17, 2, &se)));
  // Only the hour, minute and second are range-checked here. The month and day are left to QDate,
  // which is invalid for a text like "2013-02-30", so isValid then answers false even though date
  // was written.
  if (!plain || h > 23 || mi > 59 || se > 59) return false;
  *date = QDate(y, mo, d);
  *secondsOfDay = (h * 60 + mi) * 60 + se;
  return date->isValid();
}

std::optional<qint64> FieldText::DateKey(const QVariant& v) {
  constexpr qint64 DayMs = 86400000;
  if (v.typeId() == QMetaType::QString) {
    QDate date;
    int seconds;
    if (ReadPlainDate(*static_cast<const QString*>(v.constData()), &date, &seconds))
      return date.toJulianDay() * DayMs + qint64(seconds) * 1000;
  }
  const QDateTime dt = ToDateTime(v);
  if (!dt.isValid()) return std::nullopt;
  return dt.date().toJulianDay() * DayMs + dt.time().msecsSinceStartOfDay();
}

QString FieldText::FloatText(double d) {
  const double a = std::abs(d);
  // Outside this range, zero included, the shortest form is not tried and the value gets 15
  // significant digits.
  if (a >= 1e-4 && a < 1e15) {
    QString shortest = QString::number(d, 'g', QLocale::FloatingPointShortest);
    int digits = 0;
    bool leading = true;
    bool plain = true;
    for (const QChar c : shortest) {
      if (c.isDigit()) {
        if (c != u'0') leading = false;
        if (!leading) ++digits;
      } else if (c != u'.' && c != u'-') {
        plain = false;  // an exponent
        break;
      }
    }
    // The shortest text is kept when it has no exponent and at most 15 significant digits, so 0.1
    // shows as "0.1". The sum 0.1+0.2 needs 17 digits at its shortest, so it falls through and
    // shows as "0.3".
    if (plain && digits <= 15) return shortest;
  }
  return QString::number(d, 'g', 15);
}

QDateTime FieldText::ToDateTime(const QVariant& v) {
  if (v.isNull()) return {};
  switch (v.typeId()) {
    case QMetaType::QDateTime:
      return v.toDateTime();
    case QMetaType::QDate:
      return v.toDate().startOfDay();
    case QMetaType::QString:
      return ParseDateText(v.toString());
    default:
      return v.toDateTime();
  }
}

bool FieldText::ToDayAndSeconds(const QVariant& v, QDate* day, int* seconds) {
  if (v.isNull() || !v.isValid()) return false;
  if (v.typeId() == QMetaType::QString &&
      ReadPlainDate(*static_cast<const QString*>(v.constData()), day, seconds))
    return true;
  const QDateTime dt = ToDateTime(v);
  if (!dt.isValid()) return false;
  *day = dt.date();
  *seconds = dt.time().msecsSinceStartOfDay() / 1000;
  return true;
}

QString FieldText::DisplayText(const QVariant& v, TFieldKind kind) {
  if (v.isNull()) return {};
  // Fast paths for the common stored types: every grid paint and export reads through here.
  switch (v.typeId()) {
    case QMetaType::QString: {
      const QString& text = *static_cast<const QString*>(v.constData());
      if (kind != TFieldKind::DateTime) return text;
      QDate date;
      int seconds;
      if (ReadPlainDate(text, &date, &seconds))
        return seconds == 0 && text.size() == 19 ? text.left(10) : text;
      break;
    }
    case QMetaType::Int:
      if (kind != TFieldKind::Boolean) return QString::number(*static_cast<const int*>(v.constData()));
      break;
    case QMetaType::LongLong:
      if (kind != TFieldKind::Boolean) return QString::number(*static_cast<const qlonglong*>(v.constData()));
      break;
    case QMetaType::Double:
      // A double in a column that is not Float falls through to the kind switch below.
      if (kind == TFieldKind::Float) return FloatText(*static_cast<const double*>(v.constData()));
      break;
    default:
      break;
  }
  switch (kind) {
    case TFieldKind::DateTime: {
      const QDateTime dt = ToDateTime(v);
      if (!dt.isValid()) return {};
      // A date-only value shows without its midnight time, as the short date format.
      return dt.time() == QTime(0, 0) ? dt.toString(QStringLiteral("yyyy-MM-dd"))
                                      : dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    case TFieldKind::Float:
      return FloatText(v.toDouble());
    case TFieldKind::Boolean:
      return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
      return v.toString();
  }
}

bool FieldText::ParseText(TFieldKind kind, const QString& text, QVariant* value) {
  const QString t = text.trimmed();
  // Blank input means null for every kind except the three text kinds, which go on to keep the
  // text untrimmed. When a parse fails, value keeps what it held.
  if (t.isEmpty() && kind != TFieldKind::Text && kind != TFieldKind::WideText && kind != TFieldKind::Memo) {
    *value = QVariant();
    return true;
  }
  bool ok = true;
  switch (kind) {
    case TFieldKind::Integer: {
      const qlonglong n = t.toLongLong(&ok);
      if (ok) *value = n;
      break;
    }
    case TFieldKind::Float: {
      const double d = t.toDouble(&ok);
      if (ok) *value = d;
      break;
    }
    case TFieldKind::Boolean: {
      const QString l = t.toLower();
      ok = l == QLatin1String("true") || l == QLatin1String("false") || l == QLatin1String("1") ||
           l == QLatin1String("0");
      if (ok) *value = l == QLatin1String("true") || l == QLatin1String("1");
      break;
    }
    case TFieldKind::DateTime: {
      const QDateTime dt = ParseDateText(t);
      ok = dt.isValid();
      if (ok) *value = dt;
      break;
    }
    case TFieldKind::Blob:
      *value = text.toUtf8();
      break;
    default:
      *value = text;
      break;
  }
  return ok;
}

QVariant FieldText::Scaled(const QVariant& v, double scale) {
  // A scale of exactly 1 returns the variant with its type unchanged. Any other scale turns a
  // number into a double.
  if (scale == 1 || v.isNull() || !v.isValid()) return v;
  bool ok = false;
  const double number = v.toDouble(&ok);
  if (!ok) return v;
  // Going through a 12-digit text removes binary noise: 0.07 times 100 is 7.000000000000001, which
  // prints as "7" and reads back as 7.0.
  return QString::number(number * scale, 'g', 12).toDouble();
}
