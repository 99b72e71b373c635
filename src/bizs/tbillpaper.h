#pragma once

#include "bizs/rfare.h"
#include "data/tylclientdataset.h"
#include "reports/treptemplate.h"

namespace Papers {

// What the bill print adds to the bill's header (d0) and lines (d1): d2, one row of the bill's
// title, the period its lines cover ("2026年12月", or the first and last day when they span
// more than one month), the number of rooms and the total in figures and capitals.
class TBillPaper {
 public:
  TBillPaper(const RFare& bill, const RFaredls& lines);

  TDataTable* Summary() { return &m_summary; }

  // The bill's default print: the title, code, fee item, charging method, period, community and
  // building; one row per room (room, unit, building, area, unit price, amount, deadline) with
  // the sum of the amounts only; the total in capitals; who made and audited it.
  static TRepTemplate Layout();

 private:
  TYlClientDataSet m_summary;
};

}  // namespace Papers
