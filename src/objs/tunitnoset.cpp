/*
 * Lists the distinct unit numbers of the rooms of one building, bound by that building's key.
 */
#include "objs/tunitnoset.h"

TUnitNoSet::TUnitNoSet(QObject* owner) : TQuerySet(owner) {
  AddField(TFieldKind::WideText, QStringLiteral("UnitNo"), 30, true, QString());
}

int TUnitNoSet::Open(const QVariant& houseId) {
  return TQuerySet::Open(QStringLiteral("select distinct UnitNo from rooms where HouseId=:HouseId"),
                         {MakeParam(QStringLiteral("HouseId"), houseId)});
}
