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

// How a failed statement failed, told from the driver's native error code, so that callers can
// tell a lost key or code race (worth a retry) from other failures.
enum class TDbFailure {
  Other,
  UniqueViolation,  // PostgreSQL 23505, SQLite 2067/1555 (a unique index or primary key refused the row)
  Busy,             // SQLite 5/6 (database locked past the busy time-out), PostgreSQL 40001/40P01/55P03
};

// A failed statement: the text is the driver's message, "\r\n" and the SQL text. NativeCode is
// the driver's own code (SQLSTATE on PostgreSQL, the extended result code on SQLite), empty when
// the failure did not come from the driver.
class EDatabaseError : public EYlError {
 public:
  explicit EDatabaseError(const QString& message, const QString& nativeCode = {},
                          TDbFailure failure = TDbFailure::Other)
      : EYlError(message), m_nativeCode(nativeCode), m_failure(failure) {}
  const QString& NativeCode() const { return m_nativeCode; }
  TDbFailure Failure() const { return m_failure; }
  bool IsUniqueViolation() const { return m_failure == TDbFailure::UniqueViolation; }
  // A refusal that another workstation's concurrent write caused: a retry may succeed.
  bool IsConflict() const { return m_failure != TDbFailure::Other; }

 private:
  QString m_nativeCode;
  TDbFailure m_failure;
};

// Ends the current user action silently: the command boundary catches it and shows nothing.
class EAbort : public EYlError {
 public:
  EAbort() : EYlError(QStringLiteral("Operation aborted")) {}
};
