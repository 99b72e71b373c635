/*
 * Expands a report template by replacing bracketed markers, such as [d0.Name],
 * [SUM(d0.Amount):0.00], [Date] or a variable's name, with values from the registered data sets
 * and variables. Expand walks the HTML for top-level tables and cuts each into rows. TCompiler
 * compiles every row once into literal and marker tokens, and TFiller fills a row bound to a data
 * set once per record. Consecutive rows bound to the same set repeat together. When a piece size
 * is set, a long table is closed and reopened, and shared column widths keep the pieces lined up.
 */
#include "reports/trepexpander.h"

#include <QLocale>
#include <QRegularExpression>
#include <cmath>
#include <memory>

#include "data/tdatatable.h"
#include "data/tmoney.h"
#include "reports/trepdata.h"

namespace {

// ---- HTML scanning -------------------------------------------------------------------------

struct TTag {
  int Begin = 0;
  int End = 0;   // one past '>'
  QString Name;  // lower case; "!--" for a comment
  bool Closing = false;
};

// The next tag at or after from. Text such as "a < b" is not a tag and is skipped.
bool NextTag(const QString& s, int from, TTag* tag) {
  const int n = s.size();
  for (int i = s.indexOf(QLatin1Char('<'), from); i >= 0 && i < n; i = s.indexOf(QLatin1Char('<'), i + 1)) {
    if (s.mid(i, 4) == QLatin1String("<!--")) {
      const int e = s.indexOf(QLatin1String("-->"), i + 4);
      *tag = {i, e < 0 ? n : e + 3, QStringLiteral("!--"), false};
      return true;
    }
    int p = i + 1;
    bool closing = false;
    if (p < n && s.at(p) == QLatin1Char('/')) {
      closing = true;
      ++p;
    }
    const int nameBegin = p;
    while (p < n &&
           (s.at(p).isLetterOrNumber() || s.at(p) == QLatin1Char('!') || s.at(p) == QLatin1Char('?')))
      ++p;
    // Text like "<3" or "< b" fails here, and the search resumes at the next '<'.
    if (p == nameBegin || !(s.at(nameBegin).isLetter() || s.at(nameBegin) == QLatin1Char('!') ||
                            s.at(nameBegin) == QLatin1Char('?')))
      continue;
    QChar quote;
    int e = p;
    for (; e < n; ++e) {
      const QChar c = s.at(e);
      if (!quote.isNull()) {
        if (c == quote) quote = QChar();
      } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
        quote = c;
      } else if (c == QLatin1Char('>')) {
        break;
      }
    }
    *tag = {i, e < n ? e + 1 : n, s.mid(nameBegin, p - nameBegin).toLower(), closing};
    return true;
  }
  return false;
}

// Only opening td and th tags start a column; closing tags never count.
bool IsCellTag(const TTag& t) {
  return !t.Closing && (t.Name == QLatin1String("td") || t.Name == QLatin1String("th"));
}

// The value of an attribute of an opening tag, empty when absent.
QString Attribute(const QString& tag, const QString& name) {
  // White space is required before the name, so "width" does not match inside "data-width". The
  // value may be double-quoted, single-quoted or bare (groups 2 to 4), and the first group that
  // took part is answered.
  const QRegularExpression re(QStringLiteral("\\s%1\\s*=\\s*(\"([^\"]*)\"|'([^']*)'|([^\\s>]+))").arg(name),
                              QRegularExpression::CaseInsensitiveOption);
  const QRegularExpressionMatch m = re.match(tag);
  if (!m.hasMatch()) return {};
  for (int g = 2; g <= 4; ++g)
    if (m.capturedStart(g) >= 0) return m.captured(g);
  return {};
}

// The tag with its width attribute set to the value.
QString WithWidth(const QString& tag, const QString& width) {
  static const QRegularExpression re(QStringLiteral("\\swidth\\s*=\\s*(\"[^\"]*\"|'[^']*'|[^\\s>]+)"),
                                     QRegularExpression::CaseInsensitiveOption);
  QString out = tag;
  out.remove(re);
  int at = 1;
  while (at < out.size() && out.at(at).isLetterOrNumber()) ++at;
  out.insert(at, QStringLiteral(" width=\"%1\"").arg(width));
  return out;
}

