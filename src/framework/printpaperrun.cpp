/*
 * Prints a run of papers with one template. PaperTemplate picks the template, and PaintPaperRun
 * lays out each paper with a fresh TProjRep filled from papers(i) and draws its pages on a paged
 * device. The PDF export and the print preview both hand their device to PaintPaperRun.
 */
#include "framework/printpaperrun.h"

#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include "office/toperator.h"
#include "framework/tprojrep.h"
#include "framework/trepdocument.h"
#include "reports/trepset.h"
#include "reports/treptemplate.h"

bool PaperTemplate(int groupId, const TRepTemplate& builtIn, TRepTemplate* out, QWidget* parent) {
  TProjRep rep(parent);
  rep.SetBuiltInLayout(builtIn);
  int id = 0;
  TRepSet designed;
  // A count above zero means the group has a designed template, and the first row's id is used.
  // Otherwise the id stays 0.
  if (designed.Open(groupId) > 0) {
    designed.First();
    id = designed.IdField().AsInteger();
  }
  return rep.TemplateOf(id, out);
}

int PaintPaperRun(QPagedPaintDevice& device, int count, const TPaperSets& papers, const TRepTemplate& tpl) {
  QPainter painter;
  if (!painter.begin(&device)) return -1;
  int drawn = 0;
  for (int i = 0; i < count; ++i) {
    TProjRep rep;
    rep.AddDataSets(papers(i));
    TRepDocument doc(tpl, rep);
    const int pages = doc.Layout(&device, QSizeF(device.width(), device.height()));
    for (int p = 0; p < pages; ++p) {
      // A new page starts before every page except the first. Papers of 2 and 1 pages give 3 pages
      // and 2 new pages.
      if (drawn > 0) device.newPage();
      doc.PaintPage(painter, p);
      ++drawn;
    }
  }
  painter.end();
  return drawn;
}

bool ExportPaperRunPdf(const QString& file, const QString& title, int count, const TPaperSets& papers,
                       const TRepTemplate& tpl, QString* error) {
  int drawn = -1;
  {
    // An empty TProjRep is enough to read the template's page layout. The writer is destroyed at
    // the end of the block, before the result is judged.
    TProjRep probe;
    const TRepDocument layout(tpl, probe);
    QPdfWriter pdf(file);
    pdf.setResolution(300);
    pdf.setPageLayout(layout.PageLayout());
    pdf.setTitle(title);
    pdf.setCreator(QStringLiteral("筠栎物业管理系统"));
    drawn = PaintPaperRun(pdf, count, papers, tpl);
  }
  // Only a device that cannot be painted on counts as a failure; a run of zero papers still
  // succeeds.
  if (drawn >= 0) return true;
  if (error) *error = QStringLiteral("无法写入文件 %1").arg(file);
  return false;
}

void PrintPaperRun(int count, const TPaperSets& papers, int groupId, const TRepTemplate& builtIn,
                   const QString& title, QWidget* parent) {
  if (!CurrentOperator().CheckRight(Rights::Print, false)) return;
  TRepTemplate tpl;
  if (!PaperTemplate(groupId, builtIn, &tpl, parent)) return;
  QPrinter printer(QPrinter::HighResolution);
  {
    TProjRep probe;
    const TRepDocument layout(tpl, probe);
    printer.setPageLayout(layout.PageLayout());
  }
  printer.setDocName(title);
  QPrintPreviewDialog preview(&printer, parent);
  preview.setWindowTitle(title);
  // The preview may ask for painting more than once, and each time the whole run is repainted. The
  // captured references stay valid because exec is modal inside this scope.
  QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                   [&](QPrinter* p) { PaintPaperRun(*p, count, papers, tpl); });
  preview.exec();
}
