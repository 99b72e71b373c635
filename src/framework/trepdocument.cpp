#include "framework/trepdocument.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QRawFont>
#include <QTextDocument>
#include <QTextDocumentWriter>
#include <QTextFrame>
#include <QTextTable>
#include <algorithm>

#include "framework/tchinesefont.h"
#include "reports/trepdata.h"

namespace {

QPageSize::PageSizeId PaperId(const QString& paper) {
  const QString p = paper.trimmed().toUpper();
  if (p == QLatin1String("A3")) return QPageSize::A3;
  if (p == QLatin1String("A5")) return QPageSize::A5;
  if (p == QLatin1String("B5")) return QPageSize::B5;
  if (p == QLatin1String("LETTER")) return QPageSize::Letter;
  return QPageSize::A4;
}

// A named paper, or a form of its own size given in millimetres as "<width>x<height>" (the 241 by
// 140 mm continuous receipt form is "241x140").
QPageSize PaperSize(const QString& paper) {
  const QStringList mm = paper.trimmed().toLower().split(u'x');
  bool w = false, h = false;
  if (mm.size() == 2) {
    const double width = mm.at(0).toDouble(&w);
    const double height = mm.at(1).toDouble(&h);
    if (w && h && width >= 50 && height >= 50 && width <= 1000 && height <= 1000)
      return QPageSize(QSizeF(width, height), QPageSize::Millimeter, paper.trimmed(), QPageSize::ExactMatch);
  }
  return QPageSize(PaperId(paper));
}

// The report's font: the Simplified Chinese face, for digits and letters too, so a line keeps one
// baseline and a PDF embeds that face. Latin text is drawn without shaping: shaped in a Latin run,
// the face substitutes digits by glyphs that no character maps to, and a PDF's text would lose
// them ("R0001" read back as "R").
QFont BodyFont() {
  QFont f = ChineseFont(QGuiApplication::font());
  f.setStyleStrategy(QFont::PreferNoShaping);
  return f;
}

QFont MarginFont() {
  QFont f = BodyFont();
  f.setPointSizeF(9);
  return f;
}

// The CJK font draws a radical (U+2E80 to U+2FDF) and the ideograph of the same shape with one
// glyph, and a PDF's text map names the lowest code point of a glyph: copied or searched text
// would read "⼩区" for "小区" and "⻚" for "页". The radicals map back to the ideograph the
// report's font draws with the same glyph (or, for a radical the font does not share, to the
// ideograph it stands for).
const QHash<char16_t, char16_t>& RadicalIdeographs() {
  static const QHash<char16_t, char16_t> map = [] {
    QHash<char16_t, char16_t> out;
    const QRawFont font = QRawFont::fromFont(BodyFont());
    if (font.isValid()) {
      QString ideographs;
      for (char16_t c = 0x4E00; c <= 0x9FFF; ++c) ideographs.append(QChar(c));
      const QList<quint32> glyphs = font.glyphIndexesForString(ideographs);
      QHash<quint32, char16_t> byGlyph;
      for (qsizetype i = 0; i < glyphs.size(); ++i)
        if (glyphs.at(i) && !byGlyph.contains(glyphs.at(i)))
          byGlyph.insert(glyphs.at(i), char16_t(0x4E00 + i));
      QString radicals;
      for (char16_t r = 0x2E80; r <= 0x2FDF; ++r) radicals.append(QChar(r));
      const QList<quint32> shared = font.glyphIndexesForString(radicals);
      for (qsizetype i = 0; i < shared.size(); ++i)
        if (shared.at(i) && byGlyph.contains(shared.at(i)))
          out.insert(char16_t(0x2E80 + i), byGlyph.value(shared.at(i)));
    }
    for (char16_t r = 0x2E80; r <= 0x2FDF; ++r) {
      if (out.contains(r)) continue;
      const QString n = QString(QChar(r)).normalized(QString::NormalizationForm_KC);
      if (n.size() == 1 && n.at(0).unicode() >= 0x4E00) out.insert(r, n.at(0).unicode());
    }
    return out;
  }();
  return map;
}

// Replaces the radicals in the text maps of a PDF by their ideographs (and the tab by the blank
// the face draws with the same glyph). The entries are four hex
// digits either way, so no offset of the file moves.
bool MendPdfTextMaps(const QString& file) {
  QFile f(file);
  if (!f.open(QIODevice::ReadWrite)) return false;
  QByteArray pdf = f.readAll();
  bool changed = false;
  qsizetype from = 0;
  for (;;) {
    const qsizetype begin = pdf.indexOf("begincmap", from);
    if (begin < 0) break;
    const qsizetype end = pdf.indexOf("endcmap", begin);
    if (end < 0) break;
    // Lines of "beginbfchar" list a glyph and its text; lines of "beginbfrange" two glyphs and
    // the text of the range. Only the texts are mended, never the glyph numbers.
    int glyphTokens = 0;
    for (qsizetype line = begin; line < end;) {
      qsizetype next = pdf.indexOf('\n', line);
      if (next < 0 || next > end) next = end;
      const QByteArray text = pdf.mid(line, next - line).trimmed();
      if (text.endsWith("beginbfchar")) {
        glyphTokens = 1;
      } else if (text.endsWith("beginbfrange")) {
        glyphTokens = 2;
      } else if (text.startsWith("endbf")) {
        glyphTokens = 0;
      } else if (glyphTokens > 0) {
        // A range of several glyphs given by its first text counts up from it: left as it is.
        if (glyphTokens == 2 && !text.contains('[')) {
          const QList<QByteArray> parts = text.split(' ');
          if (parts.size() < 3 || parts.at(0) != parts.at(1)) {
            line = next + 1;
            continue;
          }
        }
        int token = 0;
        for (qsizetype i = line; i < next; ++i) {
          if (pdf.at(i) != '<') continue;
          const qsizetype close = pdf.indexOf('>', i);
          if (close < 0 || close > next) break;
          if (token++ >= glyphTokens && close == i + 5) {
            bool ok = false;
            const uint code = pdf.mid(i + 1, 4).toUInt(&ok, 16);
            // The face draws the tab and the blank with one glyph: a blank it is.
            const char16_t ideograph = !ok            ? 0
                                       : code == 0x09 ? 0x20
                                                      : RadicalIdeographs().value(char16_t(code));
            if (ideograph) {
              pdf.replace(i + 1, 4, QByteArray::number(uint(ideograph), 16).toUpper().rightJustified(4, '0'));
              changed = true;
            }
          }
          i = close;
        }
      }
      line = next + 1;
    }
    from = end;
  }
  if (!changed) return true;
  return f.seek(0) && f.write(pdf) == pdf.size();
}

// The top of the rules above a table row: the text of its first cell less the cell's padding and
// the two rules (the cell's own and the one of the cell or frame above it).
qreal RowTop(QAbstractTextDocumentLayout* layout, QTextTable* table, int row, qreal above) {
  qreal top = -1;
  for (int c = 0; c < table->columns(); ++c) {
    const QTextTableCell cell = table->cellAt(row, c);
    if (!cell.isValid() || cell.row() != row) continue;
    top = layout->blockBoundingRect(cell.firstCursorPosition().block()).top();
    break;
  }
  return top < 0 ? -1 : top - above;
}

// The bottom of the rules under a table's last row.
qreal TableBottom(QAbstractTextDocumentLayout* layout, QTextTable* table, qreal below) {
  const int last = table->rows() - 1;
  qreal bottom = -1;
  for (int c = 0; c < table->columns(); ++c) {
    const QTextTableCell cell = table->cellAt(last, c);
    if (!cell.isValid()) continue;
    bottom = qMax(bottom, layout->blockBoundingRect(cell.lastCursorPosition().block()).bottom());
  }
  return bottom < 0 ? layout->frameBoundingRect(table).bottom() : bottom + below;
}

}  // namespace

