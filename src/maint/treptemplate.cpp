/*
 * Keeps a report template as one HTML document, with its page setup, header and footer carried in
 * meta tags named ylfms-*, and builds a default layout from a report's data sets. ToBytes puts
 * those metas into the document's head. FromBytes reads them back, removes them from the body, and
 * accepts a document without the report mark only when its start looks like HTML. DefaultLayout
 * stacks one table per data set, built by DataTableHtml; the widest table's width in character
 * units decides the orientation. Square-bracket placeholders such as [u_Operator] or
 * [SUM(set.field)] are written into the HTML as plain text.
 */
#include "maint/treptemplate.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringList>

#include "data/tdatatable.h"
#include "maint/trepdata.h"

namespace {

// The ylfms-report meta marks a document written by ToBytes. FromBytes accepts a document that
// carries it without checking whether the text looks like HTML.
const QString ReportMeta = QStringLiteral("ylfms-report");

// Reverses toHtmlEscaped for meta contents. &amp; is replaced last, so an escaped "&amp;lt;" comes
// back as "&lt;" and not as "<".
QString Unescape(QString s) {
  s.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
  s.replace(QStringLiteral("&#39;"), QStringLiteral("'"));
  s.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
  s.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
  s.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
  return s;
}

// Line breaks become spaces, so a header or footer typed on several lines comes back as one line.
// The content is HTML-escaped, so a quote inside it cannot end the attribute that MetaPattern
// reads with [^"]*.
QString Meta(const QString& name, const QString& content) {
  QString oneLine = content;
  oneLine.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
  return QStringLiteral("<meta name=\"%1\" content=\"%2\" />").arg(name, oneLine.toHtmlEscaped());
}

// Matches one ylfms- meta with name before content, both in double quotes, together with the
// whitespace after it, so removing matches leaves no blank gaps. The function-local static
// compiles the pattern once.
const QRegularExpression& MetaPattern() {
  static const QRegularExpression re(
      QStringLiteral("<meta\\s+name=\"(ylfms-[a-z]+)\"\\s+content=\"([^\"]*)\"\\s*/?>\\s*"),
      QRegularExpression::CaseInsensitiveOption);
  return re;
}

// The fields are joined with semicolons: paper, orientation, then the left, top, right and bottom
// margins. For example, A4 portrait with margins 10, 15, 10 and 15 gives
// "A4;portrait;10;15;10;15".
QString PageText(const TRepPageSetup& p) {
  return QStringLiteral("%1;%2;%3;%4;%5;%6")
      .arg(p.Paper, p.Landscape ? QStringLiteral("landscape") : QStringLiteral("portrait"))
      .arg(p.MarginLeft)
      .arg(p.MarginTop)
      .arg(p.MarginRight)
      .arg(p.MarginBottom);
}

// Tolerant reverse of PageText. Each missing or unreadable part keeps the TRepPageSetup default,
// and so does a margin outside 0 to 100. For example, "A4;landscape;abc" sets the paper and the
// orientation and keeps every default margin.
TRepPageSetup ParsePage(const QString& text) {
  TRepPageSetup p;
  const QStringList parts = text.split(QLatin1Char(';'));
  if (parts.size() >= 1 && !parts.at(0).trimmed().isEmpty()) p.Paper = parts.at(0).trimmed();
  if (parts.size() >= 2)
    p.Landscape = parts.at(1).trimmed().compare(QLatin1String("landscape"), Qt::CaseInsensitive) == 0;
  double* margins[] = {&p.MarginLeft, &p.MarginTop, &p.MarginRight, &p.MarginBottom};
  // Margins are parts 2 to 5. The loop stops at whichever comes first, four margins or the last
  // part present.
  for (int i = 0; i < 4 && i + 2 < parts.size(); ++i) {
    bool ok = false;
    const double v = parts.at(i + 2).toDouble(&ok);
    if (ok && v >= 0 && v <= 100) *margins[i] = v;
  }
  return p;
}

// Width of a text in half-width character cells: Chinese characters take two.
int TextUnits(const QString& s) {
  int units = 0;
  // Each UTF-16 unit at or above U+1100 counts as two, so "ab中" measures 4.
  for (QChar c : s) units += c.unicode() >= 0x1100 ? 2 : 1;
  return units;
}

// A DisplayWidth above 0 is divided by 7, so 90 gives 12. Otherwise a default per kind applies,
// and text uses its Size or 16. The caption's width wins when it is wider. The result is clamped
// to 4 to 40, so a 50-character text column counts as 40.
int ColumnUnits(const TFieldDef& f) {
  int units = 0;
  if (f.DisplayWidth > 0) {
    units = f.DisplayWidth / 7;
  } else {
    switch (f.Kind) {
      case TFieldKind::Integer:
        units = 6;
        break;
      case TFieldKind::Float:
        units = 10;
        break;
      case TFieldKind::DateTime:
        units = 10;
        break;
      case TFieldKind::Boolean:
        units = 4;
        break;
      default:
        units = f.Size > 0 ? f.Size : 16;
        break;
    }
  }
  const int caption = TextUnits(f.Caption.isEmpty() ? f.Name : f.Caption);
  return qBound(4, qMax(units, caption), 40);
}

// Integer and Float columns are right-aligned; only Float columns get a total.
bool IsNumber(TFieldKind kind) {
  return kind == TFieldKind::Integer || kind == TFieldKind::Float;
}

}  // namespace

