#pragma once

#include <QPointer>

#include "objs/tsaleset.h"

class QWidget;

// The owners list: every room of the chosen community or building with its owner. Editing a
// room's row creates or changes its owner; deleting removes the owner and keeps the room.
class TSaleList : public TSaleSet {
  Q_OBJECT

 public:
  explicit TSaleList(QObject* owner = nullptr);

  void SetDialogParent(QWidget* parent) { m_dialogParent = parent; }
  // The owner dialog over the current row; nothing while the list is closed.
  void Edit();
  void Delete();

 private:
  QPointer<QWidget> m_dialogParent;
};