TRepDocument::TRepDocument(const TRepTemplate& tpl, const TRepData& data, const QDateTime& printedAt,
                           int recordLimit)
    : m_template(tpl), m_data(data), m_printedAt(printedAt), m_expander(data, printedAt) {
  m_expander.SetRowsPerPiece(RowsPerPiece);
  m_expander.SetRecordLimit(recordLimit);
  m_expansion = m_expander.Expand(m_template.Body);
}

TRepDocument::~TRepDocument() = default;

QPageLayout TRepDocument::PageLayout() const {
  const TRepPageSetup& p = m_template.Page;
  return QPageLayout(PaperSize(p.Paper), p.Landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                     QMarginsF(p.MarginLeft, p.MarginTop, p.MarginRight, p.MarginBottom),
                     QPageLayout::Millimeter);
}

int TRepDocument::Layout(QPaintDevice* device, const QSizeF& paintSize) {
  m_paintSize = paintSize;
  const QFontMetricsF fm(MarginFont(), device);
  m_headerHeight = m_template.Header.trimmed().isEmpty() ? 0 : fm.height() * 1.8;
  m_footerHeight = m_template.Footer.trimmed().isEmpty() ? 0 : fm.height() * 1.8;

  m_doc = std::make_unique<QTextDocument>();
  m_doc->setUndoRedoEnabled(false);
  m_doc->setUseDesignMetrics(true);
  m_doc->documentLayout()->setPaintDevice(device);
  m_doc->setDocumentMargin(0);
  m_doc->setDefaultFont(BodyFont());
  m_doc->setHtml(m_expansion.Html);
  m_doc->setTextWidth(paintSize.width());
  QAbstractTextDocumentLayout* layout = m_doc->documentLayout();

  // Lengths in the document are in pixels of a 96 dpi screen, scaled to the device.
  const qreal scale = device->logicalDpiY() / 96.0;
  QVector<qreal> cuts;
  m_heads.clear();
  m_skips.clear();
  m_overlap = 0;

  int tables = 0;
  QTextFrame* root = m_doc->rootFrame();
  for (QTextFrame* f : root->childFrames())
    if (qobject_cast<QTextTable*>(f)) ++tables;
  const bool mapped = tables == m_expansion.TopTables.size();

  int topIndex = 0;
  int previousTable = -1;
  for (QTextFrame::iterator it = root->begin(); !it.atEnd(); ++it) {
    QTextFrame* frame = it.currentFrame();
    if (!frame) {
      const QRectF r = layout->blockBoundingRect(it.currentBlock());
      if (r.height() > 0) cuts.append(r.bottom());
      continue;
    }
    auto* table = qobject_cast<QTextTable*>(frame);
    if (!table) {
      cuts.append(layout->frameBoundingRect(frame).bottom());
      previousTable = -1;
      continue;
    }
    const QTextTableFormat tf = table->format();
    const qreal rules = 2 * tf.border() * scale;
    const qreal padding = tf.cellPadding() * scale;
    m_overlap = qMax(m_overlap, rules);
    const qreal top = RowTop(layout, table, 0, padding + rules);
    const qreal bottom = TableBottom(layout, table, padding + rules);
    const TRepTopTable info = mapped ? m_expansion.TopTables.at(topIndex) : TRepTopTable();
    ++topIndex;
    if (info.Table >= 0 && info.Table == previousTable && !cuts.isEmpty()) {
      // The next piece of a split table: its top rules and whatever lies between the pieces are
      // left out, so the rules closing the piece above separate the rows as inside one table.
      const qreal end = cuts.last();
      cuts.last() = end - rules;
      if (top + rules > end) m_skips.append({end, top + rules});
    }
    for (int r = 1; r < table->rows(); ++r) {
      const qreal y = RowTop(layout, table, r, padding + rules);
      if (y > 0) cuts.append(y);
    }
    if (info.Table >= 0) {
      if (info.Table >= m_heads.size()) {
        m_heads.resize(info.Table + 1);
        THead& h = m_heads[info.Table];
        h.Top = top;
        h.Bottom = info.HeadRows > 0 && info.HeadRows < table->rows()
                       ? qMax(top, RowTop(layout, table, info.HeadRows, padding + rules))
                       : top;
      }
      m_heads[info.Table].End = bottom;
    }
    cuts.append(bottom);
    previousTable = info.Table;
  }

  // Pages are measured on the document as it is drawn, without the skipped bands.
  m_cuts.clear();
  for (qreal y : cuts) m_cuts.append(ToVisual(y));
  std::sort(m_cuts.begin(), m_cuts.end());
  for (THead& h : m_heads) {
    h.Top = ToVisual(h.Top);
    h.Bottom = ToVisual(h.Bottom);
    h.End = ToVisual(h.End);
  }
  Paginate(qMax<qreal>(paintSize.height() - m_headerHeight - m_footerHeight, 10));
  return m_pages.size();
}