// The metas go right after the opening head tag. Without a head they go into a new head after the
// html tag. Without either, the whole Body is wrapped in html, head and body. The result is UTF-8
// with no byte-order mark.
QByteArray TRepTemplate::ToBytes() const {
  const QString metas =
      Meta(ReportMeta, QStringLiteral("1")) + Meta(QStringLiteral("ylfms-page"), PageText(Page)) +
      Meta(QStringLiteral("ylfms-header"), Header) + Meta(QStringLiteral("ylfms-footer"), Footer);
  QString doc = Body;
  // The optional group must start with whitespace, so a <header> tag is not taken for <head>, nor
  // <htmlx> for <html>.
  static const QRegularExpression head(QStringLiteral("<head(\\s[^>]*)?>"),
                                       QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression html(QStringLiteral("<html(\\s[^>]*)?>"),
                                       QRegularExpression::CaseInsensitiveOption);
  QRegularExpressionMatch m = head.match(doc);
  if (m.hasMatch()) {
    doc.insert(m.capturedEnd(), metas);
  } else if ((m = html.match(doc)).hasMatch()) {
    doc.insert(m.capturedEnd(), QStringLiteral("<head>") + metas + QStringLiteral("</head>"));
  } else {
    doc = QStringLiteral("<html><head>") + metas + QStringLiteral("</head><body>") + doc +
          QStringLiteral("</body></html>");
  }
  return doc.toUtf8();
}

// Empty bytes give an empty template and true. When the text has no report meta, it is rejected
// unless its first 2048 characters look like HTML, and text containing a NUL character is rejected
// too. A rejected text answers false and leaves *out untouched.
bool TRepTemplate::FromBytes(const QByteArray& bytes, TRepTemplate* out) {
  if (bytes.isEmpty()) {
    *out = TRepTemplate();
    return true;
  }
  QString text = QString::fromUtf8(bytes);
  // QString::fromUtf8 keeps a leading U+FEFF, which would otherwise stay at the front of Body.
  if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);

  TRepTemplate t;
  bool ours = false;
  QRegularExpressionMatchIterator it = MetaPattern().globalMatch(text);
  while (it.hasNext()) {
    const QRegularExpressionMatch m = it.next();
    // The pattern is case-insensitive, so the name is lowered before it is compared with the
    // lower-case names.
    const QString name = m.captured(1).toLower();
    const QString content = Unescape(m.captured(2));
    if (name == ReportMeta)
      ours = true;
    else if (name == QLatin1String("ylfms-page"))
      t.Page = ParsePage(content);
    else if (name == QLatin1String("ylfms-header"))
      t.Header = content;
    else if (name == QLatin1String("ylfms-footer"))
      t.Footer = content;
  }
  if (!ours) {
    const QString start = text.left(2048).trimmed().toLower();
    // A text that starts with an XML declaration is refused even when it contains HTML tags.
    const bool html = !start.startsWith(QLatin1String("<?xml")) &&
                      (start.contains(QLatin1String("<html")) || start.contains(QLatin1String("<body")) ||
                       start.contains(QLatin1String("<table")) || start.contains(QLatin1String("<p")));
    if (!html || text.contains(QChar(0))) return false;
  }
  // Every ylfms- meta is stripped, including names not handled above, so that ToBytes does not
  // write them a second time.
  text.remove(MetaPattern());
  t.Body = text;
  *out = t;
  return true;
}

// The title is HTML-escaped. Each data set with a table is followed by its record-count line, and
// the footer carries page placeholders.
TRepTemplate TRepTemplate::DefaultLayout(const TRepData& data, const QString& title) {
  QString html =
      QStringLiteral(
          "<html><head><meta charset=\"utf-8\" /></head><body style=\"font-size:9pt;\">\n"
          "<p align=\"center\" style=\"margin-bottom:4px; font-size:16pt; font-weight:600;\">%1</p>\n"
          "<p align=\"center\" style=\"margin-bottom:6px; font-size:11pt;\">[u_Company]</p>\n"
          "<table width=\"100%\" cellspacing=\"0\" cellpadding=\"0\"><tr>"
          "<td>制表人: [u_Operator]</td><td align=\"right\">打印时间: [Now:yyyy-MM-dd "
          "HH:mm]</td></tr></table>\n")
          .arg(title.toHtmlEscaped());
  int totalUnits = 0;
  for (int s = 0; s < data.DataSetCount(); ++s) {
    int units = 0;
    const QString table = DataTableHtml(data, s, &units);
    // A data set with no visible non-Blob column is skipped together with its count line.
    if (table.isEmpty()) continue;
    // The maximum is taken, not the sum, because the tables are stacked and not placed side by
    // side.
    totalUnits = qMax(totalUnits, units);
    html += QStringLiteral("<p style=\"margin-top:6px;\"></p>\n") + table +
            QStringLiteral("<p align=\"right\">共 [COUNT(%1)] 条记录</p>\n").arg(data.DataSetName(s));
  }
  html += QStringLiteral("</body></html>\n");

  TRepTemplate t;
  t.Body = html;
  t.Footer = QStringLiteral("第 [Page#] 页 / 共 [TotalPages#] 页");
  // For example, columns of 40, 40 and 40 units give 120, which is above 110, so the page is
  // landscape.
  t.Page.Landscape = totalUnits > 110;
  return t;
}

