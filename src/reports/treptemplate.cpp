#include "reports/treptemplate.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringList>

#include "data/tdatatable.h"
#include "reports/trepdata.h"
#include "reports/trepexpander.h"

namespace {

const QString ReportMeta = QStringLiteral("ylfms-report");

QString Unescape(QString s) {
  s.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
  s.replace(QStringLiteral("&#39;"), QStringLiteral("'"));
  s.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
  s.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
  s.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
  return s;
}

QString Meta(const QString& name, const QString& content) {
  QString oneLine = content;
  oneLine.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
  return QStringLiteral("<meta name=\"%1\" content=\"%2\" />").arg(name, oneLine.toHtmlEscaped());
}

const QRegularExpression& MetaPattern() {
  static const QRegularExpression re(
      QStringLiteral("<meta\\s+name=\"(ylfms-[a-z]+)\"\\s+content=\"([^\"]*)\"\\s*/?>\\s*"),
      QRegularExpression::CaseInsensitiveOption);
  return re;
}

QString PageText(const TRepPageSetup& p) {
  return QStringLiteral("%1;%2;%3;%4;%5;%6")
      .arg(p.Paper, p.Landscape ? QStringLiteral("landscape") : QStringLiteral("portrait"))
      .arg(p.MarginLeft)
      .arg(p.MarginTop)
      .arg(p.MarginRight)
      .arg(p.MarginBottom);
}

TRepPageSetup ParsePage(const QString& text) {
  TRepPageSetup p;
  const QStringList parts = text.split(QLatin1Char(';'));
  if (parts.size() >= 1 && !parts.at(0).trimmed().isEmpty()) p.Paper = parts.at(0).trimmed();
  if (parts.size() >= 2)
    p.Landscape = parts.at(1).trimmed().compare(QLatin1String("landscape"), Qt::CaseInsensitive) == 0;
  double* margins[] = {&p.MarginLeft, &p.MarginTop, &p.MarginRight, &p.MarginBottom};
  for (int i = 0; i < 4 && i + 2 < parts.size(); ++i) {
    bool ok = false;
    const double v = parts.at(i + 2).toDouble(&ok);
    if (ok && v >= 0 && v <= 100) *margins[i] = v;
  }
  return p;
}

bool IsNumber(TFieldKind kind) {
  return kind == TFieldKind::Integer || kind == TFieldKind::Float;
}

// Widths are estimated in hundredths of the font's em, without the font itself (the layout is
// made where no font metrics exist): a Chinese character is one em, a digit or letter of the
// font's proportional Latin at most 0.6 em, a blank 0.3 em.
int TextEm(const QString& s) {
  int em = 0;
  for (QChar c : s) em += c.unicode() >= 0x1100 ? 100 : c.isSpace() ? 30 : 60;
  return em;
}

// What a column holds and how wide it wants to be.
struct TColumnFit {
  int Field = -1;
  int Need = 0;        // the widest of caption and values, in em hundredths
  int Least = 0;       // the narrowest it may become, in em hundredths
  bool NoWrap = true;  // numbers, dates and codes: never broken inside
};

// A value that is a code (a room, contract, ID or phone number...): no blank and no Chinese
// character, so breaking it anywhere would make it misread.
bool IsCode(const QString& text) {
  for (QChar c : text)
    if (c.isSpace() || c.unicode() >= 0x1100) return false;
  return true;
}

// Looks at the caption and values of every visible column of a data set (the first few
// thousand rows are enough to know a column's width).
// Money prints with two decimals, as the grids show it.
QString MoneyFormat(const TFieldDef& f) {
  return f.Money && f.Kind == TFieldKind::Float ? QStringLiteral("0.00") : QString();
}

// Only amounts of money add up to something a reader can use: a sum of prices, rates, usages of
// different meters or areas would print a figure that means nothing.
bool Summed(const TFieldDef& f) {
  return f.Money && IsNumber(f.Kind);
}

QVector<TColumnFit> ColumnFits(const TRepData& data, int index) {
  const TDataTable* set = data.DataSetAt(index);
  QVector<TColumnFit> fits;
  if (!set) return fits;
  const int rows = qMin(set->RecordCount(), 5000);
  for (int c = 0; c < set->FieldCount(); ++c) {
    const TFieldDef& f = set->FieldDef(c);
    if (!f.Visible || f.Kind == TFieldKind::Blob) continue;
    TColumnFit fit;
    fit.Field = c;
    // Head cells are bold: a little wider.
    const int caption = TextEm(f.Caption.isEmpty() ? f.Name : f.Caption) * 11 / 10;
    int widest = 0;
    bool codes = true;
    double sum = 0;
    for (int r = 0; r < rows; ++r) {
      const QVariant v = set->Cell(r, c);
      const QString text = TRepExpander::FormatValue(v, f.Kind, MoneyFormat(f));
      widest = qMax(widest, TextEm(text));
      if (codes && !text.isEmpty() && !IsCode(text)) codes = false;
      if (Summed(f)) sum += v.toDouble();
    }
    // The sums row prints two decimals in bold.
    if (Summed(f)) widest = qMax(widest, TextEm(QString::number(sum, 'f', 2)) * 11 / 10);
    // An empty column still shows its caption; a text column keeps room for a few characters.
    if (rows == 0)
      widest = qMax(widest, f.Kind == TFieldKind::Text || f.Kind == TFieldKind::WideText ? 400 : 0);
    const bool text =
        f.Kind == TFieldKind::Text || f.Kind == TFieldKind::WideText || f.Kind == TFieldKind::Memo;
    fit.NoWrap = !text || codes;
    fit.Need = qMax(qMax(caption, widest), 200);
    // Text may wrap down to a few characters, never below its caption when that is short.
    fit.Least = fit.NoWrap ? fit.Need : qMin(fit.Need, qMax(caption <= 880 ? caption : 400, 600));
    fits.append(fit);
  }
  return fits;
}

// The page and font a report's tables are printed with.
struct TTableFit {
  bool Landscape = false;
  double FontSize = 9;
  bool Wrap = false;  // text columns narrowed to their least width
};

// Whether the tables fit across the page at that font size: each column as wide as its content
// (or its least width when wrap), plus the cell's padding and rules.
bool TablesFit(const QVector<QVector<TColumnFit>>& tables, const TRepPageSetup& page, bool landscape,
               double fontSize, bool wrap) {
  const double paper = landscape ? 297 : 210;
  const double width = paper - page.MarginLeft - page.MarginRight;
  const double emMm = fontSize * 25.4 / 72;
  const double cellMm = 2.5;
  for (const QVector<TColumnFit>& columns : tables) {
    double mm = 0;
    for (const TColumnFit& c : columns) mm += (wrap ? c.Least : c.Need) / 100.0 * emMm + cellMm;
    if (mm > width) return false;
  }
  return true;
}

// Numbers, codes and dates are never broken: the tables are fitted across the page by a smaller
// font or the other orientation first, and only then do text columns wrap.
TTableFit FitTables(const QVector<QVector<TColumnFit>>& tables, const TRepPageSetup& page) {
  const struct {
    bool Landscape;
    double FontSize;
  } tries[] = {{false, 9}, {false, 8}, {true, 9}, {true, 8}, {true, 7.5}, {true, 7}};
  for (bool wrap : {false, true})
    for (const auto& t : tries)
      if (TablesFit(tables, page, t.Landscape, t.FontSize, wrap)) return {t.Landscape, t.FontSize, wrap};
  return {true, 7, true};
}

// A table of one data set: captions, a repeating row of its visible columns and a row of sums of
// the money columns, the columns sized by their content.
QString TableHtml(const TRepData& data, int index, const QVector<TColumnFit>& columns, bool wrap) {
  if (columns.isEmpty()) return {};
  const TDataTable* set = data.DataSetAt(index);
  const QString name = data.DataSetName(index);
  int total = 0;
  bool anySum = false;
  for (const TColumnFit& c : columns) {
    total += wrap ? c.Least : c.Need;
    anySum = anySum || Summed(set->FieldDef(c.Field));
  }

  const QString noWrap = QStringLiteral(" style=\"white-space:nowrap;\"");
  QString head = QStringLiteral("<thead><tr>");
  QString row = QStringLiteral("<tr>");
  QString foot = QStringLiteral("<tr>");
  bool labelPlaced = false;
  for (const TColumnFit& c : columns) {
    const TFieldDef& f = set->FieldDef(c.Field);
    const QString field = name + QLatin1Char('.') + f.Name;
    const QString align = IsNumber(f.Kind) ? QStringLiteral(" align=\"right\"") : QString();
    const QString caption = f.Caption.isEmpty() ? f.Name : f.Caption;
    // A short caption is kept on one line; a long one may wrap between its words.
    const bool shortCaption = TextEm(caption) * 11 / 10 <= (wrap ? c.Least : c.Need);
    head += QStringLiteral("<th width=\"%1%\" bgcolor=\"#e8e8e8\"%2>%3</th>")
                .arg(QString::number(100.0 * (wrap ? c.Least : c.Need) / total, 'f', 1),
                     shortCaption ? noWrap : QString(), caption.toHtmlEscaped());
    const QString format = MoneyFormat(f);
    row +=
        QStringLiteral("<td%1%2>[%3%4]</td>")
            .arg(align, c.NoWrap ? noWrap : QString(), field, format.isEmpty() ? QString() : u':' + format);
    if (Summed(f)) {
      foot += QStringLiteral("<td align=\"right\"%1><b>[SUM(%2)]</b></td>").arg(noWrap, field);
    } else if (!labelPlaced) {
      foot += QStringLiteral("<td%1><b>合计</b></td>").arg(noWrap);
      labelPlaced = true;
    } else {
      foot += QStringLiteral("<td></td>");
    }
  }
  head += QStringLiteral("</tr></thead>\n");
  row += QStringLiteral("</tr>\n");
  foot += QStringLiteral("</tr>\n");
  const bool sums = anySum && !set->OwnTotalRow();
  return QStringLiteral("<table border=\"1\" width=\"100%\" cellspacing=\"0\" cellpadding=\"3\">\n") + head +
         row + (sums ? foot : QString()) + QStringLiteral("</table>\n");
}

}  // namespace