// Characters from U+1100 up count as two units and others as one, so "电话ab" measures 6.
int TextUnits(const QString& s) {
  int units = 0;
  for (QChar c : s) units += c.unicode() >= 0x1100 ? 2 : 1;
  return units;
}

// ---- Markers -------------------------------------------------------------------------------

struct TMarker {
  enum class TKind { Field, Aggregate, Variable, Line, Date, Time, Now, Page, TotalPages, Missing };
  TKind Kind = TKind::Missing;
  TDataTable* Set = nullptr;
  int Column = -1;
  QString Function;  // SUM, AVG, MAX, MIN, COUNT
  QString Value;     // a variable's value
  QString Format;
  // The cache fields are mutable so that an aggregate marker computes its text once, even though
  // filling is const.
  mutable bool Cached = false;
  mutable QString CachedText;
};

struct TToken {
  QString Text;     // literal text, or the marker's own text
  int Marker = -1;  // index into the marker list, -1 for literal text
  // Only opening cell tokens carry a column number; every other token keeps -1.
  int Cell = -1;    // for a cell's opening tag at the top level of a row: its column
};

// A piece of template text compiled once and filled many times.
struct TCompiled {
  QVector<TToken> Tokens;
  // A non-empty Bound makes the compiled row repeat for each record of that set.
  QString Bound;       // report name of the data set a field marker refers to (first one), lower case
  int Cells = 0;       // cells at the top level of a row
  bool Spans = false;  // a cell spans several columns
  QVector<QString> CellWidths;  // width attribute of each top-level cell, empty when absent
};

struct TContext {
  const TDataTable* Set = nullptr;  // the set whose records a repeating row walks
  int Row = -1;
  int Page = 0;
  int Pages = 0;
};

// Markers go into one list for everything this compiler compiles, and tokens refer to them by
// index. Problems are collected without duplicates, and none are collected when the list pointer
// is null.
class TCompiler {
 public:
  TCompiler(const TRepData& data, QStringList* problems) : m_data(data), m_problems(problems) {}

  TCompiled Compile(const QString& text, bool html, bool row);
  const TMarker& Marker(int i) const { return m_markers.at(i); }

 private:
  void AddText(TCompiled& out, const QString& text);
  int Resolve(const QString& inner, QString* boundName);
  int Add(const TMarker& m) {
    m_markers.append(m);
    return m_markers.size() - 1;
  }
  void Problem(const QString& text) {
    if (m_problems && !m_problems->contains(text)) m_problems->append(text);
  }

  const TRepData& m_data;
  QStringList* m_problems;
  QVector<TMarker> m_markers;
};

// Plain text is only searched for markers. In HTML, whole tags become literal tokens, so brackets
// inside a tag are never resolved; only the text between tags goes through AddText.
TCompiled TCompiler::Compile(const QString& text, bool html, bool row) {
  TCompiled out;
  if (!html) {
    AddText(out, text);
    return out;
  }
  int pos = 0;
  int depth = 0;  // tables nested inside the row
  TTag tag;
  while (NextTag(text, pos, &tag)) {
    AddText(out, text.mid(pos, tag.Begin - pos));
    TToken t;
    t.Text = text.mid(tag.Begin, tag.End - tag.Begin);
    // The table tag adjusts depth before the cell test, so the cells of a table nested in a cell
    // do not add columns to the row.
    if (tag.Name == QLatin1String("table")) depth += tag.Closing ? -1 : 1;
    if (row && depth == 0 && IsCellTag(tag)) {
      t.Cell = out.Cells++;
      const QString span = Attribute(t.Text, QStringLiteral("colspan"));
      // colspan="2" marks the row as spanning; a missing value, or one that toInt reads as 0 or 1,
      // does not.
      if (!span.isEmpty() && span.toInt() > 1) out.Spans = true;
      out.CellWidths.append(Attribute(t.Text, QStringLiteral("width")));
    }
    out.Tokens.append(t);
    pos = tag.End;
  }
  AddText(out, text.mid(pos));
  return out;
}