// Columns are the visible fields that are not Blob. Each header cell's width is its share of the
// total units: units of 12, 28 and 40 give 15.0%, 35.0% and 50.0%. The body has one placeholder
// row of [set.field] cells. When there are no columns, the answer is empty and *units is not
// written.
QString TRepTemplate::DataTableHtml(const TRepData& data, int index, int* units) {
  const TDataTable* set = data.DataSetAt(index);
  const QString name = data.DataSetName(index);
  QVector<int> columns;
  for (int c = 0; c < set->FieldCount(); ++c)
    if (set->FieldDef(c).Visible && set->FieldDef(c).Kind != TFieldKind::Blob) columns.append(c);
  if (columns.isEmpty()) return {};

  QVector<int> widths;
  int sum = 0;
  bool anySum = false;
  for (int c : columns) {
    widths.append(ColumnUnits(set->FieldDef(c)));
    sum += widths.last();
    anySum = anySum || set->FieldDef(c).Kind == TFieldKind::Float;
  }
  // units may be null.
  if (units) *units = sum;

  QString head = QStringLiteral("<thead><tr>");
  QString row = QStringLiteral("<tr>");
  QString foot = QStringLiteral("<tr>");
  bool labelPlaced = false;
  for (int i = 0; i < columns.size(); ++i) {
    const TFieldDef& f = set->FieldDef(columns.at(i));
    const QString field = name + QLatin1Char('.') + f.Name;
    const QString align = IsNumber(f.Kind) ? QStringLiteral(" align=\"right\"") : QString();
    head += QStringLiteral("<th width=\"%1%\" bgcolor=\"#e8e8e8\">%2</th>")
                .arg(QString::number(100.0 * widths.at(i) / sum, 'f', 1),
                     (f.Caption.isEmpty() ? f.Name : f.Caption).toHtmlEscaped());
    row += QStringLiteral("<td%1>[%2]</td>").arg(align, field);
    // In the total row, each Float cell gets a SUM placeholder. The first non-Float column gets
    // the 合计 label, even when Float columns come before it, and the other columns stay empty. The
    // row is kept only when anySum is set.
    if (f.Kind == TFieldKind::Float) {
      foot += QStringLiteral("<td align=\"right\"><b>[SUM(%1)]</b></td>").arg(field);
    } else if (!labelPlaced) {
      foot += QStringLiteral("<td><b>合计</b></td>");
      labelPlaced = true;
    } else {
      foot += QStringLiteral("<td></td>");
    }
  }
  head += QStringLiteral("</tr></thead>\n");
  row += QStringLiteral("</tr>\n");
  foot += QStringLiteral("</tr>\n");
  return QStringLiteral("<table border=\"1\" width=\"100%\" cellspacing=\"0\" cellpadding=\"3\">\n") + head +
         row + (anySum ? foot : QString()) + QStringLiteral("</table>\n");
}

QString TRepTemplate::GroupTitle(int groupId) {
  static const QHash<int, QString> titles{
      {1001, QStringLiteral("业主列表")},       {1002, QStringLiteral("住户列表")},
      {1003, QStringLiteral("收费单")},         {1004, QStringLiteral("收款单")},
      {1005, QStringLiteral("收款单列表")},     {1006, QStringLiteral("缴费通知单")},
      {1007, QStringLiteral("房间费用汇总表")}, {1008, QStringLiteral("楼宇费用汇总表")},
      {1009, QStringLiteral("房间收费分析表")}, {1010, QStringLiteral("收费项目分析表")},
      {1011, QStringLiteral("仪表读数查询")},   {1012, QStringLiteral("公共仪表读数查询")},
      {1013, QStringLiteral("费用查询")},       {1014, QStringLiteral("费用项目")},
      {1015, QStringLiteral("仪表列表")},       {1016, QStringLiteral("小区列表")},
      {1017, QStringLiteral("楼宇列表")},       {1018, QStringLiteral("房间列表")},
  };
  // Ids 1001 to 1018 have fixed titles; any other id gets "报表".
  return titles.value(groupId, QStringLiteral("报表"));
}
