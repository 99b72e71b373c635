/*
 * A table view bound to a TDataTable that adds its own header, row indicator, cell delegate and a
 * footer of sums, handing column layout, sorting and searching to helper objects. Binding keeps
 * its connections in a list, so rebinding or destruction drops them. The table's current record
 * and the view's current cell follow each other, with m_syncing stopping each side from echoing
 * the other. Menu commands go through Run, which turns thrown errors into messages, and most check
 * that a data set is bound and open first.
 */
#include "framework/tylcustomgrid.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QLayout>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionHeader>
#include <QVBoxLayout>
#include <set>

#include "data/eylerror.h"
#include "data/messageservice.h"
#include "data/tdatatable.h"
#include "data/tlocalfilter.h"
#include "office/toperator.h"
#include "framework/tbatchupdatefrm.h"
#include "framework/tgridcolumnchooser.h"
#include "framework/tgridcolumns.h"
#include "framework/tgridexport.h"
#include "framework/tylgriddelegate.h"
#include "framework/tylgridfooter.h"
#include "framework/tylgridheader.h"
#include "framework/tylgridindicator.h"
#include "office/tdataexport.h"
#include "office/toperator.h"
#include "office/txlsxexport.h"

namespace {

// Shows an information box with only an OK button; the answer is not used.
void Say(const QString& text) {
  Messages().Ask(text, IMessageService::TIcon::Information, IMessageService::TButtons::Ok);
}

// Restores a data set's current row however a scope is left.
class TRowKeeper {
 public:
  // Records the current record number when the scope starts.
  explicit TRowKeeper(TDataTable& table) : m_table(table), m_row(table.RecNo()) {}
  ~TRowKeeper() {
    // Nothing is restored when the table has closed or there was no current record (a negative
    // number).
    if (m_table.Active() && m_row >= 0) m_table.SetRecNo(m_row);
  }
  TRowKeeper(const TRowKeeper&) = delete;
  TRowKeeper& operator=(const TRowKeeper&) = delete;

 private:
  TDataTable& m_table;
  int m_row;
};

}  // namespace

TylCustomGrid::TylCustomGrid(const TPreset& preset, QWidget* parent) : QTableView(parent), m_preset(preset) {
  m_header = new TylGridHeader(preset.TitleHeight, this);
  setHorizontalHeader(m_header);
  m_header->SetSortMarks(m_search.MarksForHeader());
  m_columns = std::make_unique<TGridColumns>(*this, *m_header, preset.HideUnlistedColumns);
  m_indicator = new TylGridIndicator(preset.NumberedIndicator, preset.IndicatorWidth, this);
  setVerticalHeader(m_indicator);
  // The row height never goes below the font height plus 4, e.g. a preset of 18 with a 20-pixel
  // font gives 24.
  m_indicator->setDefaultSectionSize(std::max(preset.RowHeight, fontMetrics().height() + 4));
  m_delegate = new TylGridDelegate(preset.CreamRows, this);
  setItemDelegate(m_delegate);
  m_footer = new TylGridFooter(this);

  setWordWrap(false);
  setTextElideMode(Qt::ElideRight);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  setContextMenuPolicy(Qt::CustomContextMenu);
  m_header->setContextMenuPolicy(Qt::CustomContextMenu);

  // The view's direct button children, such as its top-left corner button, get this grid as event
  // filter so PaintCorner draws them; when there is more than one, m_corner keeps the last.
  for (QAbstractButton* b : findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly)) {
    m_corner = b;
    b->installEventFilter(this);
  }

  CreateActions();
  connect(this, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& pos) { m_popup->popup(viewport()->mapToGlobal(pos)); });
  connect(m_header, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& pos) { m_popup->popup(m_header->mapToGlobal(pos)); });
  // A title press sorts; it never selects the whole column (rows and cell rectangles only).
  disconnect(m_header, SIGNAL(sectionPressed(int)), this, SLOT(selectColumn(int)));
  disconnect(m_header, SIGNAL(sectionEntered(int)), this, SLOT(_q_selectColumn(int)));
  // Quick clicks on a title arrive as a click and a double click; each one steps the sort.
  connect(m_header, &QHeaderView::sectionClicked, this, &TylCustomGrid::TitleClicked);
  connect(m_header, &QHeaderView::sectionDoubleClicked, this, &TylCustomGrid::TitleClicked);
  connect(m_header, &QHeaderView::sectionResized, this, [this](int logical, int, int size) {
    // A zero width (a hidden section) is not remembered, so the width kept before hiding stays.
    if (size > 0) m_columns->RememberWidth(logical, size);
    m_footer->update();
  });
  // The footer is repainted when columns move or scroll sideways, so its cells keep up with the
  // column positions.
  connect(m_header, &QHeaderView::sectionMoved, m_footer, qOverload<>(&QWidget::update));
  connect(horizontalScrollBar(), &QScrollBar::valueChanged, m_footer, qOverload<>(&QWidget::update));
  connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
    // Reports the field name of the clicked model column.
    if (m_table && index.isValid()) emit CellClick(m_table->FieldDef(index.column()).Name);
  });
  connect(m_delegate, &TylGridDelegate::EditChanged, this, [this] { emit EditChanged(); });
  connect(m_delegate, &TylGridDelegate::ValueCommitted, this, [this](const QModelIndex& index) {
    if (m_table && index.isValid()) emit EditValueChanged(m_table->FieldDef(index.column()).Name);
  });
}

