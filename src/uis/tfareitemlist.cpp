#include "uis/tfareitemlist.h"

RFareItem TFareitemList::NewRecord() {
  RFareItem r;
  r.Price = 1.0;
  r.Periods = 1;
  r.FineRate = 0.0;  // shows empty, so the item is stored without a rate unless one is typed
  return r;
}
