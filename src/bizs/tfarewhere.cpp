/*
 * Registers the filter fields of the bill list and the dues query by kind and name, then turns the
 * integer filters that are set into a condition on the bill table aliased b. BillCondition reads
 * the fields back by name, so every name in its table must match one registered in the
 * constructor.
 */
#include "bizs/tfarewhere.h"

TFareWhere::TFareWhere(QObject* owner) : TCustomWhere(owner) {
  for (const char* name : {"Id", "CommunityId", "HouseId", "RoomId", "FareItemId"})
    AddFilter(TFieldKind::Integer, QString::fromLatin1(name));
  AddFilter(TFieldKind::Boolean, QStringLiteral("IsPaid"));
  for (const char* name : {"Paydate1", "Paydate2", "Payline1", "Payline2", "Bizdate1", "Bizdate2"})
    AddFilter(TFieldKind::DateTime, QString::fromLatin1(name));
  AddFilter(TFieldKind::WideText, QStringLiteral("Roomkey"), 50);
  for (const char* name : {"Usepos1", "Usepos2", "Fund1", "Fund2"})
    AddFilter(TFieldKind::Float, QString::fromLatin1(name));
  Start();
}

QString TFareWhere::BillCondition() {
  QString cond;
  const struct {
    const char* Filter;
    const char* Column;
  } integers[] = {
      {"Id", "b.Id"}, {"CommunityId", "b.CommunityId"}, {"HouseId", "b.HouseId"}, {"FareItemId", "b.FareId"}};
  // The filter object holds one field per filter, read by the filter's name.
  for (const auto& f : integers) {
    const QString name = QString::fromLatin1(f.Filter);
    // Each set filter adds " and column=value" with the integer written into the text. For
    // example, CommunityId 3 gives " and b.CommunityId=3", and FareItemId maps to b.FareId.
    if (!IsNull(name))
      cond +=
          QStringLiteral(" and %1=%2").arg(QString::fromLatin1(f.Column)).arg(FieldByName(name).AsInteger());
  }
  // Empty when no filter is set.
  return cond;
}
