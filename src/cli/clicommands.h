#pragma once

#include <QCommandLineOption>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class TCliRun;

// One command of the command line. A new command is one function answering this, listed once in
// CliCommands().
struct TCliCommand {
  QString Name;
  QString Summary;      // one line for the command list
  QString Syntax;       // "bill --item 名称|编号 --period YYYY-MM [...]"
  QString Description;  // what it does, for its --help
  QList<QCommandLineOption> Options;
  QStringList Positional;  // names of the arguments that must follow the command word
  bool NeedsLogin = true;  // --operator and a password; connected and logged in before Run
  std::function<int(TCliRun&)> Run;
};

TCliCommand BillCommand();
TCliCommand BackupCommand();
TCliCommand RestoreCommand();
TCliCommand ExportCommand();
TCliCommand CheckCommand();
TCliCommand DemoDataCommand();

// Every command, in the order the help lists them.
const QList<TCliCommand>& CliCommands();

// True when the arguments ask for the command line: the first one is a command word, a long option
// ("--help", "--version", ...), -h or -v, or "--demo-data" is among them. Anything else starts the
// program (the three arguments of a login, Qt's single-dash options).
bool IsCommandLine(int argc, char** argv);
// Runs the command line on a QCoreApplication (no display needed); answers the exit code.
int RunCommandLine(int argc, char** argv);
