#pragma once

#include <QDateTime>
#include <QImage>
#include <QPageLayout>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>
#include <memory>

#include "reports/trepexpander.h"
#include "reports/treptemplate.h"

class QPagedPaintDevice;
class QPaintDevice;
class QPainter;
class QTextDocument;
class TRepData;

// A report filled with its data and cut into pages: what the preview shows, the printer prints
// and the exports write.
//
// The expanded HTML is laid out as one QTextDocument of the page's width without page breaks;
// pages are then cut at row and paragraph boundaries, and a repeating table that goes on to a
// new page repeats its head rows there. Long repeating tables are expanded as pieces of a fixed
// number of records, since Qt lays out one long table in more than linear time.
class TRepDocument {
 public:
  // Called after each page is drawn; answering false stops the run.
  using TProgress = std::function<bool(int page, int pages)>;

  // recordLimit > 0 prints at most that many records of each repeating row (a quick preview).
  TRepDocument(const TRepTemplate& tpl, const TRepData& data,
               const QDateTime& printedAt = QDateTime::currentDateTime(), int recordLimit = 0);
  ~TRepDocument();
  TRepDocument(const TRepDocument&) = delete;
  TRepDocument& operator=(const TRepDocument&) = delete;

  // The page setup of the template as a Qt page layout.
  QPageLayout PageLayout() const;
  const TRepExpansion& Expansion() const { return m_expansion; }
  const QStringList& Problems() const { return m_expansion.Problems; }

  // Lays the report out for a paint area of that size on that device (which gives the
  // resolution) and answers the number of pages.
  int Layout(QPaintDevice* device, const QSizeF& paintSize);
  int PageCount() const { return m_pages.size(); }
  // The laid-out document (after Layout), as drawn on the pages.
  const QTextDocument* Document() const { return m_doc.get(); }
  // Draws one page; the painter's origin is the top left corner of the paint area.
  void PaintPage(QPainter& painter, int index) const;

  // Lays out for the device's page and draws every page: printers and PDF writers. False when
  // the device cannot be painted on or progress stopped the run.
  bool Print(QPagedPaintDevice& device, const TProgress& progress = {});
  bool ExportPdf(const QString& file, const QString& title, QString* error, const TProgress& progress = {});
  // Lays out for pictures of whole pages at that resolution; answers the number of pages.
  int LayoutPictures(int dpi);
  // A page as a picture, white paper with its margins; LayoutPictures first.
  QImage PagePicture(int index) const;
  // One picture per page (PNG or JPEG by the file's suffix): "name.png" for a single page,
  // "name_1.png", "name_2.png", ... for several. Answers the files written.
  QStringList ExportImages(const QString& file, int dpi, QString* error, const TProgress& progress = {});
  // The report as an OpenDocument text, without page header and footer.
  bool ExportOdf(const QString& file, QString* error) const;

  // Records per piece of a long repeating table.
  static constexpr int RowsPerPiece = 100;

 private:
  struct TPage {
    qreal Top = 0;
    qreal Bottom = 0;
    int HeadTable = -1;  // the table whose head rows are drawn first, -1 for none
  };
  struct THead {       // measured as drawn
    qreal Top = 0;     // table top
    qreal Bottom = 0;  // below the head rows
    qreal End = 0;     // bottom of the table's last piece
  };
  struct TSkip {
    qreal From = 0;  // a band of the document left out when drawn
    qreal To = 0;
  };
  qreal ToVisual(qreal y) const;
  void Paginate(qreal bodyHeight);
  // Draws the document from top to bottom, both measured without the skipped bands, at at.
  void DrawVisual(QPainter& painter, qreal top, qreal bottom, qreal at) const;
  void DrawBand(QPainter& painter, qreal top, qreal bottom, qreal at) const;

  TRepTemplate m_template;
  const TRepData& m_data;
  QDateTime m_printedAt;
  TRepExpander m_expander;
  TRepExpansion m_expansion;
  std::unique_ptr<QImage> m_metric;  // the device of a layout for pictures
  int m_pictureDpi = 96;
  std::unique_ptr<QTextDocument> m_doc;
  QSizeF m_paintSize;
  qreal m_headerHeight = 0;
  qreal m_footerHeight = 0;
  qreal m_overlap = 0;     // how far a cut shows the rule below it
  QVector<TSkip> m_skips;  // in document coordinates, in order
  QVector<qreal> m_cuts;   // where pages may end, measured as drawn
  QVector<THead> m_heads;  // by repeating table id
  QVector<TPage> m_pages;
};
