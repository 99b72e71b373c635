#pragma once

#include "data/trecordset.h"

// The templates of one report group, by title: the list of the print chooser.
class TRepSet : public TRecordSet {
  Q_OBJECT

 public:
  explicit TRepSet(QObject* owner = nullptr);

  int Open(int groupId);
  TField IdField() { return FieldByName(QStringLiteral("Id")); }
  TField TitleField() { return FieldByName(QStringLiteral("Title")); }
};
