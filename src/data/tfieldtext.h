#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <optional>

// Kinds of declared columns. Text is a narrow text column, WideText a Unicode one; both are
// held as QString. Memo is unlimited text, Blob raw bytes.
enum class TFieldKind { Integer, Text, WideText, Float, DateTime, Boolean, Memo, Blob };

// How a stored value reads as text and as a date, and how typed text reads as a value: the
// conversions every field accessor, grid cell, export and sort of the in-memory tables share.
// Dates stay as the database hands them back (SQLite: text) until they are read.
namespace FieldText {

// Null for null or a value that is no date; a date text in any of the database's forms.
QDateTime ToDateTime(const QVariant& v);
// The calendar day and the seconds since its midnight of a date value, as the clock on the wall
// shows them; false for null or a value that is no date. A date text in the form the database
// hands back is read without building a date-time (no time-zone lookups), for the checks that
// run on every row of a large result.
bool ToDayAndSeconds(const QVariant& v, QDate* day, int* seconds);
// Reads a date text in the form the database hands back, "yyyy-MM-dd" or "yyyy-MM-dd HH:mm:ss",
// digit by digit; false for any other text. Sorting, painting and exporting go through here so
// that large lists never pay for a general date parse (and its time-zone lookups) per cell.
bool ReadPlainDate(const QString& s, QDate* date, int* secondsOfDay);
// A date-time as one ordered number (Julian day, then milliseconds of the day); none for a value
// that is no date.
std::optional<qint64> DateKey(const QVariant& v);
// Fifteen significant digits, trailing zeros dropped.
QString FloatText(double d);
// The text a value of the kind shows ("" for null): a date without its midnight time, a float
// in fifteen significant digits, a flag as True or False.
QString DisplayText(const QVariant& v, TFieldKind kind);
// A number multiplied by scale, to twelve significant digits (so 0.0005 by 100 is 0.05, not
// 0.05000000000000001); null and anything that is no number as they are, and all of it when the
// scale is 1.
QVariant Scaled(const QVariant& v, double scale);
// Typed text read as a value of the kind (empty text: null). False when the text is not one,
// e.g. "12x" for a number or "2013-13-01" for a date.
bool ParseText(TFieldKind kind, const QString& text, QVariant* value);

}  // namespace FieldText
