/*
 * Gives the building fee summary its rows: RowStatement builds the filtered building query and
 * ReadRows turns each result into a HouseId key and a name, after which TFareSum adds the fee-item
 * amounts.
 */
#include "tots/thousesum.h"

#include "data/tforwardreader.h"

THouseSum::THouseSum(QObject* owner) : TFareSum(owner) {
  DeclareColumns();
}

QVector<TFieldDef> THouseSum::RowColumns() const {
  return {Column(TFieldKind::Integer, QStringLiteral("HouseId"), false, QString()),
          Column(TFieldKind::WideText, QStringLiteral("HouseName"), true, QStringLiteral("楼宇名称"), 150)};
}

TStatSet::TStatement THouseSum::RowStatement() {
  QString cond;
  TDBParameters params;
  // The conditions use the aliases m and h of the statement below; ApplyWhere puts them at %where.
  Where()->AndId(cond, params, QStringLiteral("CommunityId"), QStringLiteral("m.Id"));
  Where()->AndId(cond, params, QStringLiteral("HouseId"), QStringLiteral("h.Id"));
  return {
      TCustomWhere::ApplyWhere(
          QStringLiteral("select h.Id as HouseId, m.Name as CommunityName, h.Name as HouseName from houses h "
                         "left join community m on m.Id=h.CommunityId %where order by m.Id, h.Id"),
          cond),
      params};
}

bool THouseSum::ReadRows(QVector<QVector<QVariant>>& rows) {
  rows.clear();
  const TStatement st = RowStatement();
  // A building without a community gets a null community name, which toString makes empty, so only
  // its own name shows.
  return ReadEach(QStringLiteral("读取楼幢"), st.Sql, st.Params, [&rows](const TForwardReader& r) {
    // The community's name and the building's, run together.
    rows.append({r.Value(0).toInt(), r.Value(1).toString() + r.Value(2).toString()});
  });
}
