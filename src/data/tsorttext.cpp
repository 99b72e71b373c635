/*
 * Converts a sort order between a list of TSortItem values and comma-separated text. There are two
 * writers, the title-click form and the dialog form, and Parse reads either of them back.
 */
#include "data/tsorttext.h"

#include <QRegularExpression>
#include <QStringList>

QString TSortText::FromTitleMarks(const QVector<TSortItem>& marks) {
  QString text;
  for (const TSortItem& m : marks)
    text += m.FieldName + (m.Descending ? QStringLiteral(" DESC , ") : QStringLiteral(", "));
  // Cuts the trailing ", " (after " DESC" that leaves " DESC "); an empty list gives an empty
  // text.
  text.chop(2);
  return text;
}

QString TSortText::Format(const QVector<TSortItem>& items) {
  QStringList parts;
  for (const TSortItem& i : items)
    parts.append(i.FieldName + (i.Descending ? QStringLiteral(" DESC") : QStringLiteral(" ASC")));
  return parts.join(u',');
}

QVector<TSortItem> TSortText::Parse(const QString& text) {
  static const QRegularExpression blanks(QStringLiteral("\\s+"));
  QVector<TSortItem> items;
  for (const QString& part : text.split(u',')) {
    const QStringList words = part.split(blanks, Qt::SkipEmptyParts);
    if (words.isEmpty()) continue;
    TSortItem item;
    item.FieldName = words.at(0);
    // A missing second word, or any other word such as ASC, means ascending; words after the
    // second are ignored.
    item.Descending =
        words.size() > 1 && words.at(1).compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0;
    items.append(item);
  }
  return items;
}
