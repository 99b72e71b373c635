#pragma once

#include "framework/trecorddlgfrm.h"
#include "objs/tcommunityset.h"

// The community dialog "小区".
class TCommunityEditFrm : public TRecordDlgFrm<RCommunity> {
  Q_OBJECT

 public:
  explicit TCommunityEditFrm(QWidget* parent = nullptr);

  static bool Execute(const RCommunity& record, const TSaveHandler<RCommunity>& save,
                      QWidget* parent = nullptr) {
    return Run<TCommunityEditFrm>(record, save, parent);
  }

  TylEdit* edtName1;
  TylEdit* edtAddr1;
  TylEdit* edtNotes1;
};
