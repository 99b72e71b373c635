/*
 * Builds field definitions for the in-memory table, hands them to TDataTable, and opens the table
 * as an empty set of rows.
 */
#include "data/tylclientdataset.h"

#include <algorithm>

TYlClientDataSet::TYlClientDataSet(QObject* owner) : TDataTable(owner) {}

TFieldDef& TYlClientDataSet::AddField(TFieldKind kind, const QString& name, bool visible,
                                      const QString& caption) {
  TFieldDef def;
  def.Kind = kind;
  def.Name = name;
  def.Visible = visible;
  def.Caption = caption;
  return TDataTable::AddFieldDef(def);
}

TFieldDef& TYlClientDataSet::AddFieldDef(TFieldKind kind, const QString& name, int size, bool visible,
                                         const QString& caption) {
  TFieldDef def;
  def.Kind = kind;
  def.Name = name;
  def.Visible = visible;
  def.Caption = caption;
  // Only text kinds use the size, clamped to 20..140: 10 becomes 20 and 300 becomes 140; other
  // kinds ignore it.
  if (kind == TFieldKind::Text || kind == TFieldKind::WideText) def.Size = std::clamp(size, 20, 140);
  return TDataTable::AddFieldDef(def);
}

void TYlClientDataSet::CreateDataSet() {
  SetRows(QVector<QVector<QVariant>>());
}