qreal TRepDocument::ToVisual(qreal y) const {
  qreal v = y;
  for (const TSkip& s : m_skips) {
    if (y >= s.To)
      v -= s.To - s.From;
    else if (y > s.From)
      v -= y - s.From;
    else
      break;
  }
  return v;
}

void TRepDocument::Paginate(qreal bodyHeight) {
  m_pages.clear();
  const qreal total = ToVisual(m_doc->size().height());
  qreal y0 = 0;
  while (y0 < total - 0.5) {
    TPage page;
    page.Top = y0;
    qreal headHeight = 0;
    for (int t = 0; t < m_heads.size(); ++t) {
      const THead& h = m_heads.at(t);
      if (h.Bottom > h.Top && y0 > h.Bottom + 0.5 && y0 < h.End - 0.5 && h.Bottom - h.Top < bodyHeight / 2) {
        page.HeadTable = t;
        headHeight = h.Bottom - h.Top;
        break;
      }
    }
    const qreal limit = y0 + bodyHeight - headHeight - m_overlap;
    // The last cut that still fits; a block taller than the page is cut at the page's end.
    auto after = std::upper_bound(m_cuts.cbegin(), m_cuts.cend(), limit);
    qreal cut = limit;
    if (after != m_cuts.cbegin() && *(after - 1) > y0 + 0.5) cut = *(after - 1);
    page.Bottom = qMin(cut, total);
    m_pages.append(page);
    y0 = page.Bottom;
  }
  if (m_pages.isEmpty()) m_pages.append(TPage());
}

