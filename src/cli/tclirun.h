#pragma once

#include <QCommandLineParser>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <functional>
#include <memory>

#include "data/messageservice.h"

class TDataLayer;

// The exit codes of the command line.
namespace CliExit {
constexpr int Done = 0;      // the work is done
constexpr int Refused = 1;   // a rule or a right refused it (or check found faults)
constexpr int Usage = 2;     // the command line is wrong
constexpr int Database = 3;  // the database cannot be reached or is damaged
}  // namespace CliExit

// One run of a command: its parsed options, the connection, the operator and the output.
//
// People get one line per step on stdout, refusals on stderr; with --json stdout carries one JSON
// object at the end instead ({"command", "exit", "steps", "messages", "error", and what the command
// adds}). Every prompt of the core goes through this object as the message service: its text
// becomes a line on stderr, and a question is answered with no (an unattended run agrees to
// nothing it was not told on its command line). Progress goes to stderr, and only when stderr is
// a terminal.
class TCliRun : public IMessageService {
 public:
  TCliRun(const QString& command, QCommandLineParser& parser, const QString& usage);
  ~TCliRun() override;
  TCliRun(const TCliRun&) = delete;
  TCliRun& operator=(const TCliRun&) = delete;

  // Called once the command line has been parsed.
  void Parsed();
  QCommandLineParser& Parser() { return m_parser; }
  QString Value(const QString& option) const { return m_parser.value(option); }
  bool IsSet(const QString& option) const { return m_parser.isSet(option); }
  bool Json() const { return m_json; }

  // A line for people (a step done).
  void Say(const QString& line);
  // A field of the JSON answer.
  void Set(const QString& key, const QJsonValue& value) { m_result.insert(key, value); }
  // A refusal: the line on stderr (and as "error"); answers CliExit::Refused.
  int Refuse(const QString& line);
  // Wrong usage: the line and the command's usage line on stderr; answers CliExit::Usage.
  int Usage(const QString& line);
  // The database failed: the plain line on stderr; answers CliExit::Database.
  int DatabaseFailed(const QString& line);
  // Writes the JSON answer when asked for; answers code.
  int Finish(int code);

  // Progress of a piece of work as "label 45%" on stderr, redrawn in place, when stderr is a
  // terminal; otherwise nothing. done/total; a total of 0 or less shows the label alone.
  void Progress(const QString& label, qint64 done, qint64 total);
  void EndProgress();

  // Connects to the database of the home folder's settings, as the program does. A failure
  // answers CliExit::Database after one plain line (the driver's text goes to the error log).
  int Connect();
  // Logs --operator in with the password from YLFMS_PASSWORD or --password-file. Answers 0, or the
  // exit code after saying why not.
  int Login();
  // The rights check of the core: the core's refusal is the line; false when the right is missing.
  bool HasRight(int right);

  TAnswer Ask(const QString& text, TIcon icon, TButtons buttons) override;

 private:
  void Error(const QString& line);
  int ReadPassword(QString& password);

  QString m_command;
  QCommandLineParser& m_parser;
  QString m_usage;
  bool m_json = false;
  bool m_terminal = false;
  bool m_progressShown = false;
  bool m_capture = false;
  QStringList m_captured;
  QJsonArray m_steps;
  QJsonArray m_messages;
  QJsonObject m_result;
  QString m_error;
  IMessageService* m_previous = nullptr;
  std::unique_ptr<TDataLayer> m_layer;
};

// One line of a text shown in a box: trimmed, its line breaks and tabs turned into blanks.
QString OneLine(const QString& text);
