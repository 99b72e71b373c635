#pragma once

#include <initializer_list>
#include <utility>

#include "data/tcustomwhere.h"

// The filter of the statistics tables. A null value does not filter:
//   Bizdate1, Bizdate2  the charge date's bounds, both inclusive; a bound holds its day alone, so
//                       the upper bound takes a charge dated at 00:00 of that day and none later
//   CommunityId, HouseId  the community and the building
class TStatWhere : public TCustomWhere {
  Q_OBJECT

 public:
  explicit TStatWhere(QObject* owner = nullptr);

  // Appends " and <column>>=:Bizdate1" and " and <column><=:Bizdate2" for the bounds that are
  // set, binding each as its day at 00:00 into params.
  void AndDates(QString& condition, TDBParameters& params, const QString& column);
  // Appends " and <column>=:<filter>" when the integer filter is set, binding its value into params.
  void AndId(QString& condition, TDBParameters& params, const QString& filter, const QString& column);

 protected:
  // For the filters of the derived tables: the four shared filters, then the extra ones.
  TStatWhere(QObject* owner, std::initializer_list<std::pair<TFieldKind, const char*>> extra);
};

// The fee summary's filter adds Payif: true only paid charges, false only unpaid ones.
class TSumWhere : public TStatWhere {
  Q_OBJECT

 public:
  explicit TSumWhere(QObject* owner = nullptr);

  // Appends " and (<column> is not null)" for paid, " and (<column> is null)" for unpaid, where
  // column is the receipt line joined to the charge.
  void AndPaid(QString& condition, const QString& column);
};

// The collection analysis's filter adds ItemId: only charges of this fee item; and Paykind: only
// charges paid by a receipt of this payment method (open charges then drop out).
class TRecWhere : public TStatWhere {
  Q_OBJECT

 public:
  explicit TRecWhere(QObject* owner = nullptr);
};
