/*
 * Two print paths over TProjRep, both stopping after the rights message when the print right is
 * missing. PrintReport hands the data sets to the template chooser, which allows design only to
 * operators with the design right. PrintPaper finds the group's first designed template itself,
 * else the id stays 0. It then prints to the default printer or shows the preview.
 */
#include "framework/printreport.h"

#include <QPrinter>
#include <QPrinterInfo>

#include "data/messageservice.h"
#include "framework/tprojrep.h"
#include "framework/trepdocument.h"
#include "framework/treporterfrm.h"
#include "office/toperator.h"
#include "reports/trepset.h"
#include "reports/treptemplate.h"

void PrintReport(const QList<TDataTable*>& dataSets, int groupId, QWidget* parent,
                 const TRepTemplate* builtIn) {
  if (!CurrentOperator().CheckRight(Rights::Print, false)) return;
  TProjRep rep(parent);
  rep.SetTitle(TRepTemplate::GroupTitle(groupId));
  if (builtIn) rep.SetBuiltInLayout(*builtIn);
  TReporterFrm chooser(parent);
  chooser.SetCanDesign(CurrentOperator().HasRight(Rights::PrintDesign));
  rep.AddDataSets(dataSets);
  chooser.SetGroupId(groupId);
  chooser.SetReper(&rep);
  chooser.exec();
}

void PrintPaper(const QList<TDataTable*>& dataSets, int groupId, const TRepTemplate& builtIn, QWidget* parent,
                bool atOnce) {
  if (!CurrentOperator().CheckRight(Rights::Print, false)) return;
  TProjRep rep(parent);
  rep.SetTitle(TRepTemplate::GroupTitle(groupId));
  rep.SetBuiltInLayout(builtIn);
  rep.AddDataSets(dataSets);
  int id = 0;
  TRepSet designed;
  if (designed.Open(groupId) > 0) {
    designed.First();
    id = designed.IdField().AsInteger();
  }
  TRepTemplate tpl;
  if (!rep.TemplateOf(id, &tpl)) return;
  if (atOnce) {
    // With no default printer, the message is shown and the paper goes to the preview.
    if (QPrinterInfo::defaultPrinter().isNull()) {
      ShowInfo(QStringLiteral("没有找到打印机,请在预览中打印或导出."));
    } else {
      QPrinter printer(QPrinter::HighResolution);
      TRepDocument doc(tpl, rep);
      printer.setPageLayout(doc.PageLayout());
      printer.setDocName(rep.Title());
      // A completed print ends here. A failed one shows its message and falls through to the
      // preview.
      if (doc.Print(printer)) return;
      ShowInfo(QStringLiteral("打印没有完成,请检查打印机."));
    }
  }
  rep.PreviewTemplate(tpl);
}
