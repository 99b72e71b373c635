/*
 * Declares the four columns of the read-only charging-method table for its record set, and turns
 * the current row into an RFarekind by reading those columns by name.
 */
#include "objs/tfarekindset.h"

TFarekindSet::TFarekindSet(QObject* owner) : TQuerySet(owner) {
  AddField(TFieldKind::Integer, QStringLiteral("Id"), -1, false, QString());
  AddField(TFieldKind::WideText, QStringLiteral("Name"), 50, true, QStringLiteral("收费方式")).DisplayWidth =
      110;
  AddField(TFieldKind::WideText, QStringLiteral("Notes"), 50, true, QStringLiteral("说明")).DisplayWidth =
      220;
  AddField(TFieldKind::Boolean, QStringLiteral("MultiPrice"), -1, true, QStringLiteral("区间价格"));
}

int TFarekindSet::Open() {
  return TRecordSet::Open(QStringLiteral("select * from farekinds order by Id"));
}

RFarekind TFarekindSet::LoadRecord() {
  RFarekind r;
  // With no open result or no row, the defaults come back: Id 0, empty texts and MultiPrice false.
  if (!Active() || IsEmpty()) return r;
  r.Id = IdFld().AsInteger();
  r.Name = NameFld().AsString();
  r.Notes = NotesFld().AsString();
  r.MultiPrice = MultiPriceFld().AsBoolean();
  return r;
}
