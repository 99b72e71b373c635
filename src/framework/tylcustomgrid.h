#pragma once

#include <QPointer>
#include <QSet>
#include <QTableView>
#include <functional>
#include <memory>

#include "data/tdatatable.h"
#include "data/ttitlesort.h"
#include "framework/rcolitem.h"
#include "framework/tgridsearch.h"
#include "office/tgridlayout.h"

class QMenu;
class TGridColumns;
class TylGridDelegate;
class TylGridFooter;
class TylGridHeader;
class TylGridIndicator;
struct TExportColumn;

// The one data grid of the program: a table view over a data set's local copy (TDataTable) with
// the services every list shares: column layouts saved per layout key in syscols, sorting by
// title clicks and through the sort dialog, the filter dialog and the quick search, the column
// chooser, batch update, footer sums, exports and a popup menu with matching actions.
//
// Grid columns are the data set's visible fields; fields declared invisible are never shown.
// The grid follows the data set's current row and moves it when the user moves. The presets
// TylDBGrid and TylGridcx fix the look and the few places where the two kinds of grid differ.
// The column layout (TGridColumns), the column chooser (TGridColumnChooser), sorting and searching
// (TGridSearch) and the exports (TGridExport) are pieces of their own; the grid joins them to the
// view, its menu and its messages.
class TylCustomGrid : public QTableView {
  Q_OBJECT

 public:
  struct TPreset {
    bool NumberedIndicator = false;    // "NO" column with row numbers, else a current-row triangle
    int IndicatorWidth = 12;           // minimum width of the indicator column
    bool CreamRows = false;            // 1st, 3rd, 5th ... rows cream
    bool HideUnlistedColumns = false;  // a non-empty layout text shows only the columns it lists
    int TitleHeight = 20;              // per title level
    int RowHeight = 16;                // at least; grows with the font
    QString GridName;                  // in the no-data-set message
  };
  using TBatchProc = std::function<void()>;

  TylCustomGrid(const TPreset& preset, QWidget* parent);
  ~TylCustomGrid() override;

  // Binding. The data set belongs to the screen; binding rebuilds the columns from its fields.
  void SetDataSet(TDataTable* dataSet);
  TDataTable* DataSet() const { return m_table; }
  int Tag() const { return m_tag; }
  void SetTag(int tag) { m_tag = tag; }
  // The key under which the grid's layout is stored.
  virtual int LayoutKey() const { return m_tag; }

  // Layouts
  bool LoadLayout(int key);
  virtual bool SaveLayout(int key);
  // Rebuilds the columns from the data set and applies the text (empty: default columns).
  void ApplyLayout(const QString& text);
  // The current layout text (column order, visibility and width).
  QString Layout() const;
  void SetLayout(const QString& text) { ApplyLayout(text); }

  // Columns in column order, hidden ones included.
  QVector<TLayoutColumn> Columns() const;
  RColItems ColItems() const;
  void ApplyColItems(const RColItems& items);
  // Title of a field's column ("" when the field has no column).
  QString ColumnTitle(const QString& fieldName) const;
  bool ColumnVisible(const QString& fieldName) const;
  // The field of the focused column ("" when there is none).
  QString FocusedField() const;

  // Commands of the popup menu and the actions; each handles its own errors and messages.
  void SortClick();
  void FilterClick();
  void PickColumnsClick();
  void SaveLayoutClick();
  void SaveToExcelClick();
  void SaveToHtmlClick();
  void ExportClick();
  void BatchUpdateClick();
  void PopupButtonClick(QWidget* control);
  // Direct exports of the shown columns (no rights check).
  virtual void ExportToExcel();
  virtual void ExportToHtml();

  // Shows the rows where any text field contains text; "" shows all rows.
  void QuickSearch(const QString& text);