TylCustomGrid::~TylCustomGrid() {
  Unbind();
}

void TylCustomGrid::CreateActions() {
  auto make = [this](const char* caption, void (TylCustomGrid::*command)()) {
    // Each action is owned by the grid and wired to a member command.
    auto* action = new QAction(QString::fromUtf8(caption), this);
    connect(action, &QAction::triggered, this, command);
    return action;
  };
  m_actionSort = make("排序", &TylCustomGrid::SortClick);
  m_actionColVisible = make("列选择", &TylCustomGrid::PickColumnsClick);
  m_actionTableStyleSave = make("保存表格样式", &TylCustomGrid::SaveLayoutClick);
  m_actionExport2Excel = make("导出到Excel文档", &TylCustomGrid::SaveToExcelClick);
  m_actionExport2Html = make("导出到Html网页文件", &TylCustomGrid::SaveToHtmlClick);
  m_actionExport = make("导出", &TylCustomGrid::ExportClick);

  m_popup = new QMenu(this);
  m_popup->addAction(m_actionSort);
  // The filter dialog is offered beside sorting, so that a user can reach it from every list.
  m_popup->addAction(make("过滤...", &TylCustomGrid::FilterClick));
  m_popup->addSeparator();
  m_popup->addAction(m_actionColVisible);
  m_popup->addAction(m_actionTableStyleSave);
  m_popup->addSeparator();
  m_popup->addAction(m_actionExport2Excel);
  m_popup->addAction(m_actionExport2Html);
}

// ---- binding --------------------------------------------------------------------------------

void TylCustomGrid::Unbind() {
  // Only the connections made by SetDataSet are dropped; the other connections of the grid stay.
  for (const QMetaObject::Connection& c : m_tableConnections) disconnect(c);
  m_tableConnections.clear();
}

void TylCustomGrid::SetDataSet(TDataTable* dataSet) {
  Unbind();
  QItemSelectionModel* oldSelection = selectionModel();
  m_table = dataSet;
  setModel(dataSet);
  // setModel installs a new selection model without deleting the old one, so the old one is
  // scheduled for deletion here unless Qt kept the same object.
  if (oldSelection && oldSelection != selectionModel()) oldSelection->deleteLater();
  // The helpers are rebound even to nullptr, so they let go of the old table before the early
  // return.
  m_search.Bind(dataSet);
  m_columns->SetTable(dataSet);
  if (!dataSet) return;
  m_tableConnections = {
      connect(dataSet, &TDataTable::CurrentChanged, this, &TylCustomGrid::FollowTable),
      connect(dataSet, &QAbstractItemModel::modelReset, this, &TylCustomGrid::AfterModelReset),
      connect(dataSet, &QAbstractItemModel::dataChanged, m_footer, &TylGridFooter::Invalidate),
      connect(dataSet, &QAbstractItemModel::rowsInserted, m_footer, &TylGridFooter::Invalidate),
      connect(dataSet, &QAbstractItemModel::rowsRemoved, m_footer, &TylGridFooter::Invalidate),
      connect(dataSet, &QObject::destroyed, this, [this] { SetDataSet(nullptr); }),
  };
  // Starts from an empty layout text, then FollowTable puts the current cell on the table's
  // current record.
  ApplyLayout(QString());
  FollowTable();
}

