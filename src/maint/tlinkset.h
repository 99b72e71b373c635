#pragma once

#include "data/trecordset.h"

// The links of the tools menu in key order, for the links dialog.
class TLinkSet : public TRecordSet {
  Q_OBJECT

 public:
  explicit TLinkSet(QObject* owner = nullptr);
  int Open();
};
