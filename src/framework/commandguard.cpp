/*
 * Runs a command and answers whether it finished. EAbort ends it silently; EYlError and
 * std::exception are shown as error messages first.
 */
#include "framework/commandguard.h"

#include <exception>

#include "data/eylerror.h"
#include "data/messageservice.h"

bool RunCommand(const std::function<void()>& command) {
  try {
    command();
    return true;
  } catch (const EAbort&) {
  } catch (const EYlError& e) {
    Messages().Ask(e.Message(), IMessageService::TIcon::Error, IMessageService::TButtons::Ok);
  } catch (const std::exception& e) {
    // what() is read as text in the local 8-bit encoding.
    Messages().Ask(QString::fromLocal8Bit(e.what()), IMessageService::TIcon::Error,
                   IMessageService::TButtons::Ok);
  }
  return false;
}
