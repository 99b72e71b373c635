/*
 * Describes the columns of table community, with their captions and widths, and opens the table in
 * key order.
 */
#include "objs/tcommunityset.h"

const TRecordDesc<RCommunity>& TCommunitySet::Desc() {
  static const TRecordDesc<RCommunity> d = [] {
    TRecordDesc<RCommunity> d("community");
    d.Key(&RCommunity::Id);
    d.Text(&RCommunity::Name, "Name", 30, "小区名称").Width(120);
    d.Text(&RCommunity::Addr, "Addr", 50, "地址").Width(240);
    d.Text(&RCommunity::Notes, "Notes", 50, "备注").Width(160);
    return d;
  }();
  return d;
}

int TCommunitySet::Open() {
  // LoadRegisterTree relies on this key order for the order of its communities.
  return TRecordSet::Open(QStringLiteral("select * from community order by Id"));
}
