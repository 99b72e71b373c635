/*
 * Fixes the custom grid's DBGrid preset and look, supplies its messages for saved layouts,
 * finished HTML exports and missing batch targets, and handles the arrow keys itself.
 */
#include "framework/tyldbgrid.h"

#include <QKeyEvent>

#include "data/messageservice.h"
#include "data/tdatatable.h"

namespace {

TylCustomGrid::TPreset DBGridPreset() {
  TylCustomGrid::TPreset p;
  p.NumberedIndicator = false;
  p.IndicatorWidth = 12;
  p.CreamRows = false;
  p.HideUnlistedColumns = false;
  p.TitleHeight = 20;
  p.RowHeight = 16;
  p.GridName = QStringLiteral("DBGrid");
  return p;
}

}  // namespace

TylDBGrid::TylDBGrid(QWidget* parent) : TylCustomGrid(DBGridPreset(), parent) {
  setSelectionBehavior(QAbstractItemView::SelectItems);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setFrameShape(QFrame::Panel);
  setFrameShadow(QFrame::Plain);
}

// The delegated constructor parents the grid to the panel, or to the screen without one;
// PlaceAndBind then fills that same host, binds the data set and loads the layout.
TylDBGrid::TylDBGrid(QWidget* screen, int layoutKey, TDataTable* dataSet, QWidget* panel)
    : TylDBGrid(panel ? panel : screen) {
  PlaceAndBind(panel ? panel : screen, layoutKey, dataSet);
}

void TylDBGrid::SetLayoutId(int id) {
  m_layoutId = id;
  // Loads at once under LayoutKey, which is the new id when positive, else Tag; an id of 0
  // therefore reloads the Tag's layout.
  LoadLayout(LayoutKey());
}

void TylDBGrid::AfterSaveLayout(bool) {
  Messages().Ask(QStringLiteral("列样式保存成功."), IMessageService::TIcon::Information,
                 IMessageService::TButtons::Ok);
}

QString TylDBGrid::HtmlDoneQuestion(int) const {
  return QStringLiteral("\r\n导出成功,是否现在就打开?    ");
}

// The data set is checked first; the first missing target is reported and the batch is refused.
bool TylDBGrid::CheckBatchTarget() {
  auto say = [](const QString& text) {
    Messages().Ask(text, IMessageService::TIcon::Information, IMessageService::TButtons::Ok);
  };
  if (!DataSet()) {
    say(QStringLiteral("没有指定数据集DataSet, 操作被取消."));
    return false;
  }
  if (!HasBatchProc()) {
    say(QStringLiteral("没有指定更新过程BatchProc, 操作被取消."));
    return false;
  }
  return true;
}

// Up and Down move the data set's current row, Left and Right the focus to the nearest shown
// column; Shift with an arrow still extends the selection.
void TylDBGrid::keyPressEvent(QKeyEvent* event) {
  // Shift, Ctrl or Alt leave the key to the base grid, which keeps Shift+arrow extending the
  // selection.
  const bool plain = !(event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
  TDataTable* table = DataSet();
  if (plain && table && table->Active()) {
    switch (event->key()) {
      case Qt::Key_Up:
        table->Prior();
        break;
      case Qt::Key_Down:
        table->Next();
        break;
      case Qt::Key_Left:
        StepColumn(-1);
        break;
      case Qt::Key_Right:
        StepColumn(1);
        break;
      default:
        TylCustomGrid::keyPressEvent(event);
        return;
    }
    // KeyDown is emitted here only for the four arrows handled above.
    emit KeyDown(event->key(), event->modifiers());
    event->accept();
    return;
  }
  TylCustomGrid::keyPressEvent(event);
}
