#pragma once

#include <QString>
#include <stdexcept>

// The one exception type of the program. Writes that fail, reads from a closed data set and
// conversion failures raise it; screens catch it at the command boundary and show Message.
class EYlError : public std::runtime_error {
 public:
  explicit EYlError(const QString& message) : std::runtime_error(message.toStdString()), m_message(message) {}
  const QString& Message() const { return m_message; }

 private:
  QString m_message;
};

// A failed write statement: the text is the driver's message, "\r\n" and the SQL text.
class EDatabaseError : public EYlError {
 public:
  using EYlError::EYlError;
};

// Ends the current user action silently: the command boundary catches it and shows nothing.
class EAbort : public EYlError {
public:
  EAbort() : EYlError(QStringLiteral("Operation aborted")) {}
};
