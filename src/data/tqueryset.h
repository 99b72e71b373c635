#pragma once

#include "data/trecordset.h"

// A read-only query with the same contract as a record set; its columns get a display width of 75.
class TQuerySet : public TRecordSet {
  Q_OBJECT

 public:
  using TRecordSet::TRecordSet;

 protected:
  int DefaultDisplayWidth() const override { return 75; }
};
