#include "data/sqldialect.h"

#include <QDate>
#include <QVector>

namespace {

enum class TTok { Space, String, Quoted, Bracket, Param, Number, Ident, Symbol };

struct TToken {
  TTok Kind;
  QString Text;
};

bool IsIdentStart(QChar c) {
  return c.isLetter() || c == u'_';
}
bool IsIdentChar(QChar c) {
  return c.isLetterOrNumber() || c == u'_' || c == u'$';
}

QVector<TToken> Tokenize(const QString& s) {
  QVector<TToken> out;
  const int n = s.size();
  int i = 0;
  while (i < n) {
    const QChar c = s.at(i);
    const int start = i;
    if (c.isSpace()) {
      while (i < n && s.at(i).isSpace()) ++i;
      out.append({TTok::Space, s.mid(start, i - start)});
    } else if (c == u'\'' || c == u'"') {
      // A quoted literal or name; a doubled quote stays inside it.
      ++i;
      while (i < n) {
        if (s.at(i) == c) {
          if (i + 1 < n && s.at(i + 1) == c) {
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        ++i;
      }
      out.append({c == u'\'' ? TTok::String : TTok::Quoted, s.mid(start, i - start)});
    } else if (c == u'[') {
      // A bracketed name ends at the first single "]"; "]]" inside stands for one "]". An
      // unterminated name runs to the end of the text.
      ++i;
      QString name;
      while (i < n) {
        if (s.at(i) == u']') {
          if (i + 1 < n && s.at(i + 1) == u']') {
            name += u']';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        name += s.at(i++);
      }
      out.append({TTok::Bracket, name});
    } else if (c == u':' && i + 1 < n && IsIdentStart(s.at(i + 1)) && (i == 0 || s.at(i - 1) != u':')) {
      ++i;
      while (i < n && IsIdentChar(s.at(i))) ++i;
      out.append({TTok::Param, s.mid(start + 1, i - start - 1)});
    } else if (c.isDigit()) {
      while (i < n && (s.at(i).isDigit() || s.at(i) == u'.')) ++i;
      out.append({TTok::Number, s.mid(start, i - start)});
    } else if (IsIdentStart(c)) {
      while (i < n && IsIdentChar(s.at(i))) ++i;
      out.append({TTok::Ident, s.mid(start, i - start)});
    } else {
      ++i;
      out.append({TTok::Symbol, QString(c)});
    }
  }
  return out;
}

// Index of the next token that is not white space, or -1.
int NextSolid(const QVector<TToken>& t, int from) {
  for (int i = from; i < t.size(); ++i)
    if (t.at(i).Kind != TTok::Space) return i;
  return -1;
}

int PrevSolid(const QVector<TToken>& t, int from) {
  for (int i = from; i >= 0; --i)
    if (t.at(i).Kind != TTok::Space) return i;
  return -1;
}

bool Is(const TToken& t, const char* word) {
  return t.Kind == TTok::Ident && t.Text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

bool IsSymbol(const QVector<TToken>& t, int i, QChar c) {
  return i >= 0 && i < t.size() && t.at(i).Kind == TTok::Symbol && t.at(i).Text.at(0) == c;
}

QString NowExpression(TSqlEngine e) {
  return e == TSqlEngine::SQLite ? QStringLiteral("datetime('now','localtime')")
                                 : QStringLiteral("localtimestamp(0)");
}

}  // namespace

TTranslatedSql TSqlDialect::Translate(const QString& sql, TSqlEngine engine) {
  const QVector<TToken> t = Tokenize(sql);
  const bool lite = engine == TSqlEngine::SQLite;

  // One frame per open parenthesis (and one for the whole text): what to write when it closes.
  struct TFrame {
    QString Suffix;  // e.g. ") as integer)" after year(x)
    QString Limit;   // " limit N" taken from "top N"
  };
  QVector<TFrame> frames(1);

  // After the last "union" an "order by" sorts the union's result, whose columns have no table
  // alias: PostgreSQL refuses "d.dlId" there, so the alias is dropped ("dlId").
  bool sawUnion = false;
  bool unionOrder = false;

  TTranslatedSql out;
  QString& r = out.Sql;
  r.reserve(sql.size() + 16);

  for (int i = 0; i < t.size(); ++i) {
    const TToken& tok = t.at(i);
    switch (tok.Kind) {
      case TTok::Bracket: {
        // A double quote inside the name is doubled, so the name stays one quoted identifier.
        QString name = lite ? tok.Text : tok.Text.toLower();
        name.replace(u'"', QStringLiteral("\"\""));
        r += u'"' + name + u'"';
      } break;
      case TTok::Param:
        r += u'?';
        out.ParamNames.append(tok.Text);
        break;
      case TTok::Symbol: {
        const QChar c = tok.Text.at(0);
        if (c == u'+') {
          const int p = PrevSolid(t, i - 1), q = NextSolid(t, i + 1);
          const bool joinsText =
              (p >= 0 && t.at(p).Kind == TTok::String) || (q >= 0 && t.at(q).Kind == TTok::String);
          r += joinsText ? QStringLiteral("||") : QStringLiteral("+");
        } else if (c == u'(') {
          frames.append(TFrame());
          r += c;
        } else if (c == u')') {
          if (frames.size() > 1) {
            const TFrame f = frames.takeLast();
            r += f.Limit;
            r += f.Suffix.isEmpty() ? QStringLiteral(")") : f.Suffix;
          } else {
            r += c;
          }
        } else {
          r += c;
        }
        break;
      }
      case TTok::Ident: {
        const int next = NextSolid(t, i + 1);
        const int prev = PrevSolid(t, i - 1);
        if (frames.size() == 1) {
          if (Is(tok, "union")) sawUnion = true;
          if (sawUnion && Is(tok, "order") && next >= 0 && Is(t.at(next), "by")) unionOrder = true;
        }
        if (unionOrder && frames.size() == 1 && IsSymbol(t, i + 1, u'.') && i + 2 < t.size() &&
            t.at(i + 2).Kind == TTok::Ident) {
          ++i;  // drop "alias."
          break;
        }
        const bool qualified = IsSymbol(t, prev, u'.');
        if (!qualified && (Is(tok, "year") || Is(tok, "month")) && IsSymbol(t, next, u'(')) {
          const bool year = Is(tok, "year");
          frames.append(TFrame());
          if (lite) {
            r += year ? QStringLiteral("cast(strftime('%Y',") : QStringLiteral("cast(strftime('%m',");
            frames.last().Suffix = QStringLiteral(") as integer)");
          } else {
            r += year ? QStringLiteral("extract(year from ") : QStringLiteral("extract(month from ");
            frames.last().Suffix = QStringLiteral(")::int");
          }
          i = next;  // the "(" is consumed by the frame
        } else if (!qualified && Is(tok, "GetDate") && IsSymbol(t, next, u'(')) {
          const int close = NextSolid(t, next + 1);
          r += NowExpression(engine);
          i = IsSymbol(t, close, u')') ? close : next;
        } else if (!qualified && Is(tok, "now")) {
          r += NowExpression(engine);
          if (IsSymbol(t, next, u'(')) {
            const int close = NextSolid(t, next + 1);
            if (IsSymbol(t, close, u')')) i = close;
          }
        } else if (Is(tok, "top") && prev >= 0 && (Is(t.at(prev), "select") || Is(t.at(prev), "distinct")) &&
                   next >= 0 && t.at(next).Kind == TTok::Number) {
          frames.last().Limit = QStringLiteral(" limit ") + t.at(next).Text;
          // Drop "top N" and the space after it.
          i = next;
          if (i + 1 < t.size() && t.at(i + 1).Kind == TTok::Space) ++i;
        } else if (!lite && Is(tok, "like")) {
          // Jet and SQL Server compare case-insensitively; PostgreSQL needs ilike for the same answers.
          r += QStringLiteral("ilike");
        } else {
          r += tok.Text;
        }
        break;
      }
      default:
        r += tok.Text;
        break;
    }
  }
  while (frames.size() > 1) r += frames.takeLast().Limit;  // unbalanced text: keep what we have
  r += frames.first().Limit;
  return out;
}

QString TSqlDialect::DateLiteral(const QDate& date, TSqlEngine engine) {
  const QString d = date.toString(QStringLiteral("yyyy-MM-dd"));
  return engine == TSqlEngine::SQLite ? u'\'' + d + QStringLiteral(" 00:00:00'") : u'\'' + d + u'\'';
}
