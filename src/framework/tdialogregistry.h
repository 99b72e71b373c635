#pragma once

#include <QtGlobal>
#include <functional>
#include <typeinfo>
#include <utility>

// The dialogs a lower library opens without including them. Tag names one dialog (any type, only
// its identity counts) and Signature is how it is called; the library that owns the dialog
// registers it at start and the lower one runs it through the same Tag and Signature. A dialog
// that nobody registered does not open: Run warns (a registration is missing from the program)
// and answers false, as a cancelled dialog does.
template <class Tag, class Signature>
class TDialogRegistry {
 public:
  using TDialog = std::function<Signature>;

  static void Register(TDialog dialog) { Slot() = std::move(dialog); }
  static bool IsRegistered() { return static_cast<bool>(Slot()); }

  template <class... Args>
  static bool Run(Args&&... args) {
    const TDialog& dialog = Slot();
    if (!dialog) {
      qWarning("No dialog is registered for %s", typeid(Tag).name());
      return false;
    }
    return dialog(std::forward<Args>(args)...);
  }

 private:
  static TDialog& Slot() {
    static TDialog dialog;
    return dialog;
  }
};