void TCompiler::AddText(TCompiled& out, const QString& text) {
  if (text.isEmpty()) return;
  // Matches brackets holding 1 to 200 characters with no bracket or angle bracket inside.
  static const QRegularExpression marker(QStringLiteral("\\[([^\\[\\]<>]{1,200})\\]"));
  int pos = 0;
  QRegularExpressionMatchIterator it = marker.globalMatch(text);
  while (it.hasNext()) {
    const QRegularExpressionMatch m = it.next();
    QString bound;
    const int index = Resolve(m.captured(1), &bound);
    // An unresolved match stays in the literal text, because pos does not move past it.
    if (index < 0) continue;
    if (m.capturedStart() > pos) out.Tokens.append({text.mid(pos, m.capturedStart() - pos), -1, -1});
    out.Tokens.append({m.captured(0), index, -1});
    // Only the first bound marker names the row's set. A field of another set in the same row
    // prints that set's current record.
    if (out.Bound.isEmpty() && !bound.isEmpty()) out.Bound = bound;
    pos = m.capturedEnd();
  }
  if (pos < text.size()) out.Tokens.append({text.mid(pos), -1, -1});
}

// Answers the marker's index, or -1 when the text in brackets is no marker (it then prints as
// written). boundName receives the set of a plain field marker, which makes a row repeat.
int TCompiler::Resolve(const QString& inner, QString* boundName) {
  QString expression = inner;
  QString format;
  // A colon after the first character splits off the format: [d0.Amount:#,0.00] has expression
  // d0.Amount and format #,0.00. A colon at the very start stays part of the expression.
  const int colon = inner.indexOf(QLatin1Char(':'));
  if (colon > 0) {
    expression = inner.left(colon);
    format = inner.mid(colon + 1);
  }
  expression = expression.trimmed();
  static const QRegularExpression aggregate(QStringLiteral("^(SUM|AVG|MAX|MIN|COUNT)\\s*\\((.+)\\)$"),
                                            QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression field(QStringLiteral("^([^.\\s()]+)\\.([^.\\s()]+)$"));
  static const QRegularExpression setName(QStringLiteral("^d\\d+$"),
                                          QRegularExpression::CaseInsensitiveOption);

  TMarker m;
  m.Format = format;
  QRegularExpressionMatch am = aggregate.match(expression);
  QString target = expression;
  if (am.hasMatch()) {
    m.Function = am.captured(1).toUpper();
    target = am.captured(2).trimmed();
  }

  const QRegularExpressionMatch fm = field.match(target);
  // COUNT of a name with no dot counts the records of the set: [COUNT(d1)] gets Column -1.
  const bool countOfSet = m.Function == QLatin1String("COUNT") && !fm.hasMatch();
  if (fm.hasMatch() || countOfSet) {
    const QString set = countOfSet ? target : fm.captured(1);
    // [u.X] reads a variable through the user data set and does not bind the row.
    if (!countOfSet && set.compare(QLatin1String("u"), Qt::CaseInsensitive) == 0 && m.Function.isEmpty()) {
      m.Kind = TMarker::TKind::Variable;
      m.Value = m_data.UserField(fm.captured(2));
      return Add(m);
    }
    m.Set = m_data.DataSet(set);
    if (!m.Set) {
      if (!setName.match(set).hasMatch()) return -1;  // "[注.意]" is text, not a marker
      Problem(QStringLiteral("数据集 %1 不存在").arg(set));
      m.Kind = TMarker::TKind::Missing;
      // A missing dN still binds the row, so that row's run repeats over no records and prints
      // nothing.
      if (m.Function.isEmpty()) *boundName = set.toLower();
      return Add(m);
    }
    if (!countOfSet) {
      m.Column = m.Set->FieldIndex(fm.captured(2));
      if (m.Column < 0) {
        Problem(QStringLiteral("数据集 %1 中没有字段 %2").arg(set, fm.captured(2)));
        m.Kind = TMarker::TKind::Missing;
        return Add(m);
      }
    }
    m.Kind = m.Function.isEmpty() ? TMarker::TKind::Field : TMarker::TKind::Aggregate;
    if (m.Function.isEmpty()) *boundName = set.toLower();
    return Add(m);
  }
  // An aggregate of anything other than a set or set.field, such as [SUM(x)], prints as written.
  if (!m.Function.isEmpty()) return -1;

  static const QHash<QString, TMarker::TKind> builtIns{
      {QStringLiteral("line#"), TMarker::TKind::Line},
      {QStringLiteral("date"), TMarker::TKind::Date},
      {QStringLiteral("time"), TMarker::TKind::Time},
      {QStringLiteral("now"), TMarker::TKind::Now},
      {QStringLiteral("page#"), TMarker::TKind::Page},
      {QStringLiteral("totalpages#"), TMarker::TKind::TotalPages},
  };
  // Built-in names compare without case: [DATE] and [date] are the same marker.
  const auto b = builtIns.constFind(expression.toLower());
  if (b != builtIns.constEnd()) {
    m.Kind = b.value();
    return Add(m);
  }
  if (m_data.FindVariable(expression, &m.Value)) {
    m.Kind = TMarker::TKind::Variable;
    return Add(m);
  }
  return -1;
}

QString FormatNumber(double v, const QString& format) {
  // The decimals are the characters after the first '.', and any ',' switches on thousands
  // separators: 1234567.5 with #,0.00 gives 1,234,567.50. The sign is taken off before grouping so
  // that no comma follows it.
  const int dot = format.indexOf(QLatin1Char('.'));
  const int decimals = dot < 0 ? 0 : static_cast<int>(format.size() - dot - 1);
  QString text = QString::number(v, 'f', decimals);
  if (format.contains(QLatin1Char(','))) {
    const bool negative = text.startsWith(QLatin1Char('-'));
    if (negative) text.remove(0, 1);
    int end = text.indexOf(QLatin1Char('.'));
    if (end < 0) end = text.size();
    for (int i = end - 3; i > 0; i -= 3) text.insert(i, QLatin1Char(','));
    if (negative) text.prepend(QLatin1Char('-'));
  }
  return text;
}

bool IsNumberFormat(const QString& format) {
  // Accepts formats such as 0, #,##0.00 and .00. Any other format given on a number falls through
  // to the display text.
  static const QRegularExpression re(QStringLiteral("^[#,0]*0(\\.0+)?$|^[#,0]*\\.0+$"));
  return re.match(format).hasMatch();
}

QString Aggregate(const TMarker& m) {
  const TDataTable* set = m.Set;
  // All rows are read by index, whatever the set's current record is; an inactive set counts as
  // empty.
  const int rows = set->Active() ? set->RecordCount() : 0;
  if (m.Function == QLatin1String("COUNT")) {
    if (m.Column < 0) return QString::number(rows);
    int count = 0;
    // COUNT of a field counts its non-null cells.
    for (int r = 0; r < rows; ++r) count += set->Cell(r, m.Column).isNull() ? 0 : 1;
    return QString::number(count);
  }
  const TFieldKind kind = set->FieldDef(m.Column).Kind;
  if (m.Function == QLatin1String("MAX") || m.Function == QLatin1String("MIN")) {
    const bool max = m.Function == QLatin1String("MAX");
    QVariant best;
    for (int r = 0; r < rows; ++r) {
      const QVariant v = set->Cell(r, m.Column);
      if (v.isNull()) continue;
      if (best.isNull()) {
        best = v;
        continue;
      }
      // Pairs that QVariant cannot order count as equal, so the earlier best is kept.
      const int c = QVariant::compare(v, best) == QPartialOrdering::Less      ? -1
                    : QVariant::compare(v, best) == QPartialOrdering::Greater ? 1
                                                                              : 0;
      if ((max && c > 0) || (!max && c < 0)) best = v;
    }
    // MAX and MIN print in the column's own kind, so a date stays a date; with no non-null cell,
    // the null result prints empty.
    return TRepExpander::FormatValue(best, kind, m.Format);
  }
  // Money adds up as its cells print: each amount in cents, as the grids' sums count it.
  const bool money = set->FieldDef(m.Column).Money;
  double sum = 0;
  qint64 cents = 0;
  int count = 0;
  for (int r = 0; r < rows; ++r) {
    const QVariant v = set->Cell(r, m.Column);
    if (v.isNull()) continue;
    if (money)
      cents += MoneyCents(v.toDouble());
    else
      sum += v.toDouble();
    ++count;
  }
  // Money is summed in whole cents and turned back into a value only at the end.
  if (money) sum = double(cents) / 100.0;
  // AVG of no values is 0.
  if (m.Function == QLatin1String("AVG")) sum = count ? sum / count : 0;
  if (m.Format == TRepExpander::CapitalsFormat) return MoneyCapitals(sum);
  if (!m.Format.isEmpty()) return FormatNumber(sum, m.Format);
  // Without a format, only the SUM of an integer column prints as a whole number; every other
  // result, including the AVG of integers, prints with two decimals.
  if (m.Function == QLatin1String("SUM") && kind == TFieldKind::Integer)
    return QString::number(static_cast<qlonglong>(std::llround(sum)));
  return FormatNumber(sum, QStringLiteral("0.00"));
}

class TFiller {
 public:
  TFiller(const TCompiler& compiler, const QDateTime& printedAt)
      : m_compiler(compiler), m_printedAt(printedAt) {}

  // Appends the filled text to out. Cell tags get widths[cell] as their width when given.
  void Fill(const TCompiled& c, const TContext& ctx, bool html, QString& out,
            const QStringList* widths = nullptr) const {
    for (const TToken& t : c.Tokens) {
      if (t.Marker < 0) {
        // A width from the list replaces the width of cell opening tokens only, and only for
        // columns the list covers.
        if (widths && t.Cell >= 0 && t.Cell < widths->size())
          out += WithWidth(t.Text, widths->at(t.Cell));
        else
          out += t.Text;
        continue;
      }
      const QString value = Value(m_compiler.Marker(t.Marker), ctx);
      if (!html) {
        out += value;
      } else {
        // Values are HTML-escaped so that data cannot add markup. \r\n is replaced before \n, so
        // one line break in the data gives a single <br />.
        QString escaped = value.toHtmlEscaped();
        escaped.replace(QStringLiteral("\r\n"), QStringLiteral("<br />"));
        escaped.replace(QLatin1Char('\n'), QStringLiteral("<br />"));
        out += escaped;
      }
    }
  }

  QString Value(const TMarker& m, const TContext& ctx) const {
    switch (m.Kind) {
      case TMarker::TKind::Field: {
        int row = -1;
        // Inside a repeating row of the same set, the row's record is used. Otherwise the set's
        // current record is used, or its first record when none is current; a closed or empty set
        // prints empty.
        if (m.Set == ctx.Set && ctx.Row >= 0)
          row = ctx.Row;
        else if (m.Set->Active() && m.Set->RecordCount() > 0)
          row = m.Set->RecNo() >= 0 ? m.Set->RecNo() : 0;
        if (row < 0) return {};
        return TRepExpander::FormatValue(m.Set->Cell(row, m.Column), m.Set->FieldDef(m.Column).Kind,
                                         m.Format);
      }
      case TMarker::TKind::Aggregate:
        if (!m.Cached) {
          m.CachedText = Aggregate(m);
          m.Cached = true;
        }
        return m.CachedText;
      case TMarker::TKind::Variable:
        return m.Value;
      case TMarker::TKind::Line:
        // [Line#] numbers the records from 1 and is empty outside a repeating row.
        return ctx.Row >= 0 ? QString::number(ctx.Row + 1) : QString();
      case TMarker::TKind::Date:
        return m_printedAt.toString(m.Format.isEmpty() ? QStringLiteral("yyyy-MM-dd") : m.Format);
      case TMarker::TKind::Time:
        return m_printedAt.toString(m.Format.isEmpty() ? QStringLiteral("HH:mm:ss") : m.Format);
      case TMarker::TKind::Now:
        return m_printedAt.toString(m.Format.isEmpty() ? QStringLiteral("yyyy-MM-dd HH:mm:ss") : m.Format);
      case TMarker::TKind::Page:
        // The page markers print empty when no page number was given (0), as in every fill that
        // Expand makes.
        return ctx.Page > 0 ? QString::number(ctx.Page) : QString();
      case TMarker::TKind::TotalPages:
        return ctx.Pages > 0 ? QString::number(ctx.Pages) : QString();
      case TMarker::TKind::Missing:
        return {};
    }
    return {};
  }

 private:
  const TCompiler& m_compiler;
  QDateTime m_printedAt;
};

// Consecutive rows of a table that repeat together for the records of one set (or one row that
// does not repeat).
struct TRun {
  int First;
  int Count;
  const TDataTable* Set;
  // The number of records this run is filled for, after the record limit; 0 for rows that do not
  // repeat.
  int Records;
};

// The column widths every piece of a split table states, so that the pieces line up: the
// template's own widths when each column of the first repeating row has one, otherwise the
// columns shared out by the widest text each one holds (head rows and all records). Empty when
// the row has spanning cells.
QStringList SharedWidths(const QVector<TCompiled>& rows, int firstBound, const QVector<TRun>& runs,
                         const TCompiler& compiler, const TFiller& filler) {
  const TCompiled& model = rows.at(firstBound);
  if (model.Spans || model.Cells == 0) return {};
  if (!model.CellWidths.contains(QString()))
    return QStringList(model.CellWidths.cbegin(), model.CellWidths.cend());

  QVector<int> units(model.Cells, 0);
  auto measure = [&](const TCompiled& c, const TContext& ctx) {
    // Rows with spanning cells or a different number of cells are not measured.
    if (c.Spans || c.Cells != model.Cells) return;
    int cell = -1;
    QVector<int> rowUnits(model.Cells, 0);
    for (const TToken& t : c.Tokens) {
      if (t.Cell >= 0) cell = t.Cell;
      // Text before the first cell adds nothing, and neither do tag tokens (those starting with
      // '<').
      if (cell < 0) continue;
      if (t.Marker >= 0)
        rowUnits[cell] += TextUnits(filler.Value(compiler.Marker(t.Marker), ctx));
      else if (!t.Text.startsWith(QLatin1Char('<')))
        rowUnits[cell] += TextUnits(t.Text.trimmed());
    }
    for (int k = 0; k < model.Cells; ++k) units[k] = qMax(units[k], rowUnits[k]);
  };
  // Head rows are measured with an empty context, then the model row once per record of the run
  // that starts with it.
  for (int r = 0; r < firstBound; ++r) measure(rows.at(r), TContext());
  for (const TRun& run : runs) {
    if (run.First != firstBound) continue;
    for (int i = 0; i < run.Records; ++i) {
      TContext ctx;
      ctx.Set = run.Set;
      ctx.Row = i;
      measure(model, ctx);
    }
  }
  // Each column is held to between 3 and 50 units and gets its share of the total as a percentage:
  // units 3, 10 and 60 become 3, 10 and 50 of 63, that is 4.76%, 15.87% and 79.37%.
  int total = 0;
  for (int& u : units) {
    u = qBound(3, u, 50);
    total += u;
  }
  QStringList widths;
  for (int u : units) widths.append(QString::number(100.0 * u / total, 'f', 2) + QLatin1Char('%'));
  return widths;
}

// A table at the top level of the body, cut into its rows.
struct TTableText {
  QString OpenTag;
  QVector<QString> Rows;
  int End = 0;  // one past the table in the text
};

// Each row runs from an opening <tr> at this table's depth to its </tr>, or, when the close is
// left out, to the next <tr>, section tag or table end. Text and tags outside rows are not kept. A
// nested table stays inside the row that holds it.
TTableText ScanTable(const QString& s, const TTag& open) {
  TTableText t;
  t.OpenTag = s.mid(open.Begin, open.End - open.Begin);
  int depth = 1;
  int rowBegin = -1;
  int pos = open.End;
  TTag tag;
  auto closeRow = [&](int at) {
    if (rowBegin >= 0) t.Rows.append(s.mid(rowBegin, at - rowBegin));
    rowBegin = -1;
  };
  while (NextTag(s, pos, &tag)) {
    pos = tag.End;
    if (tag.Name == QLatin1String("table")) {
      depth += tag.Closing ? -1 : 1;
      if (depth == 0) {
        closeRow(tag.Begin);
        t.End = tag.End;
        return t;
      }
      continue;
    }
    if (depth != 1) continue;
    if (tag.Name == QLatin1String("tr")) {
      if (!tag.Closing) {
        closeRow(tag.Begin);
        rowBegin = tag.Begin;
      } else {
        closeRow(tag.End);
      }
    } else if (tag.Name == QLatin1String("thead") || tag.Name == QLatin1String("tbody") ||
               tag.Name == QLatin1String("tfoot")) {
      closeRow(tag.Begin);
    }
  }
  // A table without its closing tag runs to the end of the text.
  closeRow(s.size());
  t.End = s.size();
  return t;
}

}  // namespace

