#pragma once

#include <QString>
#include <QVariant>

// The fee item a bill charges, as the bill reads it.
struct RBillItem {
  int Id = 0;
  QString Name;
  int KindId = 0;
  QString KindName;
  QVariant Price;
  int Periods = 0;
};

// Reads fee item id; false (item empty) when there is none.
bool LoadBillItem(int id, RBillItem& item);