QByteArray TRepTemplate::ToBytes() const {
  const QString metas =
      Meta(ReportMeta, QStringLiteral("1")) + Meta(QStringLiteral("ylfms-page"), PageText(Page)) +
      Meta(QStringLiteral("ylfms-header"), Header) + Meta(QStringLiteral("ylfms-footer"), Footer);
  // Meta elements of this kind already in the body (a stored template pasted or nested into
  // another) would compete with the ones written here; the template's own fields hold the truth.
  QString doc = Body;
  doc.remove(MetaPattern());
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

bool TRepTemplate::FromBytes(const QByteArray& bytes, TRepTemplate* out) {
  if (bytes.isEmpty()) {
    *out = TRepTemplate();
    return true;
  }
  QString text = QString::fromUtf8(bytes);
  if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);

  TRepTemplate t;
  bool ours = false;
  // The first element of each name counts: the head's come first; any later one is nested in
  // the body and is dropped with the others below.
  QStringList seen;
  QRegularExpressionMatchIterator it = MetaPattern().globalMatch(text);
  while (it.hasNext()) {
    const QRegularExpressionMatch m = it.next();
    const QString name = m.captured(1).toLower();
    if (seen.contains(name)) continue;
    seen.append(name);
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
    const bool html = !start.startsWith(QLatin1String("<?xml")) &&
                      (start.contains(QLatin1String("<html")) || start.contains(QLatin1String("<body")) ||
                       start.contains(QLatin1String("<table")) || start.contains(QLatin1String("<p")));
    if (!html || text.contains(QChar(0))) return false;
  }
  text.remove(MetaPattern());
  t.Body = text;
  *out = t;
  return true;
}

