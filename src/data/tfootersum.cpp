/*
 * Adds up a table column over the rows the table currently shows, skipping rows it marks as not
 * summed, and turns the total into footer text. Money columns are added row by row in whole cents
 * rather than as doubles.
 */
#include "data/tfootersum.h"

#include <cmath>

#include "data/tdatatable.h"
#include "data/tmoney.h"

double TFooterSum::Sum(const TDataTable& table, int column) {
  if (!table.Active() || column < 0 || column >= table.FieldCount()) return 0;
  double sum = 0;
  const int n = table.RecordCount();
  for (int row = 0; row < n; ++row) {
    const int stored = table.StorageRow(row);
    if (!table.Summed(stored)) continue;
    const QVariant& v = table.StorageCell(stored, column);
    if (!v.isNull()) sum += v.toDouble();
  }
  return sum;
}

QString TFooterSum::Text(const TDataTable& table, int column) {
  if (!table.Active() || column < 0 || column >= table.FieldCount()) return Format(0, false);
  const TFieldDef& f = table.FieldDef(column);
  // A column that is not money is summed as a double and shown without decimals only when its kind
  // is Integer.
  if (!f.Money) return Format(Sum(table, column), f.Kind == TFieldKind::Integer);
  // Money adds up as the cells show it: each amount in cents, as the receipt totals count it.
  qint64 cents = 0;
  const int n = table.RecordCount();
  for (int row = 0; row < n; ++row) {
    const int stored = table.StorageRow(row);
    if (table.Summed(stored)) cents += MoneyCents(table.StorageCell(stored, column).toDouble());
  }
  return MoneyText(double(cents) / 100.0);
}

QString TFooterSum::Format(double value, bool integer) {
  QString text = QString::number(value, 'f', integer ? 0 : 2);
  if (!integer) {
    while (text.endsWith(u'0')) text.chop(1);
    if (text.endsWith(u'.')) text.chop(1);
  }
  // A small negative sum such as -0.001 formats as "-0.00" and is trimmed to "-0", which is shown
  // as "0".
  if (text == QLatin1String("-0")) text = QStringLiteral("0");
  return text;
}