void TylCustomGrid::AfterModelReset() {
  // After a reset the last layout text is applied again only when the table's fields changed.
  if (m_columns->FieldsChanged()) ApplyLayout(m_columns->LastText());
  // A sort set elsewhere (a screen, the sort dialog) shows its marks on the titles too.
  if (m_table) m_search.Follow(*m_table);
  m_footer->Invalidate();
  // The indicator is cleared here and set again by FollowTable from the table's record number.
  m_indicator->SetCurrentRow(-1);
  updateGeometries();
  FollowTable();
}

void TylCustomGrid::PlaceAndBind(QWidget* host, int layoutKey, TDataTable* dataSet) {
  if (host) {
    if (!host->layout()) {
      // A host without a layout gets a margin-free vertical one so the grid fills it.
      auto* fill = new QVBoxLayout(host);
      fill->setContentsMargins(0, 0, 0, 0);
    }
    host->layout()->addWidget(this);
  }
  // The data set is bound before LoadLayout, whose geometry refresh runs only when a table is
  // bound.
  SetDataSet(dataSet);
  SetTag(layoutKey);
  LoadLayout(layoutKey);
}

bool TylCustomGrid::IsColumn(int field) const {
  return m_columns->IsColumn(field);
}

// ---- layouts --------------------------------------------------------------------------------

void TylCustomGrid::ApplyLayout(const QString& text) {
  m_columns->Apply(text);
  if (m_table) ColumnsChanged();
}

void TylCustomGrid::ColumnsChanged() {
  m_header->updateGeometry();
  updateGeometries();
  m_header->viewport()->update();
  m_footer->update();
}

QVector<TLayoutColumn> TylCustomGrid::Columns() const {
  return m_columns->Columns();
}

QString TylCustomGrid::Layout() const {
  return m_columns->Text();
}

bool TylCustomGrid::LoadLayout(int key) {
  const bool found = m_columns->Load(key);
  // Geometry is refreshed only when a table is bound.
  if (m_table) ColumnsChanged();
  return found;
}

bool TylCustomGrid::SaveLayout(int key) {
  return m_columns->Save(key);
}

QString TylCustomGrid::ColumnTitle(const QString& fieldName) const {
  return m_columns->Title(fieldName);
}

bool TylCustomGrid::ColumnVisible(const QString& fieldName) const {
  return m_columns->Visible(fieldName);
}

RColItems TylCustomGrid::ColItems() const {
  return TGridColumnChooser(*m_columns).Items();
}

void TylCustomGrid::ApplyColItems(const RColItems& items) {
  TGridColumnChooser(*m_columns).Apply(items);
  ColumnsChanged();
}

QString TylCustomGrid::FocusedField() const {
  const QModelIndex current = currentIndex();
  if (!m_table || !current.isValid()) return {};
  return m_table->FieldDef(current.column()).Name;
}

// ---- current row --------------------------------------------------------------------------

int TylCustomGrid::FocusableColumn(int preferred) const {
  auto usable = [this](int f) {
    return IsColumn(f) && !m_header->isSectionHidden(f) && !m_unfocusable.contains(f);
  };
  // Choice order: the preferred column if it is a shown, focusable grid column; else the first
  // such column in visual order; else the first shown column even if unfocusable; -1 when no
  // column is shown.
  if (usable(preferred)) return preferred;
  for (int v = 0; v < m_header->count(); ++v)
    if (usable(m_header->logicalIndex(v))) return m_header->logicalIndex(v);
  for (int v = 0; v < m_header->count(); ++v) {
    const int f = m_header->logicalIndex(v);
    if (IsColumn(f) && !m_header->isSectionHidden(f)) return f;
  }
  return -1;
}

void TylCustomGrid::FollowTable() {
  // m_syncing stops this from running while the grid itself is moving the table's record.
  if (!m_table || m_syncing || m_table->ControlsDisabled()) return;
  const int row = m_table->RecNo();
  m_indicator->SetCurrentRow(row);
  if (row < 0 || row >= model()->rowCount()) return;
  // When the current cell is already on the record's row, nothing changes, so the user's column is
  // kept.
  if (currentIndex().isValid() && currentIndex().row() == row) return;
  const int column =
      FocusableColumn(currentIndex().isValid() ? currentIndex().column() : m_lastFocusedColumn);
  if (column < 0) return;
  // The flag keeps currentChanged from writing the record number back to the table.
  m_syncing = true;
  setCurrentIndex(model()->index(row, column));
  scrollTo(currentIndex());
  m_syncing = false;
}

void TylCustomGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  QTableView::currentChanged(current, previous);
  if (current.isValid() && m_unfocusable.contains(current.column())) {
    // Landing on an unfocusable column sends the current cell to a focusable column of the same
    // row, the previous column when allowed.
    const int column = FocusableColumn(previous.isValid() ? previous.column() : -1);
    if (column >= 0 && column != current.column()) {
      // Setting the current index again re-enters currentChanged, which does the indicator, record
      // and signal work for the new cell, so this call returns.
      selectionModel()->setCurrentIndex(model()->index(current.row(), column), QItemSelectionModel::NoUpdate);
      return;
    }
  }
  m_indicator->SetCurrentRow(current.isValid() ? current.row() : -1);
  if (current.isValid()) m_lastFocusedColumn = current.column();
  // Moves the table's record to the view's row; meanwhile the CurrentChanged it raises finds
  // m_syncing set and does not move the cell.
  if (m_table && !m_syncing && current.isValid() && current.row() != m_table->RecNo()) {
    m_syncing = true;
    m_table->SetRecNo(current.row());
    m_syncing = false;
  }
  // SelectChanged fires on a row change or when the cell turns valid or invalid, not on a column
  // move within the row.
  if (current.row() != previous.row() || current.isValid() != previous.isValid())
    emit SelectChanged(current.isValid());
  if (m_table && current.isValid() && current.column() != previous.column())
    emit FocusedItemChanged(m_table->FieldDef(current.column()).Name);
}

void TylCustomGrid::StepColumn(int step) {
  const QModelIndex current = currentIndex();
  if (!current.isValid()) return;
  // Walks the visual positions from the current one in the step's direction and stops at the first
  // shown, focusable column; at an edge nothing changes.
  for (int v = m_header->visualIndex(current.column()) + step; v >= 0 && v < m_header->count(); v += step) {
    const int f = m_header->logicalIndex(v);
    if (IsColumn(f) && !m_header->isSectionHidden(f) && !m_unfocusable.contains(f)) {
      setCurrentIndex(model()->index(current.row(), f));
      return;
    }
  }
}

// ---- editing and events -------------------------------------------------------------------

