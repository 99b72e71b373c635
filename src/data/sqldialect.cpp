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

namespace {

// One pass over the tokens of a statement, writing the engine's form.
class TTranslator {
 public:
  TTranslator(const QString& sql, TSqlEngine engine)
      : m_t(Tokenize(sql)), m_engine(engine), m_lite(engine == TSqlEngine::SQLite), m_frames(1) {
    m_out.Sql.reserve(sql.size() + 16);
  }

  TTranslatedSql Run() {
    QString& r = m_out.Sql;
    for (int i = 0; i < m_t.size(); ++i) {
      const TToken& tok = m_t.at(i);
      switch (tok.Kind) {
        case TTok::Bracket: {
          // A double quote inside the name is doubled, so the name stays one quoted identifier.
          QString name = m_lite ? tok.Text : tok.Text.toLower();
          name.replace(u'"', QStringLiteral("\"\""));
          r += u'"' + name + u'"';
        } break;
        case TTok::Param:
          r += u'?';
          m_out.ParamNames.append(tok.Text);
          break;
        case TTok::Symbol:
          Symbol(i);
          break;
        case TTok::Ident:
          i = Ident(i);
          break;
        default:
          r += tok.Text;
          break;
      }
    }
    while (m_frames.size() > 1) r += m_frames.takeLast().Limit;  // unbalanced text: keep what we have
    r += m_frames.first().Limit;
    return m_out;
  }

 private:
  // One frame per open parenthesis (and one for the whole text): what to write when it closes.
  struct TFrame {
    QString Suffix;  // e.g. ") as integer)" after year(x)
    QString Limit;   // " limit N" taken from "top N"
  };

  void Symbol(int i) {
    QString& r = m_out.Sql;
    const QChar c = m_t.at(i).Text.at(0);
    if (c == u'+') {
      const int p = PrevSolid(m_t, i - 1), q = NextSolid(m_t, i + 1);
      const bool joinsText =
          (p >= 0 && m_t.at(p).Kind == TTok::String) || (q >= 0 && m_t.at(q).Kind == TTok::String);
      r += joinsText ? QStringLiteral("||") : QStringLiteral("+");
    } else if (c == u'(') {
      m_frames.append(TFrame());
      r += c;
    } else if (c == u')' && m_frames.size() > 1) {
      const TFrame f = m_frames.takeLast();
      r += f.Limit;
      r += f.Suffix.isEmpty() ? QStringLiteral(")") : f.Suffix;
    } else {
      r += c;
    }
  }

  // Writes the identifier at i (or what it stands for) and answers the last token consumed.
  int Ident(int i) {
    QString& r = m_out.Sql;
    const TToken& tok = m_t.at(i);
    const int next = NextSolid(m_t, i + 1);
    const int prev = PrevSolid(m_t, i - 1);
    if (m_frames.size() == 1) {
      if (Is(tok, "union")) m_sawUnion = true;
      if (m_sawUnion && Is(tok, "order") && next >= 0 && Is(m_t.at(next), "by")) m_unionOrder = true;
    }
    if (m_unionOrder && m_frames.size() == 1 && IsSymbol(m_t, i + 1, u'.') && i + 2 < m_t.size() &&
        m_t.at(i + 2).Kind == TTok::Ident)
      return i + 1;  // drop "alias."
    const bool qualified = IsSymbol(m_t, prev, u'.');
    if (!qualified && (Is(tok, "year") || Is(tok, "month")) && IsSymbol(m_t, next, u'(')) {
      DatePart(Is(tok, "year"));
      return next;  // the "(" is consumed by the frame
    }
    if (!qualified && Is(tok, "GetDate") && IsSymbol(m_t, next, u'(')) {
      const int close = NextSolid(m_t, next + 1);
      r += NowExpression(m_engine);
      return IsSymbol(m_t, close, u')') ? close : next;
    }
    if (!qualified && Is(tok, "now")) {
      r += NowExpression(m_engine);
      if (IsSymbol(m_t, next, u'(')) {
        const int close = NextSolid(m_t, next + 1);
        if (IsSymbol(m_t, close, u')')) return close;
      }
      return i;
    }
    if (Is(tok, "top") && prev >= 0 && (Is(m_t.at(prev), "select") || Is(m_t.at(prev), "distinct")) &&
        next >= 0 && m_t.at(next).Kind == TTok::Number) {
      m_frames.last().Limit = QStringLiteral(" limit ") + m_t.at(next).Text;
      // Drop "top N" and the space after it.
      return next + 1 < m_t.size() && m_t.at(next + 1).Kind == TTok::Space ? next + 1 : next;
    }
    if (!m_lite && Is(tok, "like")) {
      // Jet and SQL Server compare case-insensitively; PostgreSQL needs ilike for the same answers.
      r += QStringLiteral("ilike");
      return i;
    }
    r += tok.Text;
    return i;
  }

  // year(x) and month(x) as the engine extracts them; the frame closes the expression.
  void DatePart(bool year) {
    QString& r = m_out.Sql;
    m_frames.append(TFrame());
    if (m_lite) {
      r += year ? QStringLiteral("cast(strftime('%Y',") : QStringLiteral("cast(strftime('%m',");
      m_frames.last().Suffix = QStringLiteral(") as integer)");
    } else {
      r += year ? QStringLiteral("extract(year from ") : QStringLiteral("extract(month from ");
      m_frames.last().Suffix = QStringLiteral(")::int");
    }
  }

  const QVector<TToken> m_t;
  const TSqlEngine m_engine;
  const bool m_lite;
  QVector<TFrame> m_frames;
  // After the last "union" an "order by" sorts the union's result, whose columns have no table
  // alias: PostgreSQL refuses "d.dlId" there, so the alias is dropped ("dlId").
  bool m_sawUnion = false;
  bool m_unionOrder = false;
  TTranslatedSql m_out;
};

}  // namespace

TTranslatedSql TSqlDialect::Translate(const QString& sql, TSqlEngine engine) {
  return TTranslator(sql, engine).Run();
}

QString TSqlDialect::DateLiteral(const QDate& date, TSqlEngine engine) {
  const QString d = date.toString(QStringLiteral("yyyy-MM-dd"));
  return engine == TSqlEngine::SQLite ? u'\'' + d + QStringLiteral(" 00:00:00'") : u'\'' + d + u'\'';
}
