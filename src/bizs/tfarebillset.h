#pragma once

#include "bizs/tfarewhere.h"
#include "data/tqueryset.h"

// The list of fee bills with their fee item, charging method, community and building names, in
// the order of their codes (then making time), restricted by its filter object.
class TFareBillSet : public TQuerySet {
  Q_OBJECT

 public:
  static constexpr const char* SqlTemplate =
      "select b.*, m.Name as CommunityName, h.Name as HouseName, a.Name as FareName, a.Periods, k.Name as "
      "KindName  from ((((farebill b left join community m on m.Id=b.CommunityId)  left join houses h on "
      "h.Id=b.HouseId)  left join fareitems a on a.Id=b.FareId)  left join farekinds k on k.Id=a.KindId)  "
      "%where order by coalesce(b.Code, ''), b.BillTime, b.Id";

  explicit TFareBillSet(QObject* owner = nullptr);

  TFareWhere* Where() { return m_where; }
  QString SqlForWhere();
  // Answers the row count, or -1 after the SQL error box.
  int Open();

 private:
  TFareWhere* m_where;
};