void TylCustomGrid::SetReadOnly(bool readOnly) {
  m_readOnly = readOnly;
  setEditTriggers(readOnly ? QAbstractItemView::NoEditTriggers
                           : QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                 QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
}

void TylCustomGrid::SetColumnFocusing(const QString& fieldName, bool canFocus) {
  if (!m_table) return;
  const int f = m_table->FieldIndex(fieldName);
  if (f < 0) return;
  // Column indexes are field indexes of the bound table; an unknown name or an unbound grid
  // changes nothing.
  if (canFocus)
    m_unfocusable.remove(f);
  else
    m_unfocusable.insert(f);
}

void TylCustomGrid::SetMultiSelect(bool multi) {
  setSelectionMode(multi ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

bool TylCustomGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
  // Any trigger other than NoEditTriggers is refused on a read-only grid or in an unfocusable
  // column.
  if (trigger != QAbstractItemView::NoEditTriggers &&
      (m_readOnly || (index.isValid() && m_unfocusable.contains(index.column()))))
    return false;
  return QTableView::edit(index, trigger, event);
}

void TylCustomGrid::keyPressEvent(QKeyEvent* event) {
  // KeyDown is emitted before the view handles the key.
  emit KeyDown(event->key(), event->modifiers());
  QTableView::keyPressEvent(event);
}

void TylCustomGrid::mouseDoubleClickEvent(QMouseEvent* event) {
  QTableView::mouseDoubleClickEvent(event);
  emit DblClick();
  // DblClick fires on every double click, CellDblClick only when it lands on a cell.
  if (indexAt(event->position().toPoint()).isValid()) emit CellDblClick(FocusedField());
}

QList<int> TylCustomGrid::SelectedRows() const {
  // The set gathers each row once and in ascending order across overlapping ranges, e.g. rows 2 to
  // 4 and 3 to 6 give 2, 3, 4, 5, 6; with nothing selected the current row alone is used.
  std::set<int> rows;
  if (selectionModel())
    for (const QItemSelectionRange& r : selectionModel()->selection())
      for (int row = r.top(); row <= r.bottom(); ++row) rows.insert(row);
  if (rows.empty() && currentIndex().isValid()) rows.insert(currentIndex().row());
  return QList<int>(rows.begin(), rows.end());
}

int TylCustomGrid::RowCount() const {
  // 0 when no table is bound or it is closed.
  return m_table && m_table->Active() ? m_table->RecordCount() : 0;
}

// ---- footer -------------------------------------------------------------------------------

void TylCustomGrid::AddFooterSum(const QString& fieldName) {
  if (!m_table) return;
  const int f = m_table->FieldIndex(fieldName);
  if (f < 0) return;
  m_footer->AddSum(f);
  // The geometry refresh gives the footer its room below the rows.
  updateGeometries();
}

QString TylCustomGrid::FooterText(const QString& fieldName) const {
  return m_table ? m_footer->Text(m_table->FieldIndex(fieldName)) : QString();
}

QString TylCustomGrid::CellText(int row, const QString& fieldName) const {
  if (!m_table) return {};
  const int f = m_table->FieldIndex(fieldName);
  // An unknown field or a row out of range gives "".
  if (f < 0 || row < 0 || row >= m_table->rowCount()) return {};
  QStyleOptionViewItem option;
  initViewItemOption(&option);
  // The text is built the way the delegate paints the cell, by letting it fill the option.
  m_delegate->DisplayOption(&option, m_table->index(row, f));
  return option.text;
}

void TylCustomGrid::updateGeometries() {
  QTableView::updateGeometries();
  // The base work is done on every call, but changing the margins below can lead back here, and
  // the flag stops that inner call from placing the footer again.
  if (m_inGeometry) return;
  m_inGeometry = true;
  const int footerHeight = m_footer->HasSums() ? m_footer->FooterHeight() : 0;
  QMargins margins = viewportMargins();
  if (margins.bottom() != footerHeight) {
    margins.setBottom(footerHeight);
    setViewportMargins(margins);
  }
  if (footerHeight > 0) {
    const QRect vp = viewport()->geometry();
    // The footer sits just below the viewport, footerHeight tall, spanning from the frame edge to
    // the viewport's right edge.
    m_footer->setGeometry(frameWidth(), vp.bottom() + 1, vp.right() + 1 - frameWidth(), footerHeight);
    m_footer->show();
    m_footer->raise();
  } else {
    m_footer->hide();
  }
  m_inGeometry = false;
}

bool TylCustomGrid::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_corner && event->type() == QEvent::Paint) {
    PaintCorner(m_corner);
    // Returning true keeps the button from painting itself over the header look.
    return true;
  }
  return QTableView::eventFilter(watched, event);
}

void TylCustomGrid::PaintCorner(QWidget* corner) {
  QPainter painter(corner);
  QStyleOptionHeader opt;
  opt.initFrom(corner);
  opt.rect = corner->rect();
  opt.position = QStyleOptionHeader::OnlyOneSection;
  opt.orientation = Qt::Horizontal;
  // With a numbered indicator the corner shows "NO", centred above the numbers.
  if (m_preset.NumberedIndicator) {
    opt.text = QStringLiteral("NO");
    opt.textAlignment = Qt::AlignCenter;
  }
  style()->drawControl(QStyle::CE_Header, &opt, &painter, corner);
}

// ---- commands -----------------------------------------------------------------------------

void TylCustomGrid::Run(const std::function<void()>& command) {
  // EAbort ends a command silently, EYlError shows its message, other std::exceptions show what()
  // read as local 8-bit text; anything else is not caught.
  try {
    command();
  } catch (const EAbort&) {
  } catch (const EYlError& e) {
    Messages().Ask(e.Message(), IMessageService::TIcon::Error, IMessageService::TButtons::Ok);
  } catch (const std::exception& e) {
    Messages().Ask(QString::fromLocal8Bit(e.what()), IMessageService::TIcon::Error,
                   IMessageService::TButtons::Ok);
  }
}

bool TylCustomGrid::CheckDataSet() {
  if (!m_table) {
    Say(QStringLiteral("系统错误: 没有为%1.DataSource指定DataSet对象,请与作者联系!").arg(m_preset.GridName));
    return false;
  }
  if (!m_table->Active()) {
    Say(QStringLiteral("系统提示: 请先打开数据再操作!"));
    return false;
  }
  return true;
}

