/*
 * Declares the community dialog as a record dialog over RCommunity with three inputs.
 */
#pragma once

#include "framework/trecorddlgfrm.h"
#include "objs/tcommunityset.h"

// The community dialog "小区".
class TCommunityEditFrm : public TRecordDlgFrm<RCommunity, TCommunityEditFrm> {
  Q_OBJECT

 public:
  explicit TCommunityEditFrm(QWidget* parent = nullptr);

  TylEdit* edtName1;
  TylEdit* edtAddr1;
  TylEdit* edtNotes1;
};
