/*
 * Draws the statistics charts with Qt Charts: each Show call gets a fresh chart from NewChart,
 * which applies the shared title and legend fonts and frees the chart it replaces, then adds its
 * series and axes. Empty input falls back to ShowEmpty, a chart without series whose title carries
 * the message, and IsEmpty detects that state by the missing series. SavePng grabs the view as
 * drawn, so it captures whichever chart is current. The helpers in the anonymous namespace size
 * the fonts and build the amount axis that both chart kinds share.
 */
#include "forms/tstatchartview.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QFontMetrics>
#include <QHorizontalStackedBarSeries>
#include <QLegend>
#include <QLineSeries>
#include <QPainter>
#include <QPixmap>
#include <QValueAxis>
#include <algorithm>

#include "framework/tchinesefont.h"

namespace {

// Every chart text starts from the widget's font passed through ChineseFont, then takes the given
// point size and weight.
QFont Sized(const QFont& base, double points, bool bold = false) {
  QFont f = ChineseFont(base);
  f.setPointSizeF(points);
  f.setBold(bold);
  return f;
}

void StyleAxis(QAbstractAxis* axis, const QFont& base) {
  axis->setLabelsFont(Sized(base, 9));
  axis->setTitleFont(Sized(base, 9));
}

// A value axis from 0 to a little above the largest value, with round ticks.
QValueAxis* AmountAxis(double largest, const QFont& base) {
  auto* axis = new QValueAxis;
  axis->setTitleText(QStringLiteral("金额(元)"));
  axis->setLabelFormat(QStringLiteral("%.0f"));
  // A largest value of 0 or less gives the range 0..1, so the axis is never empty; otherwise 8%
  // headroom, e.g. 5000 gives 5400 before applyNiceNumbers rounds the ends and the ticks.
  axis->setRange(0, largest > 0 ? largest * 1.08 : 1);
  axis->applyNiceNumbers();
  StyleAxis(axis, base);
  return axis;
}

}  // namespace

TStatChartView::TStatChartView(QWidget* parent) : QChartView(parent) {
  setRenderHint(QPainter::Antialiasing);
  // The view shows the prompt as an empty chart until a Show call replaces it.
  ShowEmpty(QStringLiteral("请先查找"));
}

QStringList TStatChartView::CollectionSets() {
  return {QStringLiteral("本月已收"), QStringLiteral("本月未收"), QStringLiteral("往月已收"),
          QStringLiteral("往月未收")};
}

QString TStatChartView::RateCaption() {
  return QStringLiteral("收费率");
}

QChart* TStatChartView::NewChart(const QString& title) {
  auto* chart = new QChart;
  chart->setTitle(title);
  chart->setTitleFont(Sized(font(), 12, true));
  chart->legend()->setFont(Sized(font(), 9));
  chart->legend()->setAlignment(Qt::AlignBottom);
  chart->setAnimationOptions(QChart::NoAnimation);
  // The old chart is fetched before setChart so it can be freed after the switch; freeing it first
  // would leave the view holding a deleted chart.
  QChart* old = this->chart();
  setChart(chart);
  delete old;  // the view leaves the chart it replaces to the caller
  return chart;
}

void TStatChartView::ShowEmpty(const QString& text) {
  QChart* chart = NewChart(text);
  chart->legend()->hide();
}

// Only the empty state has no series: once past their empty checks, both Show methods add at least
// one series.
bool TStatChartView::IsEmpty() const {
  return chart()->series().isEmpty();
}

void TStatChartView::ShowCollection(const QList<TCollectionBar>& bars) {
  if (bars.isEmpty()) {
    ShowEmpty(QStringLiteral("所选范围内没有应收的费用"));
    return;
  }
  QChart* chart = NewChart(QStringLiteral("各费用项目收费状况"));
  const QStringList captions = CollectionSets();
  // One colour per entry of CollectionSets, in the same order; the loop indexes both by set
  // number, so the two lists must stay the same length.
  const QColor colours[] = {QColor(0x2f, 0x78, 0xc8), QColor(0xf0, 0x9a, 0x2a), QColor(0x8c, 0xbc, 0xea),
                            QColor(0xd8, 0x4f, 0x32)};
  QList<QBarSet*> sets;
  for (int i = 0; i < captions.size(); ++i) {
    auto* set = new QBarSet(captions.at(i));
    set->setColor(colours[i]);
    set->setBorderColor(colours[i].darker(120));
    sets.append(set);
  }
  QStringList names;
  double largest = 0;
  auto* rate = new QLineSeries;
  rate->setName(RateCaption());
  for (int i = 0; i < bars.size(); ++i) {
    const TCollectionBar& b = bars.at(i);
    names.append(b.name);
    // The order must match CollectionSets, since value s goes into set s.
    const double values[] = {b.received1, b.unpaid1, b.received0, b.unpaid0};
    for (int s = 0; s < 4; ++s) {
      sets[s]->append(values[s]);
      largest = std::max(largest, values[s]);
    }
    // The rate fraction becomes a percentage with one decimal: 0.8734 gives qRound(873.4) = 873,
    // then 87.3. Point x is i, so it lines up with category i.
    rate->append(i, qRound(b.rate * 1000) / 10.0);  // percent with one decimal
  }
  auto* series = new QBarSeries;
  series->append(sets);
  chart->addSeries(series);
  QPen pen(QColor(0x2a, 0x9d, 0x55));
  pen.setWidth(2);
  rate->setPen(pen);
  rate->setPointsVisible(true);
  rate->setPointLabelsVisible(true);
  rate->setPointLabelsFormat(QStringLiteral("@yPoint%"));
  rate->setPointLabelsFont(Sized(font(), 8));
  rate->setPointLabelsColor(pen.color().darker(130));
  chart->addSeries(rate);

  auto* categories = new QBarCategoryAxis;
  categories->append(names);
  StyleAxis(categories, font());
  chart->addAxis(categories, Qt::AlignBottom);
  // The line attaches to the same category axis as the bars, so each rate point sits over its fee
  // item's group.
  series->attachAxis(categories);
  rate->attachAxis(categories);
  QValueAxis* amounts = AmountAxis(largest, font());
  chart->addAxis(amounts, Qt::AlignLeft);
  series->attachAxis(amounts);
  auto* percent = new QValueAxis;
  percent->setTitleText(QStringLiteral("收费率(%)"));
  percent->setRange(0, 110);  // room above 100% for the labels
  // Twelve ticks over 0..110 fall every 10 percent.
  percent->setTickCount(12);
  percent->setLabelFormat(QStringLiteral("%.0f"));
  percent->setGridLineVisible(false);  // the amounts' grid is the one drawn
  StyleAxis(percent, font());
  chart->addAxis(percent, Qt::AlignRight);
  rate->attachAxis(percent);
}

