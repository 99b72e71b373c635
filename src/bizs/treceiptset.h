#pragma once

#include "data/tcustomwhere.h"
#include "data/tqueryset.h"

// The filter of the receipt list. A null value does not filter.
class TReceiptWhere : public TCustomWhere {
  Q_OBJECT

 public:
  explicit TReceiptWhere(QObject* owner = nullptr);

  // The conditions in this order: Bizdate1, Bizdate2, Id, CommunityId, HouseId, Roomkey, Billman;
  // dates and texts bound (Params).
  QString Condition();
};

// The receipt list: one row per receipt with its room, the room's latest owner and resident rows,
// and its amounts.
class TReceiptSet : public TQuerySet {
  Q_OBJECT

 public:
  explicit TReceiptSet(QObject* owner = nullptr);

  TReceiptWhere* Where() { return m_where; }
  int Open();

 private:
  TReceiptWhere* m_where;
};