void TRepDocument::DrawBand(QPainter& painter, qreal top, qreal bottom, qreal at) const {
  painter.save();
  painter.translate(0, at - top);
  const QRectF clip(0, top, m_paintSize.width(), bottom - top);
  painter.setClipRect(clip, Qt::IntersectClip);
  QAbstractTextDocumentLayout::PaintContext ctx;
  // A block that ends exactly where the band begins would still be drawn (and then clipped away,
  // but its text would be in a PDF), so the layout is asked for a little less.
  ctx.clip = clip.adjusted(0, 0.5, 0, 0);
  ctx.palette.setColor(QPalette::Text, Qt::black);
  m_doc->documentLayout()->draw(&painter, ctx);
  painter.restore();
}

void TRepDocument::DrawVisual(QPainter& painter, qreal top, qreal bottom, qreal at) const {
  qreal from = 0;    // start of the band being drawn, in the document
  qreal visual = 0;  // where it starts as drawn
  auto band = [&](qreal end) {
    const qreal v0 = qMax(visual, top);
    const qreal v1 = qMin(visual + end - from, bottom);
    if (v1 > v0) DrawBand(painter, from + v0 - visual, from + v1 - visual, at + v0 - top);
    visual += end - from;
  };
  for (const TSkip& s : m_skips) {
    if (visual >= bottom) return;
    band(s.From);
    from = s.To;
  }
  band(m_doc->size().height() + m_overlap);
}

void TRepDocument::PaintPage(QPainter& painter, int index) const {
  if (!m_doc || index < 0 || index >= m_pages.size()) return;
  const TPage& page = m_pages.at(index);
  painter.save();
  painter.setFont(MarginFont());
  painter.setPen(Qt::black);
  const qreal w = m_paintSize.width();
  if (m_headerHeight > 0)
    painter.drawText(QRectF(0, 0, w, m_headerHeight), Qt::AlignHCenter | Qt::AlignTop,
                     m_expander.ExpandText(m_template.Header, index + 1, m_pages.size()));
  if (m_footerHeight > 0)
    painter.drawText(QRectF(0, m_paintSize.height() - m_footerHeight, w, m_footerHeight),
                     Qt::AlignHCenter | Qt::AlignBottom,
                     m_expander.ExpandText(m_template.Footer, index + 1, m_pages.size()));
  // A cut lies on the rules above a row: they close the page above and open the page below,
  // unless repeated head rows, which end in the same rules, open it.
  qreal at = m_headerHeight;
  qreal top = page.Top;
  if (page.HeadTable >= 0) {
    const THead& h = m_heads.at(page.HeadTable);
    DrawVisual(painter, h.Top, h.Bottom + m_overlap, at);
    at += h.Bottom - h.Top;
    top += m_overlap;
  }
  if (page.Bottom > top) DrawVisual(painter, top, page.Bottom + m_overlap, at + top - page.Top);
  painter.restore();
}

