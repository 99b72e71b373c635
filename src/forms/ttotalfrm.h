#pragma once

#include <QList>
#include <QVector>
#include <functional>

#include "framework/twinfrm.h"

class QAction;
class QComboBox;
class QGridLayout;
class QLabel;
class QPushButton;
class QStackedWidget;
class TComboBox;
class TStatChartView;
class TStatSet;
class TStatWhere;
class TylComboBox;
class TylDBGrid;
class TylDateTimePicker;
class TylToolBar;

// The base of the statistics screens: a filter panel with the date range, the community and the
// building, a list of views, "查找" and "重置", a toolbar ("打印", "导出", "图表", "保存图表",
// "  退出  ") and, in one place, the grid of each view and the chart page.
//
// Each view is an entry of the view list with a table, a grid layout key and a report group. It
// carries four actions: show (on first use make the table, bind it to the view's grid and load
// the saved layout; then bring the grid to the front), query (fill the filter and compute, under
// a progress dialog that can stop it), print (the table first, the filter second) and export (the
// grid's spreadsheet export, with its rights check). The buttons run the actions of the selected
// entry and do nothing when none is selected.
//
// A view may have a chart, redrawn after each query; "图表" shows it in place of the grid.
class TTotalFrm : public TWinFrm {
  Q_OBJECT

 public:
  struct TView {
    QString Caption;
    int LayoutKey = 0;
    int ReportGroup = 0;
    bool HasChart = false;
    // Makes the view's table (owned by the screen).
    std::function<TStatSet*(QObject* owner)> Create;
  };

  // After a computation that failed or was stopped.
  static QString NotDoneText();
  // The most buildings a building chart shows.
  static constexpr int ChartHouses = 30;

  int ViewCount() const { return m_views.size(); }
  // The selected entry, -1 when none.
  int CurrentView() const;
  // The table of a view; null until the view is first shown.
  TStatSet* Table(int view) const;
  TylDBGrid* Grid(int view) const;
  TStatChartView* Chart() const { return Chart1; }
  bool ChartShown() const;

  // The actions of the selected entry.
  void Find();
  void Print();
  void Export();
  // Selects an entry and runs its show action.
  void SelectView(int view);
  // "重置": both dates back to today with their boxes unchecked; community, building and the
  // screen's own filters lose their choice. The tables keep their rows.
  void Reset();
  // "图表": the chart in place of the grid (views with a chart only).
  void ShowChart(bool on);
  // "保存图表": asks for a file and writes the chart there as a PNG picture.
  void SaveChart();

  TylDateTimePicker* edtBizdate1;
  TylDateTimePicker* edtBizdate2;
  TComboBox* edtCommunity1;
  TComboBox* edtHouse1;
  QPushButton* Button1;
  QPushButton* btnReset1;
  TylToolBar* ToolBar1;
  QAction* ToolButton3;  // "打印"
  QAction* ToolButton2;  // "导出"
  QAction* actChart1;
  QAction* actSaveChart1;
  QAction* ToolButton4;  // "  退出  "
  QStackedWidget* Stack1;
  TylDBGrid* DBGrid1;
  TylDBGrid* DBGrid2;
  TStatChartView* Chart1;

 protected:
  // houseLabel and viewLabel are the captions of the building list and of the view list.
  TTotalFrm(const QString& objectName, const QString& caption, const QString& houseLabel,
            const QString& viewLabel, QWidget* parent);

  // Adds the views (at most two: DBGrid1 and DBGrid2), selects the first and shows it, and
  // resets the filter. For the derived constructors, after their own filters are placed.
  void SetViews(const QVector<TView>& views);
  // Places a filter of the derived screen in the second row, before the view list.
  void PlaceFilter(const QString& label, QWidget* input);
  TylComboBox* ViewList() const { return m_viewList; }

  // Sets the screen's own filters after the shared ones.
  virtual void FillWhere(TStatWhere& where) = 0;
  virtual void ResetFilters() = 0;
  // Draws the chart of a view from its computed table.
  virtual void DrawChart(int view, TStatSet& table) = 0;

 private:
  void ShowView(int view);
  void QueryView(int view);
  void FillSharedWhere(TStatWhere& where);
  // Computes under the progress dialog; false (after the message) when it failed or was stopped.
  bool Compute(TStatSet& table);
  void FollowView();
  // Widens the text columns to their contents (a view without a saved layout, once).
  static void FitTextColumns(TylDBGrid& grid);

  QVector<TView> m_views;
  QVector<TStatSet*> m_tables;
  QVector<bool> m_fitColumns;
  TylComboBox* m_viewList;
  QGridLayout* m_filters;
  int m_extraFilters = 0;
};