TRepExpander::TRepExpander(const TRepData& data, const QDateTime& printedAt)
    : m_data(data), m_printedAt(printedAt) {}

// Null values print empty. A number takes the capitals format or a number format, and any other
// format given on a number is ignored. A date takes the format as a date pattern, and a yes/no
// value always prints 是 or 否.
QString TRepExpander::FormatValue(const QVariant& value, TFieldKind kind, const QString& format) {
  if (value.isNull() || !value.isValid()) return {};
  switch (kind) {
    case TFieldKind::Integer:
    case TFieldKind::Float:
      if (format == CapitalsFormat) return MoneyCapitals(value.toDouble());
      if (!format.isEmpty() && IsNumberFormat(format)) return FormatNumber(value.toDouble(), format);
      break;
    case TFieldKind::DateTime:
      if (!format.isEmpty()) {
        const QDateTime dt = TDataTable::ToDateTime(value);
        return dt.isValid() ? dt.toString(format) : QString();
      }
      break;
    case TFieldKind::Boolean:
      return value.toBool() ? QStringLiteral("是") : QStringLiteral("否");
    default:
      break;
  }
  return TDataTable::DisplayText(value, kind);
}

QString TRepExpander::ExpandText(const QString& text, int page, int pages) const {
  // No problem list is passed, so unknown markers are not reported; unresolved brackets print as
  // written.
  TCompiler compiler(m_data, nullptr);
  const TCompiled c = compiler.Compile(text, false, false);
  QString out;
  TContext ctx;
  ctx.Page = page;
  ctx.Pages = pages;
  TFiller(compiler, m_printedAt).Fill(c, ctx, false, out);
  return out;
}

