#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class TItemrecSet;
class THouseSum;

// The series of the statistics charts, taken from computed tables in their own order (the
// grid's filter and sort play no part). Pure data: the screens draw them.

// One bar of the collection chart: a fee item's received and outstanding amounts this month and
// in other months, and its collection rate = received / receivable over both (0 when nothing is
// receivable).
struct TCollectionBar {
  QString name;
  double received1 = 0;
  double unpaid1 = 0;
  double received0 = 0;
  double unpaid0 = 0;
  double rate = 0;
};

// One bar per fee-item row with anything receivable; the total row is left out.
QList<TCollectionBar> CollectionSeries(TItemrecSet& set);

// The stacked building chart: the buildings with the largest totals (TotalFund, descending; ties
// in table order; buildings without an amount left out), and the fee-item columns with any amount
// among them; values[item][house].
struct THouseStack {
  QStringList houses;
  QStringList items;
  QList<QList<double>> values;
};

THouseStack HouseStackSeries(THouseSum& set, int maxHouses = 30);