void TylCustomGrid::TitleClicked(int logicalIndex) {
  // Ignored without an open table or on a section that is not a grid column.
  if (!m_table || !m_table->Active() || !IsColumn(logicalIndex)) return;
  Run([&] { m_search.TitleClick(*m_table, m_table->FieldDef(logicalIndex).Name); });
  m_header->viewport()->update();
}

void TylCustomGrid::SortClick() {
  Run([this] {
    if (!CheckDataSet()) return;
    // The titles and cells are repainted only when the dialog reports a change.
    if (!m_search.SortDialog(*m_table, this)) return;
    m_header->viewport()->update();
    viewport()->update();
  });
}

void TylCustomGrid::FilterClick() {
  Run([this] {
    if (!CheckDataSet()) return;
    m_search.FilterDialog(*m_table, this);
  });
}

void TylCustomGrid::QuickSearch(const QString& text) {
  if (m_table) TGridSearch::QuickSearch(*m_table, text);
}

void TylCustomGrid::PickColumnsClick() {
  Run([this] {
    // The geometry is refreshed only when the chooser reports a choice.
    if (TGridColumnChooser(*m_columns).Choose(this)) ColumnsChanged();
  });
}

void TylCustomGrid::SaveLayoutClick() {
  Run([this] {
    // The right is checked before saving; an exception from the check is handled by Run and stops
    // the save.
    CurrentOperator().CheckRight(Rights::SaveLayout);
    AfterSaveLayout(SaveLayout(LayoutKey()));
  });
}

void TylCustomGrid::SaveToExcelClick() {
  Run([this] {
    CurrentOperator().CheckRight(Rights::Export);
    // ExportToExcel runs its own Run, so errors inside the export are shown there.
    ExportToExcel();
  });
}

void TylCustomGrid::SaveToHtmlClick() {
  Run([this] {
    CurrentOperator().CheckRight(Rights::Export);
    ExportToHtml();
  });
}

void TylCustomGrid::ExportClick() {
  Run([this] {
    CurrentOperator().CheckRight(Rights::Export);
    if (!CheckDataSet()) return;
    TGridExport(*m_columns).Dialog(this);
  });
}

void TylCustomGrid::PopupButtonClick(QWidget* control) {
  // The menu opens just below the control's bottom-left corner.
  if (control) m_popup->popup(control->mapToGlobal(QPoint(0, control->height())));
}

QVector<TExportColumn> TylCustomGrid::ShownColumns() const {
  return TGridExport(*m_columns).ShownColumns();
}

void TylCustomGrid::ExportToExcel() {
  Run([this] {
    if (!CheckDataSet()) return;
    TGridExport(*m_columns).ToExcel(this);
  });
}

void TylCustomGrid::ExportToHtml() {
  Run([this] {
    if (!CheckDataSet()) return;
    TGridExport(*m_columns).ToHtml(this, [this](int records) { return HtmlDoneQuestion(records); });
  });
}

void TylCustomGrid::BatchUpdateClick() {
  Run([this] {
    if (!CheckBatchTarget()) return;
    QVector<TBatchUpdateFrm::TField> fields;
    // Offers the visible, non-blob layout columns, titled as in the grid.
    for (const TLayoutColumn& c : Columns()) {
      const int f = m_table->FieldIndex(c.FieldName);
      if (c.Visible && m_table->FieldDef(f).Kind != TFieldKind::Blob)
        fields.append({c.FieldName, ColumnTitle(c.FieldName)});
    }
    TBatchUpdateFrm frm(fields, this);
    if (frm.exec() != QDialog::Accepted) return;
    const int f = m_table->FieldIndex(frm.FieldName());
    QVariant value;
    // The typed text is parsed for the field's kind; a failure throws before any row is touched.
    if (!TDataTable::ParseText(m_table->FieldDef(f).Kind, frm.Value(), &value))
      throw EYlError(TylGridDelegate::InvalidValueText(m_table->FieldDef(f).Kind, frm.Value()));
    const QList<int> rows = SelectedRows();
    // Locals end in reverse order, so the lock ends first and then the keeper restores the
    // starting record, even when a Post throws.
    TRowKeeper keeper(*m_table);
    TControlsLock lock(*m_table);
    // Each row is edited and posted on its own, so a failure part way leaves the earlier rows
    // changed.
    for (int row : rows) {
      m_table->SetRecNo(row);
      m_table->Edit();
      m_table->Fields(f).SetValue(value);
      m_table->Post();
      m_batchProc();
    }
  });
}