TRepExpansion TRepExpander::Expand(const QString& html) const {
  TRepExpansion result;
  TCompiler compiler(m_data, &result.Problems);
  const TFiller filler(compiler, m_printedAt);
  QString& out = result.Html;
  out.reserve(html.size() * 2);

  // Text outside repeating tables is filled with an empty context, so its fields show their set's
  // current record.
  auto flow = [&](const QString& text) {
    if (text.isEmpty()) return;
    filler.Fill(compiler.Compile(text, true, false), TContext(), true, out);
  };

  int pos = 0;
  TTag tag;
  int tableId = 0;
  while (NextTag(html, pos, &tag)) {
    // Text is flowed tag by tag up to each opening <table> at the top level.
    if (tag.Name != QLatin1String("table") || tag.Closing) {
      flow(html.mid(pos, tag.End - pos));
      pos = tag.End;
      continue;
    }
    flow(html.mid(pos, tag.Begin - pos));
    const TTableText table = ScanTable(html, tag);
    pos = table.End;

    QVector<TCompiled> rows;
    int firstBound = -1;
    for (const QString& r : table.Rows) {
      rows.append(compiler.Compile(r, true, true));
      if (firstBound < 0 && !rows.last().Bound.isEmpty()) firstBound = rows.size() - 1;
    }
    // A table with no bound row is flowed as it stands and recorded with id -1.
    if (firstBound < 0) {
      flow(html.mid(tag.Begin, table.End - tag.Begin));
      result.TopTables.append({-1, 0});
      continue;
    }

    const int id = tableId++;
    // Rows are grouped into runs: consecutive rows bound to the same set repeat together.
    QVector<TRun> runs;
    int records = 0;
    // Only bound rows join a run, so an unbound row is always a run of its own. Rows bound to "",
    // d0, d0, "", d1 give the runs [0], [1, 2], [3] and [4].
    for (int i = 0; i < rows.size();) {
      int j = i + 1;
      while (j < rows.size() && !rows.at(i).Bound.isEmpty() && rows.at(j).Bound == rows.at(i).Bound) ++j;
      const TDataTable* set = rows.at(i).Bound.isEmpty() ? nullptr : m_data.DataSet(rows.at(i).Bound);
      int n = rows.at(i).Bound.isEmpty() ? 0 : (set && set->Active() ? set->RecordCount() : 0);
      // Each run is cut to the record limit on its own, and Limited reports that a cut happened.
      if (m_recordLimit > 0 && n > m_recordLimit) {
        n = m_recordLimit;
        result.Limited = true;
      }
      runs.append({i, j - i, set, n});
      records += n;
      i = j;
    }

    // The table splits only when the records of all its runs together exceed the piece size.
    // inPiece counts records, not rows, across the runs.
    const bool split = m_rowsPerPiece > 0 && records > m_rowsPerPiece;
    const TCompiled& model = rows.at(firstBound);
    const QStringList widths = split ? SharedWidths(rows, firstBound, runs, compiler, filler) : QStringList();

    const QString close = QStringLiteral("</table>");
    const int headRows = firstBound;  // every row above the first repeating one
    out += table.OpenTag;
    result.TopTables.append({id, headRows});
    const QStringList* fullWidths = widths.isEmpty() ? nullptr : &widths;
    int inPiece = 0;
    bool pieceHasRecord = false;
    for (int r = 0; r < headRows; ++r) {
      // Shared widths go only to rows with the model's cell count and no spanning cells.
      const bool sameColumns = rows.at(r).Cells == model.Cells && !rows.at(r).Spans;
      filler.Fill(rows.at(r), TContext(), true, out, sameColumns ? fullWidths : nullptr);
    }
    for (const TRun& run : runs) {
      // Runs starting above the first bound row are the head rows already printed.
      if (run.First < headRows) continue;
      if (rows.at(run.First).Bound.isEmpty()) {
        for (int r = run.First; r < run.First + run.Count; ++r) {
          const bool sameColumns = rows.at(r).Cells == model.Cells && !rows.at(r).Spans;
          filler.Fill(rows.at(r), TContext(), true, out, sameColumns ? fullWidths : nullptr);
        }
        continue;
      }
      for (int i = 0; i < run.Records; ++i) {
        // When the current piece is full, the table is closed and reopened with the same opening
        // tag. The head rows are not repeated, and the piece is recorded with 0 head rows.
        if (split && inPiece == m_rowsPerPiece) {
          out += close;
          out += QLatin1Char('\n');
          out += table.OpenTag;
          result.TopTables.append({id, 0});
          inPiece = 0;
          pieceHasRecord = false;
        }
        TContext ctx;
        ctx.Set = run.Set;
        ctx.Row = i;
        for (int r = run.First; r < run.First + run.Count; ++r) {
          // Widths go on the model row of the first record in each piece, so every piece states
          // its column widths.
          const bool first = r == firstBound && !pieceHasRecord;
          filler.Fill(rows.at(r), ctx, true, out, first ? fullWidths : nullptr);
        }
        pieceHasRecord = true;
        ++inPiece;
      }
    }
    out += close;
  }
  // Text after the last table, including any tags left over, is flowed.
  flow(html.mid(pos));
  return result;
}
