#pragma once

#include <QIcon>
#include <QList>
#include <QString>

// The shared image module: the 32 by 32 pictures of the main window's actions (by index) and the
// 16 by 16 pictures of the screens' toolbars and register trees (by name: "add", "edit",
// "delete", "refresh", "print", "save", "find", "export", "close", "help", "ok", "cancel",
// "community", "house", "room", "folder", "user", "key").
class TPubFrm {
 public:
  TPubFrm();

  // Icons of the 32 by 32 list: 0 rooms, 1 fee bill, 2 meters and notices, 3 collection
  // analysis, 4 summary table, 5 fee items, 6 queries, 7 reading entry, 8 receipt, 9 owners,
  // 10 residents, 11 shares.
  QIcon Icon32(int index) const;
  int Count32() const { return m_icons32.size(); }
  QIcon Icon16(const QString& name) const;

 private:
  QList<QIcon> m_icons32;
};

// The module created at start-up (step 7); a default one when the program did not create it.
TPubFrm& PubFrm();
void SetPubFrm(TPubFrm* module);
