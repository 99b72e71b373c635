/*
 * Looks up one row of a table the calling command names, by its key or by its exact name. The
 * result holds either the row's Id and Name or, in Refusal, a sentence saying why no row was
 * chosen; a failed read throws instead.
 */
#include "cli/clipick.h"

#include "data/eylerror.h"
#include "data/trecordset.h"

TCliPick PickByName(const QString& typed, const QString& table, const QString& what, const QString& extra,
                    const TDBParameters& extraParams) {
  TCliPick pick;
  bool isKey = false;
  // The ok flag of toInt picks the branch: "42" is looked up as Id 42, while "42a" or "Block A" is
  // matched against Name.
  const int key = typed.toInt(&isKey);
  TRecordSet rs;
  TDBParameters params = extraParams;
  // The table is one of the program's own, named by the calling command; what was typed is bound.
  QString sql = QStringLiteral("select Id, Name from %1 where ").arg(table);
  if (isKey) {
    sql += QStringLiteral("Id=:Id");
    params << MakeParam(QStringLiteral("Id"), key);
  } else {
    sql += QStringLiteral("Name=:Name");
    params << MakeParam(QStringLiteral("Name"), typed);
  }
  // extra sits between the key or name condition and the ordering, so it has to begin with " and"
  // and can use only parameters that extraParams binds.
  if (rs.Open(sql + extra + QStringLiteral(" order by Id"), params) < 0)
    throw EYlError(QStringLiteral("无法读取%1").arg(what));
  if (rs.IsEmpty()) {
    pick.Refusal = QStringLiteral("没有%1 %2.").arg(what, typed);
  } else if (rs.RecordCount() > 1) {
    pick.Refusal =
        QStringLiteral("名为 %2 的%1有 %3 个, 请用编号指定.").arg(what, typed).arg(rs.RecordCount());
  } else {
    pick.Id = rs.Cell(0, 0).toInt();
    pick.Name = rs.Cell(0, 1).toString();
  }
  return pick;
}
