/*
 * Builds the filters of the statistics tables and turns the ones that are set into SQL conditions.
 * Each constructor adds the four shared filters, then the derived class's extra ones, and only
 * then calls Start, so every filter exists by name before it is used. AndDates, AndId and AndPaid
 * only append fragments that begin with " and ", so the caller's condition must already hold a
 * clause they can follow, and a null filter adds nothing. Dates and ids are bound as parameters
 * named after their filter.
 */
#include "tots/tstatwhere.h"

#include <QDateTime>

namespace {

const std::pair<TFieldKind, const char*> SharedFilters[] = {{TFieldKind::DateTime, "Bizdate1"},
                                                            {TFieldKind::DateTime, "Bizdate2"},
                                                            {TFieldKind::Integer, "CommunityId"},
                                                            {TFieldKind::Integer, "HouseId"}};

}  // namespace

TStatWhere::TStatWhere(QObject* owner) : TStatWhere(owner, {}) {}

TStatWhere::TStatWhere(QObject* owner, std::initializer_list<std::pair<TFieldKind, const char*>> extra)
    : TCustomWhere(owner) {
  for (const auto& [kind, name] : SharedFilters) AddFilter(kind, QString::fromLatin1(name));
  for (const auto& [kind, name] : extra) AddFilter(kind, QString::fromLatin1(name));
  Start();
}

void TStatWhere::AndDates(QString& condition, TDBParameters& params, const QString& column) {
  const struct {
    const char* Filter;
    const char* Op;
  } bounds[] = {{"Bizdate1", ">="}, {"Bizdate2", "<="}};
  for (const auto& b : bounds) {
    const QString name = QString::fromLatin1(b.Filter);
    if (IsNull(name)) continue;
    // The bound is its day at 00:00 whatever time the value carries.
    const QDateTime day(FieldByName(name).AsDateTime().date(), QTime(0, 0));
    // Example: with only Bizdate2 set and column "m.Bizdate", this appends " and
    // m.Bizdate<=:Bizdate2" and binds Bizdate2 alone.
    condition += QStringLiteral(" and %1%2:%3").arg(column, QLatin1String(b.Op), name);
    params.append(MakeParam(name, day));
  }
}

void TStatWhere::AndId(QString& condition, TDBParameters& params, const QString& filter,
                       const QString& column) {
  if (IsNull(filter)) return;
  condition += QStringLiteral(" and ") + column + QStringLiteral("=:") + filter;
  params.append(MakeParam(filter, FieldByName(filter).AsInteger()));
}

TSumWhere::TSumWhere(QObject* owner) : TStatWhere(owner, {{TFieldKind::Boolean, "Payif"}}) {}

void TSumWhere::AndPaid(QString& condition, const QString& column) {
  // Unlike AndDates and AndId, this binds no parameter, because the column is only tested for
  // null.
  if (IsNull(QStringLiteral("Payif"))) return;
  condition += FieldByName(QStringLiteral("Payif")).AsBoolean()
                   ? QStringLiteral(" and (%1 is not null)").arg(column)
                   : QStringLiteral(" and (%1 is null)").arg(column);
}

TRecWhere::TRecWhere(QObject* owner)
    : TStatWhere(owner, {{TFieldKind::Integer, "ItemId"}, {TFieldKind::WideText, "Paykind"}}) {}
