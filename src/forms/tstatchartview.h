#pragma once

#include <QChartView>
#include <QList>

#include "tots/tstatcharts.h"

// The chart page of the statistics screens, drawn from the series of a computed table. Texts
// use the program's Chinese faces, so that they render the same on every machine.
class TStatChartView : public QChartView {
  Q_OBJECT

 public:
  explicit TStatChartView(QWidget* parent = nullptr);

  // Per fee item: grouped bars of what was received and what is outstanding, this month and in
  // other months, on the left axis; the collection rate as a line on the right axis, each point
  // labelled with its percentage.
  void ShowCollection(const QList<TCollectionBar>& bars);
  // Per building: one bar per building with its fee items stacked, the largest building on top.
  // limit is the most buildings the series may hold (named in the title when reached).
  void ShowHouseStack(const THouseStack& stack, int limit);
  // No series, the text as the title.
  void ShowEmpty(const QString& text);
  bool IsEmpty() const;

  // Writes the chart as shown into a PNG file, under the heading lines when given (the first one
  // larger, as a title); false when it could not be written.
  bool SavePng(const QString& fileName, const QStringList& heading = {});

  // The captions of the collection chart's bar sets, in order.
  static QStringList CollectionSets();
  static QString RateCaption();

 private:
  // Replaces the chart, with the fonts and look every chart shares.
  QChart* NewChart(const QString& title);
};
