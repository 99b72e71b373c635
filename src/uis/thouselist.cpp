/*
 * A new building takes the community held by the list's filter.
 */
#include "uis/thouselist.h"

#include "objs/recordfields.h"

RHouse THouseList::NewRecord() {
  RHouse r;
  r.CommunityId = NullableInt(Where()->FieldByName(QStringLiteral("CommunityId")));
  return r;
}
