/*
 * Gives the collection analysis one row per fee item, read by kind and Id, and adds rows on demand
 * for charges whose fee item has no row.
 */
#include "tots/titemrecset.h"

TItemrecSet::TItemrecSet(QObject* owner) : TRecSet(owner) {
  DeclareColumns();
}

QVector<TFieldDef> TItemrecSet::RowColumns() const {
  return {Column(TFieldKind::Integer, QStringLiteral("ItemId"), false, QString()),
          Column(TFieldKind::WideText, QStringLiteral("ItemName"), true, QStringLiteral("费用名称"), 50)};
}

TStatSet::TStatement TItemrecSet::RowStatement() {
  return {QStringLiteral("select Id, Name from fareitems order by KindId, Id"), {}};
}

bool TItemrecSet::ReadRows(QVector<QVector<QVariant>>& rows) {
  rows.clear();
  // Reset with the rows, since every fill starts from an empty table.
  m_noItemRow = -1;
  QVector<QPair<int, QString>> items;
  if (!ReadFareItems(items, true)) return false;
  for (const auto& [id, name] : items) rows.append({id, name});
  return true;
}

TStatSet::TChargeRead TItemrecSet::ChargeRead() const {
  TChargeRead read;
  read.Key = TKey::Item;
  read.Flags = true;
  read.ItemId = true;
  read.Place = true;
  return read;
}

int TItemrecSet::UnlistedRow(int key) {
  // AddRow records a positive key, so later charges of the same deleted item find this row and it
  // is added once; keys of 0 and below all share one row with key -1.
  if (key > 0) return AddRow({key, DeletedItemCaption(key)});
  if (m_noItemRow < 0) m_noItemRow = AddRow({NoItemRowId, NoItemCaption()});
  return m_noItemRow;
}