  // Screen helpers
  void AddFooterSum(const QString& fieldName);
  QString FooterText(const QString& fieldName) const;
  // The text a cell shows, as painted.
  QString CellText(int row, const QString& fieldName) const;
  void SetReadOnly(bool readOnly);
  bool ReadOnly() const { return m_readOnly; }
  void SetColumnFocusing(const QString& fieldName, bool canFocus);
  void SetMultiSelect(bool multi);
  void SetBatchProc(TBatchProc proc) { m_batchProc = std::move(proc); }
  bool HasBatchProc() const { return static_cast<bool>(m_batchProc); }
  // View rows the user selected, in row order; the current row when nothing is selected.
  QList<int> SelectedRows() const;
  int SelectedCount() const { return SelectedRows().size(); }
  int RowCount() const;
  const TTitleSort& TitleMarks() const { return m_search.Marks(); }

  QMenu* PopupMenuYl() const { return m_popup; }
  QAction* ActionSort() const { return m_actionSort; }
  QAction* ActionColVisible() const { return m_actionColVisible; }
  QAction* ActionTableStyleSave() const { return m_actionTableStyleSave; }
  QAction* ActionExport2Excel() const { return m_actionExport2Excel; }
  QAction* ActionExport2Html() const { return m_actionExport2Html; }
  QAction* ActionExport() const { return m_actionExport; }

  using QTableView::edit;

  TylGridHeader* TitleHeader() const { return m_header; }
  TylGridIndicator* Indicator() const { return m_indicator; }
  TylGridFooter* Footer() const { return m_footer; }

 signals:
  void DblClick();
  void CellDblClick(const QString& fieldName);
  void CellClick(const QString& fieldName);
  // A data row is now focused (true) or none is (false).
  void SelectChanged(bool rowSelected);
  void EditChanged();
  void EditValueChanged(const QString& fieldName);
  void FocusedItemChanged(const QString& fieldName);
  void KeyDown(int key, Qt::KeyboardModifiers modifiers);

 protected:
  // The check before sorting, filtering and exporting: a data set is bound and open. Shows the
  // grid's message and answers false otherwise.
  bool CheckDataSet();
  // Messages where the two presets differ.
  virtual void AfterSaveLayout(bool saved) = 0;
  virtual QString HtmlDoneQuestion(int records) const = 0;
  virtual bool CheckBatchTarget() = 0;
  // The convenience constructors' work: fill the host (panel or screen), bind the data set, take
  // the key as Tag and load its layout.
  void PlaceAndBind(QWidget* host, int layoutKey, TDataTable* dataSet);
  // Runs a command: EAbort ends it silently, other errors are shown.
  void Run(const std::function<void()>& command);
  // The shown columns, in column order, with their titles, as the direct exports write them.
  QVector<TExportColumn> ShownColumns() const;
  // Moves the focus to the nearest shown column left (step -1) or right (+1) of the focused one.
  void StepColumn(int step);

  void keyPressEvent(QKeyEvent* event) override;
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
  bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
  void updateGeometries() override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CreateActions();
  void Unbind();
  void FollowTable();
  void AfterModelReset();
  void TitleClicked(int logicalIndex);
  void ColumnsChanged();
  bool IsColumn(int field) const;
  // The preferred column when the focus may rest on it, else the first such shown column.
  int FocusableColumn(int preferred) const;
  void ShowFooter();
  void PaintCorner(QWidget* corner);

  TPreset m_preset;
  QPointer<TDataTable> m_table;
  QList<QMetaObject::Connection> m_tableConnections;
  int m_tag = 0;
  bool m_readOnly = true;
  bool m_syncing = false;
  bool m_inGeometry = false;
  QSet<int> m_unfocusable;
  TGridSearch m_search;
  TBatchProc m_batchProc;
  int m_lastFocusedColumn = -1;

  TylGridHeader* m_header;
  std::unique_ptr<TGridColumns> m_columns;
  TylGridIndicator* m_indicator;
  TylGridFooter* m_footer;
  TylGridDelegate* m_delegate;
  QWidget* m_corner = nullptr;
  QMenu* m_popup;
  QAction* m_actionSort;
  QAction* m_actionColVisible;
  QAction* m_actionTableStyleSave;
  QAction* m_actionExport2Excel;
  QAction* m_actionExport2Html;
  QAction* m_actionExport;
};
