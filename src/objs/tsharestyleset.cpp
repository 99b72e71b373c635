/*
 * Reads the allocation-method rows in key order and turns the current row into an RShareStyle.
 */
#include "objs/tsharestyleset.h"

TShareStyleSet::TShareStyleSet(QObject* owner) : TQuerySet(owner) {
  AddField(TFieldKind::Integer, QStringLiteral("Id"), -1, false, QString());
  AddField(TFieldKind::WideText, QStringLiteral("Name"), 50, true, QStringLiteral("公摊方式")).DisplayWidth =
      110;
}

int TShareStyleSet::Open() {
  return TRecordSet::Open(QStringLiteral("select * from sharestyle order by Id"));
}

RShareStyle TShareStyleSet::LoadRecord() {
  RShareStyle r;
  // A closed or empty set gives the default record, Id 0.
  if (!Active() || IsEmpty()) return r;
  r.Id = IdFld().AsInteger();
  r.Name = NameFld().AsString();
  return r;
}
