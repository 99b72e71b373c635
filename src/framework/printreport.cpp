#include "framework/printreport.h"

#include "data/toperator.h"
#include "framework/tprojrep.h"
#include "framework/treporterfrm.h"
#include "maint/treptemplate.h"

void PrintReport(const QList<TDataTable*>& dataSets, int groupId, QWidget* parent) {
  if (!CurrentOperator().CheckRight(Rights::Print, false)) return;
  TProjRep rep(parent);
  rep.SetTitle(TRepTemplate::GroupTitle(groupId));
  TReporterFrm chooser(parent);
  chooser.SetCanDesign(CurrentOperator().HasRight(Rights::PrintDesign));
  rep.AddDataSets(dataSets);
  chooser.SetGroupId(groupId);
  chooser.SetReper(&rep);
  chooser.exec();
}
