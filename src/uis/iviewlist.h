#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>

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

// How a list hands a record to its edit dialog: the dialog calls the save handler with the
// record it built and may close only when the handler answers true; a room dialog that edits
// may ask the next-row provider for the list's next row.
template <class R>
using TSaveHandler = std::function<bool(R&)>;
template <class R>
using TNextRowProvider = std::function<bool(R&)>;
// A list's pick handler: takes the current row's record, answers whether it accepted it.
template <class R>
using TPickHandler = std::function<bool(const R&)>;