void TStatChartView::ShowHouseStack(const THouseStack& stack, int limit) {
  // values is indexed by item, then by house in stack.houses order; both lists must be non-empty
  // to draw anything.
  if (stack.houses.isEmpty() || stack.items.isEmpty()) {
    ShowEmpty(QStringLiteral("所选范围内没有费用"));
    return;
  }
  // The title names the limit once the houses reach it, e.g. limit 20 with 20 houses.
  QChart* chart =
      NewChart(stack.houses.size() >= limit ? QStringLiteral("各楼幢费用汇总 (合计最大的%1幢)").arg(limit)
                                            : QStringLiteral("各楼幢费用汇总"));
  // Horizontal bars read their first category at the bottom: the largest building goes last.
  QStringList houses = stack.houses;
  std::reverse(houses.begin(), houses.end());
  auto* series = new QHorizontalStackedBarSeries;
  QList<double> totals(houses.size(), 0.0);
  for (int item = 0; item < stack.items.size(); ++item) {
    auto* set = new QBarSet(stack.items.at(item));
    const QList<double>& values = stack.values.at(item);
    // Each set is filled backwards to match the reversed category list, and totals is indexed by
    // position in that list: with 3 houses, h = 2 goes to position 0. totals ends as each
    // building's stacked sum.
    for (int h = values.size() - 1; h >= 0; --h) {
      set->append(values.at(h));
      totals[values.size() - 1 - h] += values.at(h);
    }
    series->append(set);
  }
  series->setBarWidth(0.7);
  chart->addSeries(series);
  auto* categories = new QBarCategoryAxis;
  categories->append(houses);
  StyleAxis(categories, font());
  chart->addAxis(categories, Qt::AlignLeft);
  series->attachAxis(categories);
  // The axis is scaled to the largest stacked total, not the largest single item, so the longest
  // bar fits; totals is non-empty because houses is.
  QValueAxis* amounts = AmountAxis(*std::max_element(totals.cbegin(), totals.cend()), font());
  chart->addAxis(amounts, Qt::AlignBottom);
  series->attachAxis(amounts);
  chart->legend()->setAlignment(Qt::AlignRight);
}

bool TStatChartView::SavePng(const QString& fileName, const QStringList& heading) {
  // grab renders the view at its current size, so the PNG matches what is on screen.
  const QPixmap chart = grab();
  if (chart.isNull()) return false;
  if (heading.isEmpty()) return chart.save(fileName, "PNG");
  // The heading above the chart, so that the picture says what it shows on its own.
  const QFont first = Sized(font(), 14, true);
  const QFont rest = Sized(font(), 10);
  const int margin = 12;
  int height = margin;
  // The heading height is summed first so the picture can be made in one go: the margin, plus each
  // line's font height plus a 4 pixel gap, with the first line in the larger bold font.
  for (int i = 0; i < heading.size(); ++i) height += QFontMetrics(i == 0 ? first : rest).height() + 4;
  QPixmap picture(chart.width(), chart.height() + height);
  // A new QPixmap's contents are undefined, so the fill gives the heading area a white background.
  picture.fill(Qt::white);
  QPainter painter(&picture);
  int y = margin;
  for (int i = 0; i < heading.size(); ++i) {
    painter.setFont(i == 0 ? first : rest);
    painter.setPen(i == 0 ? QColor(0x1b, 0x3a, 0x5c) : QColor(0x44, 0x44, 0x44));
    const int lineHeight = QFontMetrics(painter.font()).height();
    painter.drawText(QRect(margin, y, chart.width() - 2 * margin, lineHeight),
                     Qt::AlignLeft | Qt::AlignVCenter, heading.at(i));
    y += lineHeight + 4;
  }
  // The chart goes below the heading at y = height; this loop and the one that summed height must
  // add the same amounts, or the chart overlaps the text or leaves a gap.
  painter.drawPixmap(0, height, chart);
  // The painter is ended before saving so that all drawing on the pixmap is finished.
  painter.end();
  return picture.save(fileName, "PNG");
}
