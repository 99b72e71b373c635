/*
 * Reads one fee item with its kind's name through a left join, so an item whose kind row is
 * missing still loads, with an empty KindName.
 */
#include "bizs/billitem.h"

#include "data/eylerror.h"
#include "data/tdatabase.h"
#include "data/trecordset.h"

bool LoadBillItem(int id, RBillItem& item) {
  item = RBillItem();
  TRecordSet rs;
  // A failed query throws; a missing row (count not 1) only returns false, with item already reset
  // to empty.
  if (rs.Open(QStringLiteral("select m.*, k.Name as KindName from (fareitems m left join farekinds k on "
                             "k.Id=m.KindId)  where m.Id=:Id"),
              {MakeParam(QStringLiteral("Id"), id)}) < 0)
    throw EYlError(QStringLiteral("无法读取费用项目"));
  if (rs.RecordCount() != 1) return false;
  item.Id = rs.FieldByName(QStringLiteral("Id")).AsInteger();
  item.Name = rs.FieldByName(QStringLiteral("Name")).AsString();
  item.KindId = rs.FieldByName(QStringLiteral("KindId")).AsInteger();
  item.KindName = rs.FieldByName(QStringLiteral("KindName")).AsString();
  item.Price = rs.FieldByName(QStringLiteral("Price")).Value();
  item.Periods = rs.FieldByName(QStringLiteral("Periods")).AsInteger();
  return true;
}
