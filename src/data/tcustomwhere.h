#pragma once

#include "data/tylclientdataset.h"

// A one-row filter object: its columns are the filter values of one record set; a null value
// does not filter. The row stays in insert state for its whole life.
//
// Condition text is built by the record set that owns it: " and <expression>" per set value,
// in the set's order, then placed with ApplyWhere.
class TCustomWhere : public TYlClientDataSet {
  Q_OBJECT

 public:
  explicit TCustomWhere(QObject* owner = nullptr);

  // Every filter value becomes null.
  virtual void Reset();

  bool IsNull(const QString& name) { return FieldByName(name).IsNull(); }
  QVariant Value(const QString& name) { return FieldByName(name).Value(); }
  void SetValue(const QString& name, const QVariant& value) { FieldByName(name).SetValue(value); }

  // For a base text with "%where": the first " and " of the condition becomes " where " and the
  // result replaces the first "%where". For a base text with "%and": the condition replaces it
  // unchanged. With no conditions the placeholder just disappears.
  static QString ApplyWhere(const QString& baseSql, const QString& condition);
  // The same rule with the set's own placeholder: the first " and " of the condition becomes
  // " where " and the result replaces the first occurrence of placeholder (which may carry blanks
  // of its own, so that an empty condition leaves the text tidy).
  static QString ApplyWhere(const QString& baseSql, const QString& condition, const QString& placeholder);

 protected:
  // Declares the filter columns (invisible, no caption), then call Start() once.
  void AddFilter(TFieldKind kind, const QString& name, int size = -1);
  void Start();
};
