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
  const double sum = Sum(table, column);
  if (column >= 0 && column < table.FieldCount() && table.FieldDef(column).Money) return MoneyText(sum);
  return Format(
      sum, column >= 0 && column < table.FieldCount() && table.FieldDef(column).Kind == TFieldKind::Integer);
}

QString TFooterSum::Format(double value, bool integer) {
  QString text = QString::number(value, 'f', integer ? 0 : 2);
  if (!integer) {
    while (text.endsWith(u'0')) text.chop(1);
    if (text.endsWith(u'.')) text.chop(1);
  }
  if (text == QLatin1String("-0")) text = QStringLiteral("0");
  return text;
}