TRepTemplate TRepTemplate::DefaultLayout(const TRepData& data, const QString& title) {
  TRepTemplate t;
  QVector<QVector<TColumnFit>> tables(data.DataSetCount());
  for (int s = 0; s < data.DataSetCount(); ++s) tables[s] = ColumnFits(data, s);
  const TTableFit fit = FitTables(tables, t.Page);
  t.Page.Landscape = fit.Landscape;

  QString html =
      QStringLiteral(
          "<html><head><meta charset=\"utf-8\" /></head><body style=\"font-size:%2pt;\">\n"
          "<p align=\"center\" style=\"margin-bottom:4px; font-size:16pt; font-weight:600;\">%1</p>\n"
          "<p align=\"center\" style=\"margin-bottom:6px; font-size:11pt;\">[u_Company]</p>\n"
          "<table width=\"100%\" cellspacing=\"0\" cellpadding=\"0\"><tr>"
          "<td>制表人: [u_Operator]</td><td align=\"right\">打印时间: [Now:yyyy-MM-dd "
          "HH:mm]</td></tr></table>\n")
          .arg(title.toHtmlEscaped(), QString::number(fit.FontSize));
  for (int s = 0; s < data.DataSetCount(); ++s) {
    const QString table = TableHtml(data, s, tables.at(s), fit.Wrap);
    if (table.isEmpty()) continue;
    html += QStringLiteral("<p style=\"margin-top:6px;\"></p>\n") + table;
    if (!data.DataSetAt(s)->OwnTotalRow())
      html += QStringLiteral("<p align=\"right\">共 [COUNT(%1)] 条记录</p>\n").arg(data.DataSetName(s));
  }
  html += QStringLiteral("</body></html>\n");

  t.Body = html;
  t.Footer = QStringLiteral("第 [Page#] 页 / 共 [TotalPages#] 页");
  return t;
}

