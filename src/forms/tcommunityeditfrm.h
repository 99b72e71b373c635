#pragma once

#include "app/tadlgfrm.h"
#include "objs/tcommunityset.h"
#include "uis/iviewlist.h"

class TylEdit;

// The community dialog "小区": gets a record, hands the edited copy to the save handler and closes
// with OK only when the handler stored it. It never touches the database itself.
class TCommunityEditFrm : public TADlgFrm {
  Q_OBJECT

 public:
  explicit TCommunityEditFrm(QWidget* parent = nullptr);

  static bool Execute(const RCommunity& record, const TSaveHandler<RCommunity>& save,
                      QWidget* parent = nullptr);

  void SetSaveHandler(const TSaveHandler<RCommunity>& save) { m_save = save; }
  void Load(const RCommunity& r);
  // The record the inputs describe, with the key the dialog was loaded with.
  RCommunity Record() const;

  TylEdit* edtName1;
  TylEdit* edtAddr1;
  TylEdit* edtNotes1;

 protected:
  bool OkQuery() override;

 private:
  int m_id = 0;
  TSaveHandler<RCommunity> m_save;
};
