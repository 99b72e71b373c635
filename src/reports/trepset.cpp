/*
 * Lists the report templates of one group, their id and title sorted by title, as a record set for
 * choosing what to print.
 */
#include "reports/trepset.h"

TRepSet::TRepSet(QObject* owner) : TRecordSet(owner) {
  AddField(TFieldKind::Integer, QStringLiteral("Id"), -1, true, QStringLiteral("Id"));
  AddField(TFieldKind::WideText, QStringLiteral("Title"), -1, true, QStringLiteral("标题"));
}

int TRepSet::Open(int groupId) {
  // The group id goes in as the named parameter GroupId, not as text in the query.
  return TRecordSet::Open(QStringLiteral("select Id,Title from report where GrpId=:GroupId order by Title"),
                          {MakeParam("GroupId", groupId)});
}
