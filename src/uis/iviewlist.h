#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>

#include "framework/recordhandlers.h"

class TDataTable;

// What the register window and the pick dialog do with a list, whatever it lists. The list
// object is owned by the window or pick entry point that created it, never by this interface.
class IViewList {
 public:
  virtual ~IViewList() = default;

  // Opens the edit dialog for a new row.
  virtual void Add() = 0;
  // Opens the edit dialog for the current row.
  virtual void Edit() = 0;
  // Asks, deletes the current row from its table and from the list.
  virtual void Delete() = 0;
  // Reloads the list's rows from the database.
  virtual void Refresh() = 0;
  // Prints the list.
  virtual void Print() = 0;
  // Hands the current row to the list's pick handler; false when it has none or it declined.
  virtual bool Pick() = 0;

  // The rows the list's grid shows.
  virtual TDataTable* ListData() = 0;

  // The window over which the list opens its dialogs; the active window when none was set.
  void SetDialogParent(QWidget* parent) { m_dialogParent = parent; }
  QWidget* DialogParent() const;

 private:
  QPointer<QWidget> m_dialogParent;
};