QString TRepTemplate::DataTableHtml(const TRepData& data, int index, int* units) {
  const QVector<TColumnFit> columns = ColumnFits(data, index);
  if (units) {
    int sum = 0;
    for (const TColumnFit& c : columns) sum += (c.Need + 49) / 50;
    *units = sum;
  }
  return TableHtml(data, index, columns, false);
}

QString TRepTemplate::GroupTitle(int groupId) {
  static const QHash<int, QString> titles{
      {1001, QStringLiteral("业主列表")},
      {1002, QStringLiteral("住户列表")},
      {1003, QStringLiteral("收费单")},
      {1004, QStringLiteral("收款单")},
      {1005, QStringLiteral("收款单列表")},
      {1006, QStringLiteral("缴费通知单")},
      {1007, QStringLiteral("房间费用汇总表")},
      {1008, QStringLiteral("楼宇费用汇总表")},
      {1009, QStringLiteral("房间收费分析表")},
      {1010, QStringLiteral("收费项目分析表")},
      {1011, QStringLiteral("仪表读数查询")},
      {1012, QStringLiteral("公共仪表读数查询")},
      {1013, QStringLiteral("费用查询")},
      {1014, QStringLiteral("费用项目")},
      {1015, QStringLiteral("仪表列表")},
      {1016, QStringLiteral("小区列表")},
      {1017, QStringLiteral("楼宇列表")},
      {1018, QStringLiteral("房间列表")},
      {1019, QStringLiteral("缴费通知单(每户一页)")},
      {1020, QStringLiteral("收款日报")},
  };
  return titles.value(groupId, QStringLiteral("报表"));
}
