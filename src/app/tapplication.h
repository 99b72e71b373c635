#pragma once

#include <QApplication>

// The application object. Every command already runs through the command boundary; this is the
// last net for an error raised by an event handler outside a command: it is shown (EAbort
// silently ignored) instead of ending the program.
class TApplication : public QApplication {
  Q_OBJECT

 public:
  TApplication(int& argc, char** argv);

  bool notify(QObject* receiver, QEvent* event) override;
};