bool TRepDocument::Print(QPagedPaintDevice& device, const TProgress& progress) {
  QPainter painter;
  if (!painter.begin(&device)) return false;
  const int pages = Layout(&device, QSizeF(device.width(), device.height()));
  for (int i = 0; i < pages; ++i) {
    if (i > 0) device.newPage();
    PaintPage(painter, i);
    if (progress && !progress(i + 1, pages)) {
      painter.end();
      return false;
    }
  }
  return painter.end();
}

bool TRepDocument::ExportPdf(const QString& file, const QString& title, QString* error,
                             const TProgress& progress) {
  bool printed = false;
  {
    QPdfWriter pdf(file);
    pdf.setResolution(300);
    pdf.setPageLayout(PageLayout());
    pdf.setTitle(title);
    pdf.setCreator(QStringLiteral("筠栎物业管理系统"));
    printed = Print(pdf, progress);
  }
  if (printed && MendPdfTextMaps(file)) return true;
  if (error) *error = QStringLiteral("无法写入文件 %1").arg(file);
  return false;
}

int TRepDocument::LayoutPictures(int dpi) {
  const QPageLayout pl = PageLayout();
  m_pictureDpi = dpi;
  // The layout keeps using its device, so the device lives with the report.
  m_metric = std::make_unique<QImage>(1, 1, QImage::Format_RGB32);
  m_metric->setDotsPerMeterX(qRound(dpi / 0.0254));
  m_metric->setDotsPerMeterY(qRound(dpi / 0.0254));
  return Layout(m_metric.get(), pl.paintRectPixels(dpi).size());
}

QImage TRepDocument::PagePicture(int index) const {
  const QPageLayout pl = PageLayout();
  const QRect full = pl.fullRectPixels(m_pictureDpi);
  const QRect paint = pl.paintRectPixels(m_pictureDpi);
  QImage image(full.size(), QImage::Format_RGB32);
  image.setDotsPerMeterX(qRound(m_pictureDpi / 0.0254));
  image.setDotsPerMeterY(qRound(m_pictureDpi / 0.0254));
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.translate(paint.topLeft());
  PaintPage(painter, index);
  painter.end();
  return image;
}

QStringList TRepDocument::ExportImages(const QString& file, int dpi, QString* error,
                                       const TProgress& progress) {
  const int pages = LayoutPictures(dpi);
  const QFileInfo info(file);
  const QString suffix = info.suffix().toLower();
  const char* format = suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg") ? "JPEG" : "PNG";
  const QString stem = info.dir().filePath(info.completeBaseName());
  QStringList written;
  for (int i = 0; i < pages; ++i) {
    const QString name =
        pages == 1 ? file : QStringLiteral("%1_%2.%3").arg(stem).arg(i + 1).arg(info.suffix());
    if (!PagePicture(i).save(name, format, 90)) {
      if (error) *error = QStringLiteral("无法写入文件 %1").arg(name);
      break;
    }
    written.append(name);
    if (progress && !progress(i + 1, pages)) break;
  }
  return written;
}

bool TRepDocument::ExportOdf(const QString& file, QString* error) const {
  TRepExpander whole(m_data, m_printedAt);
  QTextDocument doc;
  doc.setDefaultFont(BodyFont());
  doc.setHtml(whole.Expand(m_template.Body).Html);
  QTextDocumentWriter writer(file, "odf");
  if (writer.write(&doc)) return true;
  if (error) *error = QStringLiteral("无法写入文件 %1").arg(file);
  return false;
}
