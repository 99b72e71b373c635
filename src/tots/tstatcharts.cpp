/*
 * Turns computed statistics tables into chart series by reading stored cells by column name.
 * CollectionSeries makes one bar per fee-item row. HouseStackSeries picks the buildings with the
 * largest totals and makes one series per fee-item column with any amount.
 */
#include "tots/tstatcharts.h"

#include <algorithm>

#include "tots/thousesum.h"
#include "tots/titemrecset.h"

namespace {

double Number(const TDataTable& table, int storageRow, int column) {
  const QVariant& v = table.StorageCell(storageRow, column);
  // Empty cells, which mean nothing was added, count as 0.
  return v.isNull() ? 0.0 : v.toDouble();
}

}  // namespace

QList<TCollectionBar> CollectionSeries(TItemrecSet& set) {
  QList<TCollectionBar> bars;
  if (!set.Active()) return bars;
  const int key = set.FieldIndex(QStringLiteral("ItemId"));
  const int name = set.FieldIndex(QStringLiteral("ItemName"));
  auto at = [&set](const char* field) { return set.FieldIndex(QString::fromLatin1(field)); };
  const int shl = at("Shlfundt"), rec = at("Recfundt");
  const int rec1 = at("Recfund1"), un1 = at("Unfund1"), rec0 = at("Recfund0"), un0 = at("Unfund0");
  for (int r = 0; r < set.StorageRowCount(); ++r) {
    if (set.StorageCell(r, key).toInt() == 0) continue;  // the total row
    const double receivable = Number(set, r, shl);
    // The no-item row (key -1) is kept; rows with nothing receivable are skipped, which also keeps
    // the rate's divisor non-zero.
    if (receivable == 0) continue;
    TCollectionBar bar;
    bar.name = set.StorageCell(r, name).toString();
    bar.received1 = Number(set, r, rec1);
    bar.unpaid1 = Number(set, r, un1);
    bar.received0 = Number(set, r, rec0);
    bar.unpaid0 = Number(set, r, un0);
    // The rate uses the both-months columns, e.g. 80 received of 100 receivable gives 0.8.
    bar.rate = Number(set, r, rec) / receivable;
    bars.append(bar);
  }
  return bars;
}

THouseStack HouseStackSeries(THouseSum& set, int maxHouses) {
  THouseStack stack;
  if (!set.Active()) return stack;
  const int key = set.FieldIndex(QStringLiteral("HouseId"));
  const int name = set.FieldIndex(QStringLiteral("HouseName"));
  const int total = set.FieldIndex(QStringLiteral("TotalFund"));

  QList<int> houses;
  for (int r = 0; r < set.StorageRowCount(); ++r)
    if (set.StorageCell(r, key).toInt() > 0 && Number(set, r, total) > 0) houses.append(r);
  std::stable_sort(houses.begin(), houses.end(),
                   [&](int a, int b) { return Number(set, a, total) > Number(set, b, total); });
  // After sorting, mid keeps the first maxHouses rows; a negative maxHouses leaves none.
  if (houses.size() > maxHouses) houses = houses.mid(0, std::max(0, maxHouses));
  for (int r : houses) stack.houses.append(set.StorageCell(r, name).toString());

  // The fee-item columns lie between the building's name and TotalFund.
  for (int c = name + 1; c < total; ++c) {
    QList<double> values;
    bool any = false;
    for (int r : houses) {
      values.append(Number(set, r, c));
      any = any || values.last() != 0;
    }
    // A fee item with no amount among the chosen buildings gets no series, so items and values
    // stay aligned.
    if (!any) continue;
    stack.items.append(set.FieldDef(c).Caption);
    stack.values.append(values);
  }
  return stack;
}
