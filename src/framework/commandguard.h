#pragma once

#include <functional>

// The command boundary: every user command (a menu item, a button, a desktop icon) runs through
// RunCommand. EAbort ends the command silently (a refused right has already said why); any other
// error is shown through the message service and the program goes on.
bool RunCommand(const std::function<void()>& command);

// A slot that runs the command through RunCommand, for connect().
inline auto Guarded(std::function<void()> command) {
  return [command = std::move(command)] { RunCommand(command); };
}
