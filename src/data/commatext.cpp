#include "data/commatext.h"

namespace {

constexpr QChar Quote = u'"';
constexpr QChar Comma = u',';

// Blanks and control characters: what the reader skips and what forces quotes on writing.
bool IsSpace(QChar c) {
  return c.unicode() <= u' ';
}

bool NeedsQuotes(const QString& item) {
  for (QChar c : item)
    if (IsSpace(c) || c == Quote || c == Comma) return true;
  return false;
}

QString Quoted(const QString& item) {
  QString s = item;
  s.replace(Quote, QStringLiteral("\"\""));
  return Quote + s + Quote;
}

}  // namespace

QString JoinCommaText(const QStringList& items) {
  if (items.size() == 1 && items.first().isEmpty()) return QStringLiteral("\"\"");
  QStringList parts;
  parts.reserve(items.size());
  for (const QString& item : items) parts.append(NeedsQuotes(item) ? Quoted(item) : item);
  return parts.join(Comma);
}

QStringList SplitCommaText(const QString& text) {
  QStringList items;
  const int n = text.size();
  int p = 0;
  auto skipSpaces = [&] {
    while (p < n && IsSpace(text.at(p))) ++p;
  };
  skipSpaces();
  while (p < n) {
    QString item;
    if (text.at(p) == Quote) {
      // A quoted item runs to the next single quote character; a doubled quote stands for one.
      // An unterminated quote takes the rest of the text.
      ++p;
      while (p < n) {
        if (text.at(p) == Quote) {
          if (p + 1 < n && text.at(p + 1) == Quote) {
            item += Quote;
            p += 2;
            continue;
          }
          ++p;
          break;
        }
        item += text.at(p++);
      }
    } else {
      const int start = p;
      while (p < n && !IsSpace(text.at(p)) && text.at(p) != Comma) ++p;
      item = text.mid(start, p - start);
    }
    items.append(item);
    skipSpaces();
    if (p < n && text.at(p) == Comma) {
      if (p + 1 == n) items.append(QString());
      ++p;
      skipSpaces();
    }
  }
  return items;
}
