/*
 * Builds the compact grid from a fixed preset handed to TylCustomGrid, then limits selection to
 * one whole row. It also fills three hooks of the base grid: a confirmation after a layout is
 * saved, the question asked once an export is done, and a check that a batch update can run.
 */
#include "framework/tylgridcx.h"

#include "data/messageservice.h"
#include "data/tdatatable.h"

namespace {

TylCustomGrid::TPreset GridcxPreset() {
  TylCustomGrid::TPreset p;
  p.NumberedIndicator = true;
  p.IndicatorWidth = 30;
  p.CreamRows = true;
  p.HideUnlistedColumns = true;
  p.TitleHeight = 20;
  p.RowHeight = 18;
  p.GridName = QStringLiteral("TylGridcx");
  return p;
}

}  // namespace

TylGridcx::TylGridcx(QWidget* parent) : TylCustomGrid(GridcxPreset(), parent) {
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
}

// The grid gets the same widget as parent that it is then placed on; the delegating constructor
// builds it empty, and it is bound afterwards.
TylGridcx::TylGridcx(QWidget* screen, int layoutKey, TDataTable* dataSet, QWidget* panel)
    : TylGridcx(panel ? panel : screen) {
  PlaceAndBind(panel ? panel : screen, layoutKey, dataSet);
}

void TylGridcx::AfterSaveLayout(bool saved) {
  if (saved)
    Messages().Ask(QStringLiteral("列样式保存成功."), IMessageService::TIcon::Information,
                   IMessageService::TButtons::Ok);
}

QString TylGridcx::HtmlDoneQuestion(int records) const {
  return QStringLiteral("\r\n导出成功, 共 %1 条记录,是否现在就打开?    ").arg(records);
}

// The data set check runs first; the batch procedure is looked for only when it passes, and the
// message is shown only when the procedure is missing.
bool TylGridcx::CheckBatchTarget() {
  if (!CheckDataSet()) return false;
  if (!HasBatchProc()) {
    Messages().Ask(QStringLiteral("没有指定BatchUpdate更新过程, 操作被取消."),
                   IMessageService::TIcon::Information, IMessageService::TButtons::Ok);
    return false;
  }
  return true;
}
