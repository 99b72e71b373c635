#pragma once

#include "data/messageservice.h"

class QWidget;

// The message service of the running program: modal message boxes over the active window.
class TMessageBoxService : public IMessageService {
 public:
  TAnswer Ask(const QString& text, TIcon icon, TButtons buttons, const QString& title = QString()) override;
};
