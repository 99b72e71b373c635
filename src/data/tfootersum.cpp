#include "data/tfootersum.h"

#include <cmath>

#include "data/tdatatable.h"

double TFooterSum::Sum(const TDataTable& table, int column) {
  if (!table.Active() || column < 0 || column >= table.FieldCount()) return 0;
  double sum = 0;
  const int n = table.RecordCount();
  for (int row = 0; row < n; ++row) {
    const QVariant& v = table.StorageCell(table.StorageRow(row), column);
    if (!v.isNull()) sum += v.toDouble();
  }
  return sum;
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
